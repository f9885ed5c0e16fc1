// varnosk-calc as a user runs it: arguments, standard input, output, exit codes.

#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comma_locale.h"
#include "support/process.h"
#include "support/text_lines.h"

namespace varnosk {
namespace {

using testing::commaLocale;
using testing::ProcessResult;
using testing::runProcess;

// The argument lists below leave out the program: this puts it in front and leaves the rest to
// runProcess. A tool without operands makes varnosk-calc read its cases from `input`, so the batch
// tests use the same helper.
ProcessResult calc(std::vector<std::string> args, const std::string& input = {},
                   const std::vector<std::string>& environment = {}) {
    // The list is taken by value, so the caller's row stays as written and `row.args[1]` still
    // means the first operand in the failure messages.
    args.insert(args.begin(), VARNOSK_CALC);
    return runProcess(args, input, environment);
}

// One successful call and the exact text it must print. `args` starts with the tool's name and
// needs at least one operand after it, because a failing row is labelled with `args[1]`.
struct Invocation {
    std::vector<std::string> args;
    std::string out;
};

// The whole output is compared as text, so a change in the last printed digit fails the test. A
// change to the order of operations or to the precision of a step can be enough for that.
TEST(Command, PrintsTheWindowsDigits) {
    for (const Invocation& row : {
             // The first two rows swap the two points. The distance stays the same and the bearing
             // turns by half a circle: 172.801392194187 + 180 = 352.801392194187.
             Invocation{{"gps", "22.53458", "113.920587", "22.5246", "113.92195167"},
                        "1119.7950070891\t172.801392194187\n"},
             Invocation{{"gps", "22.5246", "113.92195167", "22.53458", "113.920587"},
                        "1119.7950070891\t352.801392194187\n"},
             Invocation{{"gps", "0", "0", "0", "180"}, "20037508.0135553\t90\n"},
             Invocation{{"triangle", "200", "180", "10"},
                        "38.650249457423\t116.030345875717\t53.9696541242827\n"},
             // a leading "-" makes a number, not an option
             Invocation{{"triangle", "-200", "180", "10"},
                        "378.557998484881\t174.736173908027\t-4.73617390802684\n"},
             Invocation{{"triangle", " 200 ", "180", " 10"},
                        "38.650249457423\t116.030345875717\t53.9696541242827\n"},
             Invocation{{"triangle", "1E-100", "1E-100", "10"}, "1.74311485495317E-101\t180\t0\n"},
             // Entry rounds twice, to extended and then to a double: -47.1381926 is stored as the
             // neighbour of its nearest double, and 75.721584 too.
             Invocation{{"gps", "-47.1391567", "95.3874470", "-47.1381926", "95.3865574"},
                        "126.712204841072\t327.885054849761\n"},
             Invocation{{"triangle", "75.721584", "29.250275", "154.5424"},
                        "102.902760366329\t161.560539832568\t7.01813983256787\n"},
             // Display takes 18 digits from an extended product, which turns ...499.4x into ...500.
             Invocation{{"triangle", "837", "920", "14.434"},
                        "235.586472424832\t62.3249771015021\t103.241022898498\n"},
             Invocation{{"gps", "41.0839", "-170.9288", "40.1253", "-170.1610"},
                        "124890.937645712\t148.69605226143\n"},
         }) {
        const ProcessResult result = calc(row.args);
        EXPECT_EQ(result.exitCode, 0) << row.args[1] << ' ' << result.err;
        EXPECT_EQ(result.out, row.out);
        // A domain error can be reported while the exit code stays 0, so an empty standard error
        // has to be checked as well.
        EXPECT_EQ(result.err, "");
    }
}

// A failed case prints nothing on standard output, gives its message with a newline on standard
// error and exits with 1. Wrong usage is kept apart from this by exit code 2.
TEST(Command, ReportsAFailureAsTheErrorBoxWouldAndExits1) {
    struct Row {
        std::vector<std::string> args;
        std::string err;
    };
    // The rows fail at different stages. 1E400 is already too large for a double, whose limit is
    // about 1.8E308. In the last row both operands convert, but a longitude difference of 1e10
    // over a latitude difference of 1e-300 gives about 1e310, which overflows during the
    // calculation.
    for (const Row& row : {
             // Two operands are bad here, "abc" and "x", but the expected text holds one message:
             // conversion stops at the first operand that fails.
             Row{{"gps", "22.5", "abc", "x", "1"}, "'abc' is not a valid floating point value.\n"},
             Row{{"triangle", "1E400", "180", "10"}, "Floating point overflow.\n"},
             Row{{"triangle", "0", "180", "10"}, "Invalid floating point operation.\n"},
             Row{{"triangle", "2.9", "3.3", "90"},
                 "asin: DOMAIN error\nInvalid floating point operation.\n"},
             Row{{"gps", "1e-300", "0", "0", "1e10"}, "Floating point overflow.\n"},
         }) {
        const ProcessResult result = calc(row.args);
        EXPECT_EQ(result.exitCode, 1) << row.args[1];
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, row.err);
    }
}

// A domain error by itself does not end the case. It is reported on standard error, the
// calculation goes on with a NaN, and the exit code stays 0. Only the distance is compared, by the
// first four characters; the bearing after the tab is left open.
TEST(Command, GoesOnAfterADomainErrorReport) {
    const ProcessResult result = calc({"gps", "6e17", "0", "0", "0"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "asin: DOMAIN error\n");
    EXPECT_EQ(result.out.substr(0, 4), "NAN\t");
}

// The rows are an empty command line, an unknown tool, an unknown option, too few operands and too
// many. Giving some operands but not all of them is an error, not a batch: only a tool with no
// operands reads standard input.
TEST(Command, SaysWhatItExpectsOnAWrongCommandLine) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{},
                                               {"distance", "1", "2"},
                                               {"--verbose"},
                                               {"gps", "1", "2", "3"},
                                               {"triangle", "1", "2", "3", "4"}}) {
        const ProcessResult result = calc(args);
        // The first row has no arguments at all, so `args[0]` may be read only after the check for
        // an empty list.
        EXPECT_EQ(result.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage:"), std::string::npos);
    }
    EXPECT_NE(calc({"gps", "1", "2", "3"}).err.find("gps expects 4 operands (LAT1 LON1 LAT2 LON2)"),
              std::string::npos);
}

// Help that was asked for goes to standard output with exit code 0, while the usage text after a
// mistake goes to standard error with exit code 2. The help is checked by fragments, so the text
// around them may change.
TEST(Command, HelpAndVersion) {
    const ProcessResult help = calc({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("varnosk-calc [--trace] [--json] gps LAT1 LON1 LAT2 LON2"),
              std::string::npos);
    EXPECT_NE(help.out.find("--trace writes before each result line"), std::string::npos);
    EXPECT_NE(help.out.find("--json writes each case as one JSON object"), std::string::npos);
    EXPECT_NE(help.out.find("22d32m4.488sN"), std::string::npos);
    // Help takes precedence over the other option: the output is identical, with no trace lines
    // added.
    EXPECT_EQ(calc({"--trace", "--help"}).out, help.out);
    EXPECT_NE(help.out.find("a line with semicolons is semicolon-separated"), std::string::npos);
    // The newline inside this fragment fixes where the help text wraps, so rewrapping that
    // paragraph means changing the test too. The next check has one as well.
    EXPECT_NE(help.out.find("a result that holds the separator is\nquoted"), std::string::npos);
    EXPECT_NE(help.out.find("distance_m,bearing_deg or\nc,angle_B,angle_C"), std::string::npos);
    const ProcessResult version = calc({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "varnosk-calc 1.0.0\n");
}

// A bad line does not stop the batch. It gets an ERROR line in its place, so seven input lines
// give seven output lines and the two can be matched by position. One failed line is enough for
// exit code 1.
TEST(Batch, GivesOneLineForEachLineInOrder) {
    // The fourth line is separated by runs of blanks, has blanks at both ends and ends in CRLF,
    // yet its answer is tab-separated and carries no carriage return.
    const std::string input =
        "# start\tlatitude\n"
        "22.53458\t113.920587\t22.5246\t113.92195167\n"
        "\n"
        "  22.5246   113.92195167 22.53458  113.920587  \r\n"
        "22.5\tabc\t1\t2\n"  // a bad line in the middle
        "1\t2\t3\n"
        "0 0 0 180";  // no newline at the end
    const ProcessResult result = calc({"gps"}, input);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "# start\tlatitude\n"
              "1119.7950070891\t172.801392194187\n"
              "\n"
              "1119.7950070891\t352.801392194187\n"
              "ERROR\t'abc' is not a valid floating point value.\n"
              "ERROR\texpected 4 fields (LAT1 LON1 LAT2 LON2), found 3\n"
              "20037508.0135553\t90\n");
    EXPECT_EQ(result.err,
              "line 5: 'abc' is not a valid floating point value.\n"
              "line 6: expected 4 fields (LAT1 LON1 LAT2 LON2), found 3\n");
}

// Once a line holds a tab, only tabs separate its fields. "200\t\t10" has three fields with an
// empty one in the middle, so the message is about '' and not about the number of fields. Blanks
// around a number are accepted, as in " 200 ".
TEST(Batch, KeepsBlanksInsideTabSeparatedFields) {
    const ProcessResult result =
        calc({"triangle"}, " 200 \t180\t10\n200\t\t10\n2.9\t3.3\t90\n200\t180\t10\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "38.650249457423\t116.030345875717\t53.9696541242827\n"
              "ERROR\t'' is not a valid floating point value.\n"
              "ERROR\tInvalid floating point operation.\n"
              "38.650249457423\t116.030345875717\t53.9696541242827\n");
    EXPECT_EQ(result.err,
              "line 2: '' is not a valid floating point value.\n"
              "line 3: asin: DOMAIN error\n"
              "line 3: Invalid floating point operation.\n");
}

// Comments and empty lines are copied through and do not count as failures, and empty input gives
// empty output. The triangle 3, 4, 90 is expected as 5.00000000000001 and not 5: the test holds
// the digits the calculation yields, not the mathematical ones.
TEST(Batch, ExitsZeroWhenEveryLineComputes) {
    const ProcessResult result = calc({"triangle"}, "200 180 10\n# note\n\n3 4 90\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out,
              "38.650249457423\t116.030345875717\t53.9696541242827\n# note\n\n"
              "5.00000000000001\t36.8698976458439\t53.1301023541557\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(calc({"gps"}, "").out, "");
}

TEST(CommaLocale, ReadsAndWritesTheLocalesSeparator) {
    // commaLocale returns an empty list when the locale could not be compiled. Without this stop
    // the calls below would run with no locale selected and fail with misleading messages about
    // numbers.
    ASSERT_FALSE(commaLocale("LANG").empty()) << "localedef made no locale";
    // Any one of the three variables must be enough to select the decimal comma, for reading the
    // operands as well as for writing the results.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const std::vector<std::string> environment = commaLocale(variable);
        const ProcessResult result =
            calc({"gps", "22,53458", "113,920587", "22,5246", "113,92195167"}, {}, environment);
        EXPECT_EQ(result.out, "1119,7950070891\t172,801392194187\n") << variable;
        // the other mark is not a number there
        EXPECT_EQ(calc({"triangle", "22.5", "1", "1"}, {}, environment).err,
                  "'22.5' is not a valid floating point value.\n")
            << variable;
    }
    // LC_ALL wins over LANG
    std::vector<std::string> both = commaLocale("LANG");
    // LANG still names the comma locale and LOCPATH still points to it, but LC_ALL has precedence
    // over the other locale variables. The answer must therefore come with a decimal point.
    both.push_back("LC_ALL=C");
    EXPECT_EQ(calc({"triangle", "3", "4", "90"}, {}, both).out,
              "5.00000000000001\t36.8698976458439\t53.1301023541557\n");
    // a locale that is not installed falls back to "."
    EXPECT_EQ(calc({"triangle", "3.5", "4", "90"}, {}, {"LC_ALL=xx_YY.UTF-8"}).exitCode, 0);
}

}  // namespace
}  // namespace varnosk

namespace varnosk {
namespace {

// Reads from `descriptor` until `wanted` has arrived or two seconds have passed.
std::string readUntil(int descriptor, const std::string& wanted) {
    std::string seen;
    // A round waits at most 10 ms, so 200 rounds make up the two seconds. A round that receives
    // data ends early but is counted too. The search covers everything read so far, because the
    // wanted text may be split over two reads.
    for (int waited = 0; waited < 200 && seen.find(wanted) == std::string::npos; ++waited) {
        pollfd ready{descriptor, POLLIN, 0};
        // A result of 0 means that nothing came within the 10 ms, and the loop simply tries again.
        // A hang-up also makes poll return 1; the read below then returns 0 or -1, which ends the
        // loop.
        if (poll(&ready, 1, 10) == 1) {
            char chunk[4096];
            const ssize_t count = read(descriptor, chunk, sizeof chunk);
            if (count <= 0) {
                break;
            }
            // The chunk has no terminating zero, so its length must come from `count`. The cast is
            // valid because values of zero and below have left the loop already.
            seen.append(chunk, static_cast<std::size_t>(count));
        }
    }
    // What has arrived is returned even when `wanted` is missing, so the caller has to look for it
    // again.
    return seen;
}

// Needs a real terminal rather than a pipe, since a program may hold back its output when it
// writes to a pipe. forkpty gives the child the terminal as its standard streams and leaves the
// other end in `terminal` for the test to type into and read from.
TEST(Batch, AnswersEachLineAtOnceWhenTypedAtATerminal) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        // execl returns only when it fails. _exit then ends the child without running the exit
        // handlers or flushing the buffers it inherited from the test process, and 127 cannot pass
        // for the expected 0. The cast is needed because the end of a variable argument list must
        // be a null pointer, not a plain nullptr or 0 of another type.
        execl(VARNOSK_CALC, VARNOSK_CALC, "triangle", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first answer must come while the input is still open.
    const std::string line = "200 180 10\n";
    ASSERT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    // The wait is for the last of the three results, so that the complete line is there to
    // compare. It is searched for and not compared as a whole, because the terminal also echoes
    // the typed line and may end lines with "\r\n".
    EXPECT_NE(readUntil(terminal, "53.9696541242827")
                  .find("38.650249457423\t116.030345875717\t53.9696541242827"),
              std::string::npos);
    const char endOfInput = 4;  // Ctrl+D
    // The terminal takes this character as end of input only at the start of a line. The line
    // typed before ended with a newline, so the child's next read returns nothing and the batch
    // ends.
    ASSERT_EQ(write(terminal, &endOfInput, 1), 1);
    int status = 0;
    // The child must be waited for before the terminal is closed. Closing first would hang up on
    // it, and it could then end by a signal instead of a normal exit.
    waitpid(child, &status, 0);
    close(terminal);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace varnosk

namespace varnosk {
namespace {

using testing::linesOf;

// Compares whole lines, so an expected trace line must match in its name, type, value and bits at
// once.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Trace lines start with "# ", like the comments of a batch, and the result line comes last in its
// usual form. A reader that skips comments sees the same output with or without the trace.
TEST(Trace, ShowsEachStepBeforeTodaysResultLine) {
    const std::vector<std::string> args{"--trace",    "gps",     "22.53458",
                                        "113.920587", "22.5246", "113.92195167"};
    const ProcessResult result = calc(args);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> lines = linesOf(result.out);
    // Besides checking that there is a real trace, this makes sure that `lines.back()` below has a
    // line to return.
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines.back(), "1119.7950070891\t172.801392194187");
    // The last line is the result and is left out. Writing `k + 1 < size` avoids a subtraction
    // that would wrap around for an empty list.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        EXPECT_EQ(lines[k].substr(0, 2), "# ") << lines[k];
    }
    // A sample of the steps, not the full trace. An operand appears as its text, as an extended
    // value and as the double stored from it; the numeric lines end with the value's bits in
    // hexadecimal, which show differences that the decimal digits could hide.
    for (const char* line : {
             "# constant\tearthRadius\tdouble\t6378137\t415854A640000000",
             "# constant\toneOver180\textended\t0.0055555555555555555554\t3FF7 B60B60B60B60B60B",
             "# operand\tLAT1\ttext\t22.53458",
             "# operand\tLAT1\textended\t22.5345799999999999996\t4003 B446D1E108C3F3E0",
             "# operand\tLAT1\tdouble\t22.534579999999998\t403688DA3C21187E",
             "# CalcDistance\tphi1\tdouble\t0.39330260984504445\t3FD92BDEB5ADD187",
             "# CalcDistance\th\tdouble\t7.7060065542668731e-09\t3E408C6C01F871D8",
             "# CalcDistance\tdistance\tdouble\t1119.795007089104\t40917F2E16569F29",
             "# CalcBearing\tlatitudeDifference = 0\tcondition\tfalse",
             "# CalcBearing\tq\tdouble\t-0.12630469019168131\tBFC02AC088DA330F",
             "# CalcBearing\ttheta + 180\tdouble\t172.80139219418689\t406599A5013E29AD",
         }) {
        EXPECT_TRUE(contains(lines, line)) << line;
    }
    // The options may stand anywhere, and the result lines are those without the trace.
    EXPECT_EQ(calc({"gps", "22.53458", "--trace", "113.920587", "22.5246", "113.92195167"}).out,
              result.out);
    // Without the option only the last line remains, so tracing does not alter the result.
    EXPECT_EQ(calc({"gps", "22.53458", "113.920587", "22.5246", "113.92195167"}).out,
              lines.back() + "\n");
}

TEST(Trace, ShowsDomainErrorsAndTheFaultAtTheirSteps) {
    const ProcessResult result = calc({"--trace", "triangle", "2.9", "3.3", "90"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "asin: DOMAIN error\nInvalid floating point operation.\n");
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 4],
              "# SolveTriangle\tangleA0\tdomain error\tasin: DOMAIN error");
    // A fault ends the case, so its line is the last one and no result line follows. It names the
    // step, the error class and the message, here without the full stop that standard error shows.
    EXPECT_EQ(lines.back(),
              "# SolveTriangle\tsum >= 179\tfault\tEInvalidOp\tInvalid floating point operation");

    const ProcessResult overflow = calc({"--trace", "gps", "1e-300", "0", "0", "1e10"});
    // The overflow shows up at q, a step of the bearing, so both operands had been converted and
    // the distance was not what failed.
    EXPECT_EQ(linesOf(overflow.out).back(),
              "# CalcBearing\tq\tfault\tEOverflow\tFloating point overflow");
    // The shell-style operand holds a real tab and one backslash. In the trace they appear as \x09
    // and as a doubled backslash, because a raw tab would add a column to the tab-separated line.
    const ProcessResult text = calc({"--trace", "gps", "22.5", "a\tb\\", "0", "0"});
    EXPECT_EQ(linesOf(text.out).back(),
              "# operand\tLON1\tfault\tEConvertError\t'a\\x09b\\\\' is not a valid floating "
              "point value");
}

// The constants do not depend on the operands, so they are written once for the whole batch, while
// the operand and calculation steps are repeated for the cases that have them.
TEST(Trace, InABatchGivesTheConstantsOnceAndEachCasesStepsBeforeItsLine) {
    const ProcessResult result =
        calc({"--trace", "triangle"}, "# a\tb\tA\n200 180 10\n\n200\t180\n2.9\t3.3\t90\n");
    EXPECT_EQ(result.exitCode, 1);
    std::vector<std::string> shown;  // the lines that are not the trace's
    int constants = 0;
    int operandTexts = 0;
    for (const std::string& line : linesOf(result.out)) {
        // The lines are sorted by their tags and not by the leading "# ", because the input's own
        // comment "# a\tb\tA" starts in the same way and must stay in `shown`. The tab after A
        // keeps the operand ANGLE from being counted.
        if (line.starts_with("# constant\t")) {
            ++constants;
        } else if (line.starts_with("# operand\tA\ttext")) {
            ++operandTexts;
        } else if (!line.starts_with("# operand\t") && !line.starts_with("# SolveTriangle\t")) {
            shown.push_back(line);
        }
    }
    EXPECT_EQ(constants, 3);
    EXPECT_EQ(operandTexts, 2);  // the line with two fields is no case
    // With the trace lines taken out, the output must equal that of the same batch without the
    // option, ERROR lines included.
    EXPECT_EQ(shown,
              linesOf(calc({"triangle"}, "# a\tb\tA\n200 180 10\n\n200\t180\n2.9\t3.3\t90\n").out));
    EXPECT_EQ(result.err,
              "line 4: expected 3 fields (A B ANGLE), found 2\n"
              "line 5: asin: DOMAIN error\n"
              "line 5: Invalid floating point operation.\n");
}

TEST(Json, WritesEachCaseAsOneObject) {
    const ProcessResult one =
        calc({"--json", "gps", "22.53458", "113.920587", "22.5246", "113.92195167"});
    EXPECT_EQ(one.exitCode, 0);
    // "results" holds the printed text and "result_values" the full double. The text has 15
    // significant digits without trailing zeros: 1119.795007089104 rounds to 1119.79500708910 and
    // is printed as 1119.7950070891. A call with operands on the command line has no "line"
    // member.
    EXPECT_EQ(one.out,
              "{\"tool\":\"gps\",\"operands\":{\"LAT1\":\"22.53458\",\"LON1\":\"113.920587\","
              "\"LAT2\":\"22.5246\",\"LON2\":\"113.92195167\"},\"operand_values\":{\"LAT1\":"
              "22.534579999999998,\"LON1\":113.920587,\"LAT2\":22.5246,\"LON2\":113.92195167},"
              "\"results\":{\"distance_m\":\"1119.7950070891\",\"bearing_deg\":"
              "\"172.801392194187\"},\"result_values\":{\"distance_m\":1119.795007089104,"
              "\"bearing_deg\":172.80139219418689},\"domain_errors\":[],\"error\":null}\n");

    const ProcessResult batch = calc({"--json", "gps"},
                                     "lat1,lon1,lat2,lon2\n# note\n\n6e17,0,0,0\n1,2,3\n"
                                     "0\t\"x\\\"\t0\t-0\n0 0 0 180\n");
    EXPECT_EQ(batch.exitCode, 1);
    const std::vector<std::string> lines = linesOf(batch.out);
    ASSERT_EQ(lines.size(), 4u);  // the header, the comment and the empty line give nothing
    EXPECT_TRUE(lines[0].starts_with(
        "{\"line\":4,\"tool\":\"gps\",\"operands\":{\"LAT1\":\"6e17\",\"LON1"));
    EXPECT_NE(lines[0].find("\"results\":{\"distance_m\":\"NAN\",\"bearing_deg\":"),
              std::string::npos);
    // JSON has no way to write a NaN as a number, so the value is null while the printed text in
    // "results" stays "NAN".
    EXPECT_NE(lines[0].find("\"result_values\":{\"distance_m\":null,"), std::string::npos);
    EXPECT_NE(lines[0].find("\"domain_errors\":[\"asin: DOMAIN error\"]"), std::string::npos);
    // With the wrong number of fields nothing can be assigned to operand names, so the operands
    // and results are null. The error class is null too, since no calculation or conversion raised
    // it; compare EConvertError on the next object.
    EXPECT_EQ(lines[1],
              "{\"line\":5,\"tool\":\"gps\",\"operands\":null,\"operand_values\":null,"
              "\"results\":null,\"result_values\":null,\"domain_errors\":[],\"error\":{\"class\":"
              "null,\"message\":\"expected 4 comma-separated fields (LAT1 LON1 LAT2 LON2), found "
              "3\"}}");
    // Quotes and backslashes escaped; a negative zero stays one.
    EXPECT_NE(lines[2].find("\"LON1\":\"\\\"x\\\\\\\"\""), std::string::npos) << lines[2];
    EXPECT_NE(
        lines[2].find("\"error\":{\"class\":\"EConvertError\",\"message\":\"'\\\"x\\\\\\\"' is "
                      "not a valid floating point value.\"}"),
        std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("\"operand_values\":{\"LAT1\":0,\"LON1\":0,\"LAT2\":0,\"LON2\":180}"),
              std::string::npos);
    EXPECT_EQ(calc({"--json", "gps", "0", "0", "-0", "-0"}).out.find("\"LAT2\":-0.0,\"LON2\":-0.0"),
              calc({"--json", "gps", "0", "0", "-0", "-0"}).out.find("\"LAT2\":-0.0"));
}

// Degrees, minutes and seconds must lead to the same results as decimal degrees, and a malformed
// coordinate must be told what is wrong with it.
TEST(DegreesMinutesSeconds, ReadsCoordinatesAndSaysWhatIsWrong) {
    struct Row {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;
    };
    // The first two rows write the points of the decimal tests in other forms: 22d32m4.488s is 22
    // + 32/60 + 4.488/3600 = 22.53458, and 113°55.3171002' is 113 + 55.3171002/60 = 113.92195167.
    // The hemisphere letter may stand before or after the number, and W makes a longitude negative
    // as a minus sign does.
    for (const Row& row : {
             Row{{"gps", "22d32m4.488sN", "113d55m14.1132sE", "22:31:28.56", "E113:55:19.026012"},
                 0,
                 "1119.7950070891\t172.801392194187\n",
                 ""},
             Row{{"gps", "22°32'4.488\"N", "113°55'14.1132\"E", "22°31'28.56\"N",
                  "113°55.3171002'E"},
                 0,
                 "1119.7950070891\t172.801392194187\n",
                 ""},
             Row{{"gps", "0:0:0", "0:0", "-1:0", "W1:0"},
                 0,
                 "157425.534423158\t224.998909922971\n",
                 ""},
             Row{{"gps", "22:60N", "0", "0", "0"}, 1, "", "'22:60N': minutes must be below 60.\n"},
             Row{{"gps", "0", "22:30N", "0", "0"},
                 1,
                 "",
                 "'22:30N': a longitude (LON1) takes E or W, not N.\n"},
             Row{{"gps", "-22:30S", "0", "0", "0"},
                 1,
                 "",
                 "'-22:30S': give a sign or a hemisphere letter, not both.\n"},
             Row{{"gps", "22.5°N", "0", "0", "0"},
                 1,
                 "",
                 "'22.5°N' is not a valid floating point value.\n"},
             // Only coordinates take these forms.
             Row{{"triangle", "200", "180", "10:30"},
                 1,
                 "",
                 "'10:30' is not a valid floating point value.\n"},
         }) {
        const ProcessResult result = calc(row.args);
        EXPECT_EQ(result.exitCode, row.exitCode) << row.args[1];
        EXPECT_EQ(result.out, row.out) << row.args[1];
        EXPECT_EQ(result.err, row.err) << row.args[1];
    }
    // A coordinate's double has no extended value before it in the trace.
    const std::vector<std::string> lines =
        linesOf(calc({"--trace", "gps", "22:30", "0", "0", "0"}).out);
    EXPECT_TRUE(contains(lines, "# operand\tLAT1\ttext\t22:30"));
    // The bits confirm the value: the exponent 403 in hexadecimal stands for 2^4, and the fraction
    // 68 for 104/256 = 0.40625, so 1.40625 × 16 = 22.5.
    EXPECT_TRUE(contains(lines, "# operand\tLAT1\tdouble\t22.5\t4036800000000000"));
    // In a batch, a line of coordinates is no header, and a tab-separated line keeps its tabs
    // under a decimal comma, quotes and all.
    EXPECT_EQ(calc({"gps"}, "22:30N,0:0,22:30N,1:0E\n").out, "102845.606474206,90\n");
    const std::vector<std::string> comma = commaLocale("LC_ALL");
    // Only this last check needs the locale, so it is skipped when the locale could not be made,
    // and the checks above still count.
    if (!comma.empty()) {
        EXPECT_EQ(
            calc({"gps"}, "22°32'4,488\"N\t113°55'14,1132\"E\t22°31'28,56\"N\t113°55,3171002'E\n",
                 comma)
                .out,
            "1119,7950070891\t172,801392194187\n");
    }
}

}  // namespace
}  // namespace varnosk
