// Batch mode on arbitrary bytes: exactly one output line for each input line, in order. A blank
// or "#" line comes back as it was, a too long one as its ERROR line; any other line gives
// either the tool's results, each a well-formed display text, or "ERROR", a tab and a message,
// that message also reported on the error stream under the line's number. The run reports
// success exactly when no line failed.
//
// Input: a byte whose lowest bit picks the triangle tool over gps and whose next bit picks ","
// over "." as the separator, then the stream.

#include <string>
#include <vector>

#include "batch.h"
#include "calc_tools.h"
#include "display_layout.h"
#include "fuzz_check.h"
#include "line_reader.h"
#include "memory_streams.h"

namespace varnosk::fuzz {
namespace {

const std::string errorPrefix = "ERROR\t";

std::string where(std::size_t index, std::string_view input, std::string_view output) {
    return "line " + std::to_string(index + 1) + ": " + quoted(input) + " gave " + quoted(output);
}

void checkResults(const cli::CalcTool& tool, char separator, std::string_view output,
                  const std::string& context) {
    std::size_t count = 0;
    for (;;) {
        const std::size_t tab = output.find('\t');
        DisplayedNumber number;
        const std::string problem = readDisplay(output.substr(0, tab), separator, number);
        FUZZ_REQUIRE(problem.empty(), problem + " in " + context);
        ++count;
        if (tab == std::string_view::npos) {
            break;
        }
        output.remove_prefix(tab + 1);
    }
    FUZZ_REQUIRE(count == tool.results.size(), std::to_string(count) + " results in " + context);
}

void checkBatch(const cli::CalcTool& tool, char separator, std::string_view input) {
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
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        const std::string_view result = results[k];
        const std::string context = where(k, line, result);
        if (line.size() > cli::LineReader::defaultMaxLength) {
            FUZZ_REQUIRE(result == "ERROR\tline is longer than 1048576 bytes", context);
        } else if (line.empty() || line.front() == '#') {
            FUZZ_REQUIRE(result == line, context);
            continue;
        } else if (result.substr(0, errorPrefix.size()) != errorPrefix) {
            checkResults(tool, separator, result, context);
            continue;
        }
        ++failures;
        const std::string_view message = result.substr(errorPrefix.size());
        FUZZ_REQUIRE(!message.empty(), context);
        const std::string report =
            "line " + std::to_string(k + 1) + ": " + std::string(message) + "\n";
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
    const varnosk::cli::CalcTool* tool = varnosk::cli::findTool((data[0] & 1) ? "triangle" : "gps");
    FUZZ_REQUIRE(tool != nullptr, "tool missing");
    const char separator = (data[0] & 2) ? ',' : '.';
    varnosk::fuzz::checkBatch(*tool, separator,
                              {reinterpret_cast<const char*>(data) + 1, size - 1});
    return 0;
}
