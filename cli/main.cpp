// varnosk-calc: the window's two tools on the command line, digit for digit.
//
//   varnosk-calc gps LAT1 LON1 LAT2 LON2     distance and bearing
//   varnosk-calc triangle A B ANGLE          side c, angle B, angle C
//   varnosk-calc gps < cases.txt             batch mode: one case a line (tabs, spaces or CSV)
//   --trace, --json                          each step shown; JSON Lines (case_output.h)
//
// Exit codes: 0 every case computed, 1 some case failed or the output or input failed, 2 the
// command line was wrong.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "batch.h"
#include "case_output.h"
#include "checked_output.h"
#include "decimal_separator.h"
#include "escaped_text.h"
#include "help_notes.h"
#include "operand_list.h"
#include "standard_streams.h"
#include "tools/front_end.h"

namespace {

using varnosk::ToolCommand;
using varnosk::cli::OutputOptions;

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// Through the checked writer: a failed write ends the run (main).
void print(std::FILE* stream, const std::string& text) {
    varnosk::cli::writeAll(stream, text);
}

// The synopsis is built from the tool table, so a new tool appears there by itself. The prose
// below names gps, triangle and their result columns outright and has to be edited by hand.
std::string usage() {
    std::string text = "Usage:\n";
    for (const ToolCommand& tool : varnosk::toolCommands()) {
        text += "  varnosk-calc [--trace] [--json] " + std::string(tool.table.name) + ' ' +
                varnosk::cli::operandList(tool) + '\n';
    }
    for (const ToolCommand& tool : varnosk::toolCommands()) {
        text += "  varnosk-calc [--trace] [--json] " + std::string(tool.table.name) + " < FILE\n";
    }
    // The last sentence of this piece ends in a blank, not a newline, since the separator note
    // continues the same paragraph.
    text +=
        "  varnosk-calc --help | --version\n"
        "\n"
        "gps prints the distance in metres and the bearing in degrees from the first point to\n"
        "the second; coordinates are decimal degrees, latitude before longitude.\n"
        "triangle prints side c, angle B and angle C of the triangle with sides A and B and the\n"
        "angle ANGLE (degrees) between them.\n"
        "\n"
        "Every operand is a number, including ones that start with \"-\". With no operands each\n"
        "line of standard input is one case, its fields separated by tabs or spaces, and each\n"
        "gives one line of output: the results, or ERROR and the message. Lines that are empty or\n"
        "start with \"#\" are copied. ";
    text += varnosk::cli::decimalSeparatorNote();
    text +=
        "\n"
        "\n"
        "A latitude or longitude may also be given in degrees and minutes, or degrees, minutes\n"
        "and seconds, with no blank inside: marked as maps print them, with the degree sign,\n"
        "' and \" (or '' for seconds), or with d, m and s, or with colons: 22d32m4.488sN,\n"
        "22:32:4.488, N22:32.0748. A sign or one hemisphere letter may stand before it, or the\n"
        "letter after it: N or S on a latitude, E or W on a longitude, S and W negative. Minutes\n"
        "and seconds are below 60 and only the last part has a fraction. The value is\n"
        "D + M/60 + S/3600, rounded once to the nearest double.\n"
        "\n"
        "CSV lines are read as spreadsheets write them in the locale, and each is answered with\n"
        "its own separator. Where the decimal separator is not a comma, a line with commas is\n"
        "comma-separated. Where it is a comma, a line with semicolons is semicolon-separated, and\n"
        "a line with quotes is comma-separated, its numbers quoted: \"22,5\",\"113,9\". Blanks\n"
        "around fields and \"quoted\" fields are allowed, a result that holds the separator is\n"
        "quoted, and a failure gives ERROR,\"message\". A first line of names such as\n"
        "lat1,lon1,lat2,lon2 gives the names of the result columns: distance_m,bearing_deg or\n"
        "c,angle_B,angle_C.\n"
        "\n"
        "--trace writes before each result line how it came about, one line a step, each\n"
        "starting with \"#\": each operand's text, the extended value read and the double stored;\n"
        "each value the computation names, with its format (double or extended), its digits (17\n"
        "or 21 significant) and its bits in hexadecimal; each test and its outcome; a domain\n"
        "error or a fault at the step where it arose. The constants come once, first.\n"
        "--json writes each case as one JSON object on a line of its own: the tool, the operand\n"
        "texts and the doubles they were stored as, the result texts and doubles, the domain\n"
        "errors and the error with its class; with --trace the constants and steps as well.\n"
        "\n"
        "Exit status: 0 when every case computed, 1 when one failed or reading or writing failed,\n"
        "2 for a wrong command line.\n";
    // An empty note adds no line at all, so the text then ends with the exit statuses.
    if (const std::string_view further = varnosk::cli::furtherReadingNote(); !further.empty()) {
        text += std::string(further) + '\n';
    }
    return text;
}

// Returns the exit code so that a caller can report and leave in one statement. Everything goes to
// standard error, which keeps standard output free for results.
int usageError(const std::string& problem) {
    print(stderr, "varnosk-calc: " + problem + "\n\n" + usage());
    return exitUsage;
}

// Computes the single case given on the command line. Output comes in a fixed order: domain error
// reports on standard error, then the case on standard output, then the failure message, if any,
// on standard error.
int runOnce(const ToolCommand& tool, const std::vector<std::string_view>& operands, char separator,
            OutputOptions options) {
    // Written once the case is done, so that the hook, called from inside the computation, never
    // meets a failed write.
    std::string reports;
    // The hook keeps a reference to reports, so reports must be declared before it: locals are
    // destroyed in reverse order, and the string then outlives the hook.
    const varnosk::ScopedDomainErrorHook hook([&reports](const std::string& text) {
        reports += varnosk::cli::messageForTerminal(text) + '\n';
    });
    varnosk::cli::CaseOutput cases(tool, separator, options);
    std::string out;
    // compute is handed the still empty out and the result is appended afterwards, so whatever it
    // writes there stands ahead of the result line.
    const varnosk::cli::CaseOutcome outcome = cases.compute(operands, out);
    print(stderr, reports);
    // With --json a failed case gets its object as well; in plain output a failure adds no result
    // line.
    if (options.json) {
        cases.appendJson(out, operands, outcome, std::nullopt);
    } else if (outcome.results) {
        outcome.results->appendTo(out, '\t');
        out += '\n';
    }
    print(stdout, out);
    // The message goes to standard error even when the JSON object already carries it, so a failed
    // case is reported there in both formats.
    if (!outcome.results) {
        print(stderr, varnosk::cli::messageForTerminal(outcome.message) + '\n');
        return exitFailure;
    }
    return 0;
}

int run(int argc, char** argv) {
    // --trace and --json may stand anywhere: no number is written so.
    OutputOptions options;
    // Views into argv, which lasts as long as the program, so nothing needs copying. What is left
    // after the options is the tool's name followed by its operands.
    std::vector<std::string_view> words;
    for (int k = 1; k < argc; ++k) {
        const std::string_view word = argv[k];
        if (word == "--trace") {
            options.trace = true;
        } else if (word == "--json") {
            options.json = true;
        } else if (word == "--element-by-element") {
            options.arrays = false;  // for the tests alone, which compare the two ways
        } else {
            // Only the exact option words are taken out above. An operand such as -113.9 lands
            // here, and so does a misspelt option, which is then taken for a tool name or an
            // operand.
            words.push_back(word);
        }
    }
    // Also reached when only options were given, as in "varnosk-calc --trace". The check makes
    // front() and begin() + 1 below valid.
    if (words.empty()) {
        return usageError("no tool given");
    }
    const std::string_view first = words.front();
    // Recognised only as the first word left: "--json --help" prints the help, while "gps --help"
    // counts as gps with one operand and fails the count check below.
    if (first == "--help") {
        print(stdout, usage());
        return 0;
    }
    if (first == "--version") {
        // VARNOSK_VERSION must be a string literal, since it is joined to its neighbours by
        // literal concatenation.
        print(stdout, "varnosk-calc " VARNOSK_VERSION "\n");
        return 0;
    }
    const ToolCommand* tool = varnosk::findToolCommand(first);
    if (tool == nullptr) {
        return usageError("unknown tool '" + varnosk::cli::messageForTerminal(first) +
                          "'; expected gps or triangle");
    }
    // Looked up once and handed to both modes, so that a number is read the same way on the
    // command line and in a batch.
    const char separator = varnosk::cli::decimalSeparatorFromEnvironment();
    const std::vector<std::string_view> operands(words.begin() + 1, words.end());
    // A tool's name alone means batch mode, even at a terminal; runBatch is told which of the two
    // it is reading from.
    if (operands.empty()) {
        const bool interactive = varnosk::cli::standardInputIsTerminal();
        const bool ok =
            varnosk::cli::runBatch(*tool, stdin, stdout, stderr, separator, interactive, options);
        return ok ? 0 : exitFailure;
    }
    // Checked before anything is computed. "triangle 3 4" gives "triangle expects 3 operands
    // (...), got 2" and exit code 2, whereas a wrong number of fields in a batch line is an error
    // of that one case.
    if (operands.size() != tool->table.operands.size()) {
        return usageError(std::string(tool->table.name) + " expects " +
                          std::to_string(tool->table.operands.size()) + " operands (" +
                          varnosk::cli::operandList(*tool) + "), got " +
                          std::to_string(operands.size()));
    }
    return runOnce(*tool, operands, separator, options);
}

}  // namespace

int main(int argc, char** argv) {
    // Both set-up calls come before run, so the floating-point environment is in place before the
    // first operand is read and the streams are prepared before the first byte is written.
    varnosk::useProgramFloatingPointEnvironment();
    varnosk::cli::prepareStandardStreams();
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        // A write error on standard output among them; one on standard error leaves nobody to
        // tell but the exit status.
        try {
            // This print can throw as well. An exception leaving main would end the program
            // through std::terminate, so it is swallowed and the exit code is still 1.
            print(stderr, std::string("varnosk-calc: ") + failure.what() + '\n');
        } catch (const std::exception&) {
        }
        return exitFailure;
    }
}
