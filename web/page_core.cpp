// The page's way into the core, compiled to WebAssembly: the tools, and one press of a tool's
// button (which fields each button reads and writes the page holds, from the form's binding).
//
// Both answers are JSON texts that stay valid until the next call. A press takes the operand
// fields' texts as UTF-8 bytes, laid end to end in `texts` with their byte lengths in
// `lengths`, and gives what the page shows in order: the domain-error reports, then either the
// result texts or the error box's text.
//
//   {"reports": ["asin: DOMAIN error"], "error": "Invalid floating point operation."}
//   {"reports": [], "results": ["1119.7950070891", "172.801392194187"]}
//
// Nothing is thrown back into the browser. A press runs through the event guard, as a click in
// the windows does: a failure that is no Exception (a tool number or a count of texts that the
// page got wrong, or memory running out) gives the error box without a message. And should even
// the answer fail to be made, the entry gives that answer from a constant.

#include <emscripten/emscripten.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/front_end.h"
#include "tools/json_writer.h"

namespace {

// The JSON of a press that gives no more than an empty error box, and needs no memory.
constexpr const char* emptyErrorAnswer = "{\"reports\":[],\"error\":\"\"}";

std::string answer;

std::string toolsAnswer() {
    std::string tools;
    varnosk::JsonWriter json(tools);
    json.beginArray();
    for (const varnosk::ToolCommand& command : varnosk::toolCommands()) {
        json.beginObject();
        json.key("name").string(command.table.name);
        json.key("operands").beginArray();
        for (const varnosk::OperandRow& operand : command.table.operands) {
            json.string(operand.usageName);
        }
        json.endArray();
        json.key("results").beginArray();
        for (const varnosk::ResultRow& result : command.table.results) {
            json.string(result.name);
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    return tools;
}

// The page's error box: the text of the failure that ended the press.
class ErrorBoxText final : public varnosk::ExceptionReporter {
  public:
    void reportException(const varnosk::Exception& failure) override {
        text = varnosk::windowErrorBoxText(failure);
        shown = true;
    }

    std::string text;
    bool shown = false;
};

const varnosk::ToolCommand& toolAt(int tool) {
    const std::span<const varnosk::ToolCommand> commands = varnosk::toolCommands();
    if (tool < 0 || static_cast<std::size_t>(tool) >= commands.size()) {
        throw std::out_of_range("no tool " + std::to_string(tool));
    }
    return commands[static_cast<std::size_t>(tool)];
}

std::string pressAnswer(int tool, const char* texts, const int* lengths, int count,
                        char decimalSeparator) {
    std::vector<std::string> reports;
    ErrorBoxText error;
    std::vector<std::string> results;
    {
        const varnosk::ScopedDomainErrorHook receiver(
            [&reports](const std::string& text) { reports.push_back(text); });
        varnosk::runGuarded(error, [&] {
            const varnosk::ToolCommand& command = toolAt(tool);
            std::vector<std::string_view> operandTexts;
            for (int k = 0; k < count; ++k) {
                if (lengths[k] < 0) {
                    throw std::invalid_argument("a text of negative length");
                }
                operandTexts.emplace_back(texts, static_cast<std::size_t>(lengths[k]));
                texts += lengths[k];
            }
            const varnosk::ResultTexts shown =
                varnosk::runToolCommand(command, operandTexts, decimalSeparator);
            for (std::size_t k = 0; k < shown.size(); ++k) {
                results.emplace_back(shown[k]);
            }
        });
    }
    std::string text;
    varnosk::JsonWriter json(text);
    json.beginObject();
    json.key("reports").strings(reports);
    if (error.shown) {
        json.key("error").string(error.text);
    } else {
        json.key("results").strings(results);
    }
    json.endObject();
    return text;
}

}  // namespace

extern "C" {

// The tools in the order varnosk_press() numbers them, by the names of their tables:
// [{"name": "gps", "operands": ["LAT1", ...], "results": ["distance_m", ...]}, ...]
EMSCRIPTEN_KEEPALIVE const char* varnosk_tools() {
    try {
        answer = toolsAnswer();
        return answer.c_str();
    } catch (...) {
        return "[]";
    }
}

EMSCRIPTEN_KEEPALIVE const char* varnosk_press(int tool, const char* texts, const int* lengths,
                                               int count, int decimalSeparator) {
    try {
        answer = pressAnswer(tool, texts, lengths, count, static_cast<char>(decimalSeparator));
        return answer.c_str();
    } catch (...) {
        return emptyErrorAnswer;
    }
}

}  // extern "C"
