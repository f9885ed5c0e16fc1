// The page's way into the core, compiled to WebAssembly: the tools as the page binds them, and
// one press of a tool's button.
//
// Both answers are JSON texts that stay valid until the next call. A press takes the operand
// fields' texts as UTF-8 bytes, laid end to end in `texts` with their byte lengths in
// `lengths`, and gives what the page shows in order: the domain-error reports, then either the
// result texts or the error box's text.
//
//   {"reports": ["asin: DOMAIN error"], "error": "Invalid floating point operation."}
//   {"reports": [], "results": ["1119.7950070891", "172.801392194187"]}

#include <emscripten/emscripten.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/math_functions.h"
#include "tools/tool_command.h"

namespace {

std::string answer;

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;  // UTF-8 from the page passes as it is
        }
    }
    out += '"';
}

template <typename Names>
void appendJsonList(std::string& out, const Names& names) {
    out += '[';
    bool first = true;
    for (const auto& name : names) {
        if (!first) {
            out += ',';
        }
        appendJsonString(out, name);
        first = false;
    }
    out += ']';
}

}  // namespace

extern "C" {

// [{"name": "gps", "button": "Button1", "operandFields": [...], "resultFields": [...]}, ...]
EMSCRIPTEN_KEEPALIVE const char* varnosk_tools() {
    answer = "[";
    for (const varnosk::ToolCommand& command : varnosk::toolCommands()) {
        if (answer.size() > 1) {
            answer += ',';
        }
        answer += "{\"name\":";
        appendJsonString(answer, command.name);
        answer += ",\"button\":";
        appendJsonString(answer, command.button);
        answer += ",\"operandFields\":";
        appendJsonList(answer, command.operandFields);
        answer += ",\"resultFields\":";
        appendJsonList(answer, command.resultFields);
        answer += '}';
    }
    answer += ']';
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* varnosk_press(int tool, const char* texts, const int* lengths,
                                               int count, int decimalSeparator) {
    const std::span<const varnosk::ToolCommand> commands = varnosk::toolCommands();
    if (tool < 0 || static_cast<std::size_t>(tool) >= commands.size() || count < 0) {
        answer = "{\"reports\":[],\"error\":\"\"}";
        return answer.c_str();
    }
    const varnosk::ToolCommand& command = commands[static_cast<std::size_t>(tool)];
    std::vector<std::string_view> operandTexts;
    for (int k = 0; k < count; ++k) {
        operandTexts.emplace_back(texts, static_cast<std::size_t>(lengths[k]));
        texts += lengths[k];
    }
    std::vector<std::string> reports;
    std::string outcome;
    {
        const varnosk::ScopedDomainErrorHook hook(
            [&reports](const std::string& text) { reports.push_back(text); });
        try {
            const varnosk::ResultTexts results =
                varnosk::runToolCommand(command, operandTexts, static_cast<char>(decimalSeparator));
            std::vector<std::string_view> shown;
            for (std::size_t k = 0; k < results.size(); ++k) {
                shown.push_back(results[k]);
            }
            outcome = ",\"results\":";
            appendJsonList(outcome, shown);
        } catch (const varnosk::Exception& failure) {
            outcome = ",\"error\":";
            appendJsonString(outcome, varnosk::errorBoxText(failure.message()));
        }
    }
    answer = "{\"reports\":";
    appendJsonList(answer, reports);
    answer += outcome;
    answer += '}';
    return answer.c_str();
}

}  // extern "C"
