// Every line that varnosk-calc --trace writes for the reference comparison's seeded cases, held
// against the reference's own account of the same step: the same steps in the same order, each
// value the same bits, its digits those that glibc's printf gives for the reference's value
// ("%.17g" for a double, "%.21Lg" for an extended one), and the same domain errors and failure
// at the same steps. The result texts with and without the trace are the same, and the
// reference's. The constants are checked once.
//
// Usage: reference_trace [--cases N] [--seed S] [--show K]   (N cases of each tool)
// Exit status 1 when any case differs.

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "case_generator.h"
#include "numeric/exceptions.h"
#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"
#include "reference_steps.h"
#include "reference_tools.h"
#include "run_options.h"
#include "support/host_long_double.h"
#include "support/text_lines.h"
#include "tools/tool_command.h"
#include "trace_lines.h"

namespace varnosk::reference {
namespace {

// One trace line taken apart at its tabs, the "# " before the section dropped.
std::vector<std::string> fieldsOf(const std::string& line) {
    // The line must hold at least its two leading characters, since substr throws when the start
    // lies past the end.
    std::vector<std::string> fields;
    fields.reserve(5);
    std::size_t start = 2;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // At the last field find gives npos, and npos - start is still at least the length left,
        // so substr takes the rest of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

using varnosk::testing::linesOf;

// The attribute lets the compiler check the arguments against the format, which a variadic
// function otherwise can't do.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char* format, ...) {
    // Enough for every format used here: "%.17g" needs at most 24 characters and "%.21Lg" about
    // 29, and vsnprintf would cut a longer text rather than overrun.
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// The bits as 16 upper-case hexadecimal digits, copied with memcpy because reading a double
// through an integer pointer is undefined; 1.0 gives 3FF0000000000000. Comparing bits also tells
// -0 from 0, which == does not.
std::string doubleBitsText(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return printed("%016" PRIX64, bits);
}

// Sign and exponent as four digits, a space, then the 64-bit significand with its explicit leading
// bit: 1.0 gives "3FFF 8000000000000000".
std::string extendedBitsText(long double value) {
    const ExtendedBits bits = testing::bitsOfLongDouble(value);
    return printed("%04X %016" PRIX64, bits.signAndExponent, bits.significand);
}

// The class that the product throws for each message the reference fails with.
std::string classOfMessage(const std::string& message) {
    if (message == invalidOperationMessage) {
        return "EInvalidOp";
    }
    if (message == zeroDivideMessage) {
        return "EZeroDivide";
    }
    if (message == overflowMessage) {
        return "EOverflow";
    }
    // Every message other than the three fixed ones counts as a failed conversion, so a new kind
    // of failure needs its own test above.
    return "EConvertError";
}

// The line the product should have written for the reference's step; the digits from glibc.
// A NaN is matched by being a NaN: the reference's carries no sign.
std::vector<std::string> expectedFields(const ReferenceStep& step, const std::string& actualBits) {
    // Returned only if no case matches; each case builds its own complete list.
    std::vector<std::string> fields{step.section, step.name};
    switch (step.kind) {
        case ReferenceStep::Kind::text: {
            std::string printable;
            // The reference's text goes through the product's own escaping, so this comparison
            // covers the text itself and not the way it is escaped.
            cli::appendPrintable(printable, step.text);
            return {step.section, step.name, "text", printable};
        }
        case ReferenceStep::Kind::doubleValue: {
            const double value = step.value.toDouble();
            if (std::isnan(value)) {
                // The first hexadecimal digit holds the sign bit, so '8' and above means negative,
                // and 'A' to 'F' sort after the digits: FFF8... expects "-nan", 7FF8... expects
                // "nan". The actual bits are passed through, so a product value that is no NaN
                // still fails on its printed text.
                const bool negative = actualBits.front() >= '8';
                return {step.section, step.name, "double", negative ? "-nan" : "nan", actualBits};
            }
            return {step.section, step.name, "double", printed("%.17g", value),
                    doubleBitsText(value)};
        }
        case ReferenceStep::Kind::extendedValue: {
            const long double value = step.value.toLongDouble();
            if (std::isnan(value)) {
                // The sign is the top bit of the leading sign-and-exponent word, so the same test
                // serves: FFFF is negative, 7FFF is not.
                const bool negative = actualBits.front() >= '8';
                return {step.section, step.name, "extended", negative ? "-nan" : "nan", actualBits};
            }
            return {step.section, step.name, "extended", printed("%.21Lg", value),
                    extendedBitsText(value)};
        }
        case ReferenceStep::Kind::condition:
            return {step.section, step.name, "condition", step.holds ? "true" : "false"};
        case ReferenceStep::Kind::domainError:
            return {step.section, step.name, "domain error", step.text};
        case ReferenceStep::Kind::fault:
            return {step.section, step.name, "fault", classOfMessage(step.text), step.text};
    }
    return fields;
}

std::string joined(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& field : fields) {
        text += (text.empty() ? "" : " | ") + field;
    }
    return text;
}

// What one case gave in its two runs; the trace lines and the failure come from the traced run,
// and the failure stays empty when that run returned.
struct Product {
    std::vector<std::string> traceLines;
    std::vector<std::string> results;  // traced
    std::vector<std::string> untracedResults;
    std::string failure;
};

// Runs the case through the tool's command twice, first with a trace and then without, and turns
// the trace into text lines as the comparison needs them. The texts are views into the case, which
// has to outlive the call.
Product runProduct(const Case& c) {
    std::vector<std::string_view> texts;
    if (c.isGps) {
        texts = {c.gps.startLatitude, c.gps.startLongitude, c.gps.endLatitude, c.gps.endLongitude};
    } else {
        texts = {c.triangle.a, c.triangle.b, c.triangle.angleA};
    }
    const ToolCommand& command = c.isGps ? gpsCommand() : triangleCommand();
    // Stays in place for both runs; domain errors are compared by their lines in the trace, so the
    // handler has nothing to do.
    const ScopedDomainErrorHook quiet([](const std::string&) {});
    Product product;
    // Declared outside the try block so that the steps recorded before a failure are still there
    // to compare.
    StepTrace trace;
    try {
        const ResultTexts results =
            runToolCommand(command, texts, OperandReading{c.decimalSeparator}, trace);
        for (std::size_t k = 0; k < results.size(); ++k) {
            product.results.emplace_back(results[k]);
        }
    } catch (const Exception& failure) {
        product.failure = failure.message();
    }
    // A failure here leaves the untraced results empty. They then match the traced ones only if
    // that run failed too, so a failure in just one of the two runs shows up as a difference.
    try {
        const ResultTexts results = runToolCommand(command, texts, c.decimalSeparator);
        for (std::size_t k = 0; k < results.size(); ++k) {
            product.untracedResults.emplace_back(results[k]);
        }
    } catch (const Exception&) {
    }
    std::string lines;
    cli::appendTraceLines(lines, trace);
    product.traceLines = linesOf(lines);
    return product;
}

// The differences of one case, described; empty when it agrees.
std::string compare(const Case& c) {
    const Product product = runProduct(c);
    MathFunctions functions;
    ReferenceSteps steps;
    const Outcome reference =
        c.isGps ? gpsOutcome(c.gps, c.decimalSeparator, functions, steps)
                : triangleOutcome(c.triangle, c.decimalSeparator, functions, steps);
    std::string problems;
    if (product.results != product.untracedResults) {
        problems += "  the results differ with and without the trace\n";
    }
    // The reference's domain-error reports are not looked at here, because they are compared among
    // the steps, where their position counts as well.
    if (product.results != reference.results || product.failure != reference.failure) {
        problems += "  the outcome differs from the reference's\n";
    }
    const std::vector<ReferenceStep>& expected = steps.steps();
    // The longer of the two lists sets the count, so a step absent on either side is found: with
    // five expected steps and four trace lines, step 5 compares "<missing>" with the reference's
    // fields.
    const std::size_t count = std::max(expected.size(), product.traceLines.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::vector<std::string> actual = k < product.traceLines.size()
                                                    ? fieldsOf(product.traceLines[k])
                                                    : std::vector<std::string>{"<missing>"};
        // The last field of a value line is its bits, which expectedFields uses only when the
        // reference's value is a NaN.
        const std::vector<std::string> wanted = k < expected.size()
                                                    ? expectedFields(expected[k], actual.back())
                                                    : std::vector<std::string>{"<none>"};
        if (actual != wanted) {
            problems += "  step " + std::to_string(k + 1) + ": product   " + joined(actual) +
                        "\n          reference " + joined(wanted) + "\n";
            break;  // the steps after it follow from it
        }
    }
    return problems;
}

// Quotes around the fields make empty texts and blanks at the ends visible in the report.
std::string describe(const Case& c) {
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    std::string text = std::string(c.family) + ", separator '" + c.decimalSeparator + "': ";
    if (c.isGps) {
        return text + "gps " + quoted(c.gps.startLatitude) + " " + quoted(c.gps.startLongitude) +
               " " + quoted(c.gps.endLatitude) + " " + quoted(c.gps.endLongitude);
    }
    return text + "triangle " + quoted(c.triangle.a) + " " + quoted(c.triangle.b) + " " +
           quoted(c.triangle.angleA);
}

// The constants of each tool's trace against the reference's, derived there from their
// definitions.
int compareConstants() {
    // Each expected value is held as bit text in the width of its type, so a constant recorded as
    // a double can't match one expected as extended.
    const Constants& reference = constants();
    const struct {
        const char* name;
        std::string bits;
    } expected[] = {
        {"earthRadius", doubleBitsText(6378137.0)},
        {"piOfDistance", doubleBitsText(reference.piOfDistance.toDouble())},
        {"piOfConversion", doubleBitsText(reference.piOfConversion.toDouble())},
        {"oneOver180", extendedBitsText(reference.oneOver180.toLongDouble())},
        {"oneOverPiOfDistance", extendedBitsText(reference.oneOverPiOfDistance.toLongDouble())},
        {"oneOverPiOfConversion", extendedBitsText(reference.oneOverPiOfConversion.toLongDouble())},
    };
    int differences = 0;
    // Each tool records its own constants, so one that several tools share is checked once for
    // each of them.
    for (const ToolCommand& command : toolCommands()) {
        StepTrace trace;
        command.recordConstants(trace);
        std::string lines;
        cli::appendTraceLines(lines, trace);
        for (const std::string& line : linesOf(lines)) {
            const std::vector<std::string> fields = fieldsOf(line);
            bool known = false;
            for (const auto& constant : expected) {
                if (fields[1] == constant.name) {
                    known = true;
                    if (fields[0] != "constant" || fields.back() != constant.bits) {
                        std::printf("CONSTANT %s: %s, expected %s\n", constant.name, line.c_str(),
                                    constant.bits.c_str());
                        ++differences;
                    }
                }
            }
            // A constant that the table above does not list counts as a difference, so adding one
            // to a tool means adding it here too.
            if (!known) {
                std::printf("CONSTANT unknown: %s\n", line.c_str());
                ++differences;
            }
        }
    }
    return differences;
}

// Differences in the constants and in the cases share one count, which sets the exit status and
// also limits how many cases are printed.
int run(const RunOptions& options) {
    int differences = compareConstants();
    CaseGenerator generator(options.seed);
    std::uint64_t done[2] = {0, 0};  // gps, triangle
    // Runs until both tools have had their number of cases, so i can go well past twice that
    // number, and the generator has to keep yielding both kinds for the loop to end. With --cases
    // 0 only the constants are checked.
    for (std::uint64_t i = 0; done[0] < options.cases || done[1] < options.cases; ++i) {
        const Case c = generator.make(i);
        std::uint64_t& count = done[c.isGps ? 0 : 1];
        // This tool already has its share; the case is dropped while the other tool catches up.
        if (count >= options.cases) {
            continue;
        }
        ++count;
        const std::string problems = compare(c);
        if (!problems.empty()) {
            // With --show 5 and two differing constants, three differing cases are printed; later
            // ones are only counted.
            if (differences < options.show) {
                std::printf("DIFFERENCE case %" PRIu64 ", %s\n%s", i, describe(c).c_str(),
                            problems.c_str());
            }
            ++differences;
        }
    }
    std::printf("seed %" PRIu64 ": %" PRIu64 " GPS and %" PRIu64
                " triangle cases traced, %d differing from the reference\n",
                options.seed, done[0], done[1], differences);
    return differences == 0 ? 0 : 1;
}

}  // namespace
}  // namespace varnosk::reference

int main(int argc, char** argv) {
    // Comes before any computation, since rounding and precision settings decide the very bits
    // that are compared.
    varnosk::useProgramFloatingPointEnvironment();
    varnosk::reference::RunOptions options{.cases = 10000};
    if (!varnosk::reference::parseRunOptions(argc, argv, options)) {
        // Status 2 keeps a wrong command line apart from status 1, which means that differences
        // were found.
        return 2;
    }
    return varnosk::reference::run(options);
}
