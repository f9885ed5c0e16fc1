// Batch mode on arbitrary bytes: exactly one output line for each input line, in order. A blank
// or "#" line comes back as it was, a too long one as its ERROR line; any other line gives
// either the tool's results, each a well-formed display text, or "ERROR", a tab and a message,
// that message also reported on the error stream under the line's number. A comma-separated
// line answers in commas, its message quoted as a CSV field, and the first line that holds
// fields may instead give the header of the result columns. A semicolon-separated line (under
// a comma locale) answers in the same way with semicolons; a result holding the field separator
// (a decimal comma in a comma-separated line) is quoted, and no other is. The run reports
// success exactly when no line failed.
//
// Input: a byte whose lowest bit picks the triangle tool over gps and whose next bit picks ","
// over "." as the separator, then the stream.

#include <optional>
#include <string>
#include <vector>

#include "batch.h"
#include "batch_fields.h"
#include "display_layout.h"
#include "fuzz_check.h"
#include "line_reader.h"
#include "memory_streams.h"
#include "tools/tool_command.h"

namespace varnosk::fuzz {
namespace {

const std::string errorPrefix = "ERROR\t";

// The message of an ERROR line in the given format, or nullopt when the line is none.
std::optional<std::string> errorMessage(std::string_view result, cli::LineFormat format) {
    if (format == cli::LineFormat::blankSeparated) {
        if (result.substr(0, errorPrefix.size()) != errorPrefix) {
            return std::nullopt;
        }
        return std::string(result.substr(errorPrefix.size()));
    }
    const std::string csvErrorPrefix = std::string("ERROR") + cli::fieldSeparatorOf(format) + '"';
    if (result.substr(0, csvErrorPrefix.size()) != csvErrorPrefix) {
        return std::nullopt;
    }
    // One quoted field to the end of the line, quotes inside doubled.
    std::string message;
    const std::string_view quoted = result.substr(csvErrorPrefix.size());
    FUZZ_REQUIRE(!quoted.empty() && quoted.back() == '"',
                 "unclosed message in " + std::string(result));
    for (std::size_t at = 0; at + 1 < quoted.size(); ++at) {
        message += quoted[at];
        if (quoted[at] == '"') {
            FUZZ_REQUIRE(at + 2 < quoted.size() && quoted[at + 1] == '"',
                         "lone quote in " + std::string(result));
            ++at;
        }
    }
    return message;
}

std::string headerOf(const ToolCommand& tool, char fieldSeparator) {
    std::string header;
    for (const varnosk::ResultRow& column : tool.table.results) {
        if (!header.empty()) {
            header += fieldSeparator;
        }
        header += column.name;
    }
    return header;
}

std::string where(std::size_t index, std::string_view input, std::string_view output) {
    return "line " + std::to_string(index + 1) + ": " + quoted(input) + " gave " + quoted(output);
}

// Each result a display text; in quotes exactly when it holds the field separator.
void checkResults(const ToolCommand& tool, char separator, char fieldSeparator,
                  std::string_view output, const std::string& context) {
    std::size_t count = 0;
    cli::forEachSeparatedField(output, fieldSeparator, [&](std::string_view field) {
        const bool quotedField = field.size() >= 2 && field.front() == '"' && field.back() == '"';
        const std::string_view text = quotedField ? field.substr(1, field.size() - 2) : field;
        FUZZ_REQUIRE(quotedField == (text.find(fieldSeparator) != std::string_view::npos),
                     "quotes around " + std::string(field) + " in " + context);
        DisplayedNumber number;
        const std::string problem = readDisplay(text, separator, number);
        FUZZ_REQUIRE(problem.empty(), problem + " in " + context);
        ++count;
    });
    FUZZ_REQUIRE(count == tool.table.results.size(),
                 std::to_string(count) + " results in " + context);
}

void checkBatch(const ToolCommand& tool, char separator, std::string_view input) {
    InputBytes in(input);
    OutputBytes out;
    OutputBytes err;
    const bool ok = cli::runBatch(tool, in.stream(), out.stream(), err.stream(), separator);
    const std::string output = out.text();
    const std::string errors = err.text();

    const std::vector<std::string_view> lines = splitLines(input, true);
    const std::vector<std::string_view> results = splitLines(output, false);
    FUZZ_REQUIRE(output.empty() || output.back() == '\n', "last output line without newline");
    FUZZ_REQUIRE(results.size() == lines.size(),
                 std::to_string(lines.size()) + " input lines gave " +
                     std::to_string(results.size()) + " output lines: " + quoted(output));
    std::size_t failures = 0;
    std::size_t reported = 0;  // how far the error stream has been matched
    bool casesSeen = false;
    cli::LineFormat format = cli::LineFormat::blankSeparated;  // of the last line with a case
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::string_view line = lines[k];
        if (k == 0 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        const std::string_view result = results[k];
        const std::string context = where(k, line, result);
        std::optional<std::string> message;
        if (lines[k].size() > cli::LineReader::defaultMaxLength) {
            message = errorMessage(result, format);
            FUZZ_REQUIRE(message == "line is longer than 1048576 bytes", context);
            casesSeen = true;
        } else if (line.empty() || line.front() == '#') {
            FUZZ_REQUIRE(result == line, context);
            continue;
        } else {
            const bool first = !casesSeen;
            casesSeen = true;
            const cli::LineFormat header = cli::headerFormatOf(line, separator);
            if (first && header != cli::LineFormat::blankSeparated &&
                result == headerOf(tool, cli::fieldSeparatorOf(header))) {
                format = header;
                continue;
            }
            format = cli::formatOf(line, separator);
            message = errorMessage(result, format);
            if (!message) {
                checkResults(tool, separator, cli::fieldSeparatorOf(format), result, context);
                continue;
            }
        }
        ++failures;
        FUZZ_REQUIRE(!message->empty(), context);
        const std::string report = "line " + std::to_string(k + 1) + ": " + *message + "\n";
        const std::size_t at = errors.find(report, reported);
        FUZZ_REQUIRE(at != std::string::npos, context + " not reported in " + quoted(errors));
        reported = at + report.size();
    }
    FUZZ_REQUIRE(ok == (failures == 0), std::string("run reported ") +
                                            (ok ? "success" : "failure") + " with " +
                                            std::to_string(failures) + " failed lines");
}

}  // namespace
}  // namespace varnosk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const varnosk::ToolCommand* tool = varnosk::findToolCommand((data[0] & 1) ? "triangle" : "gps");
    FUZZ_REQUIRE(tool != nullptr, "tool missing");
    const char separator = (data[0] & 2) ? ',' : '.';
    varnosk::fuzz::checkBatch(*tool, separator,
                              {reinterpret_cast<const char*>(data) + 1, size - 1});
    return 0;
}
