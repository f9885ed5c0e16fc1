// Compares the product's texts with the reference's over seeded cases. The reference computes
// every step on MPFR with the functions correctly rounded, which is what the product promises
// as well: any difference is a fault in the product's arithmetic, its functions, its entry or
// display, or in the reference.
//
// Usage: reference_differential [--cases N] [--seed S] [--show K]
// Exit status 1 when any case differs.

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>

#include "case_generator.h"
#include "product_runner.h"
#include "run_options.h"

namespace varnosk::reference {
namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The quotes make blanks and empty fields visible, so that a printed case can be entered again
// exactly.
std::string describe(const Case& c) {
    std::string text = std::string(c.family) + ", separator '" + c.decimalSeparator + "': ";
    if (c.isGps) {
        text += "gps " + quoted(c.gps.startLatitude) + " " + quoted(c.gps.startLongitude) + " " +
                quoted(c.gps.endLatitude) + " " + quoted(c.gps.endLongitude);
    } else {
        text += "triangle " + quoted(c.triangle.a) + " " + quoted(c.triangle.b) + " " +
                quoted(c.triangle.angleA);
    }
    return text;
}

// Reports come first, since they can accompany either ending. A failure hides any results.
std::string describe(const Outcome& outcome) {
    std::string text;
    for (const std::string& report : outcome.reports) {
        text += "[" + report + "] ";
    }
    if (!outcome.failure.empty()) {
        return text + "failure " + quoted(outcome.failure);
    }
    for (const std::string& result : outcome.results) {
        text += quoted(result) + " ";
    }
    return text;
}

Outcome referenceOutcome(const Case& c, MathFunctions& functions) {
    return c.isGps ? gpsOutcome(c.gps, c.decimalSeparator, functions)
                   : triangleOutcome(c.triangle, c.decimalSeparator, functions);
}

Outcome productOutcome(const Case& c) {
    return c.isGps ? productGpsOutcome(c.gps, c.decimalSeparator)
                   : productTriangleOutcome(c.triangle, c.decimalSeparator);
}

// Runs the cases in order on one generator, so a printed case number can be reproduced only with
// the same seed and by generating all cases before it.
int run(const RunOptions& options) {
    CaseGenerator generator(options.seed);
    std::uint64_t differences = 0, failures = 0, withReports = 0;
    std::map<std::string, std::uint64_t> differencesByFamily;
    std::map<std::string, std::uint64_t> failuresByMessage;

    for (std::uint64_t i = 0; i < options.cases; ++i) {
        const Case c = generator.make(i);
        const Outcome product = productOutcome(c);
        if (!product.failure.empty()) {
            ++failures;
            // Conversion messages begin with the quoted input. Counted as they are, nearly every
            // bad text would get its own line in the summary, so they share one key. front()
            // relies on the check for an empty message above.
            const bool conversion = product.failure.front() == '\'';
            ++failuresByMessage[conversion ? "'...' is not a valid floating point value"
                                           : product.failure];
        }
        // Counts the cases with at least one report, not the reports themselves.
        withReports += product.reports.empty() ? 0 : 1;

        // A new object for each case, because domain errors are appended to the list it holds and
        // would otherwise carry over into the next comparison.
        MathFunctions functions;
        const Outcome reference = referenceOutcome(c, functions);
        if (reference == product) {
            continue;
        }
        // Limits only the printing; differences beyond the limit are still counted in the totals
        // and by family.
        if (static_cast<int>(differences) < options.show) {
            std::printf("DIFFERENCE case %" PRIu64 ", %s\n  product:   %s\n  reference: %s\n", i,
                        describe(c).c_str(), describe(product).c_str(),
                        describe(reference).c_str());
        }
        ++differences;
        ++differencesByFamily[c.family];
    }

    std::printf("seed %" PRIu64 ": %" PRIu64 " cases (%" PRIu64
                " ending in a failure message, %" PRIu64 " with domain-error reports)\n",
                options.seed, options.cases, failures, withReports);
    for (const auto& [message, count] : failuresByMessage) {
        std::printf("    %s: %" PRIu64 "\n", message.c_str(), count);
    }
    std::printf("correctly rounded functions: %" PRIu64 " differences\n", differences);
    for (const auto& [family, count] : differencesByFamily) {
        std::printf("    %s: %" PRIu64 " differences\n", family.c_str(), count);
    }
    // A run without any case also ends with 0.
    return differences == 0 ? 0 : 1;
}

}  // namespace
}  // namespace varnosk::reference

int main(int argc, char** argv) {
    // Sets this program's own default for the number of cases; the other options keep the defaults
    // of RunOptions, and the command line can override them.
    varnosk::reference::RunOptions options{.cases = 100000};
    if (!varnosk::reference::parseRunOptions(argc, argv, options)) {
        // Distinct from 1, so a caller can tell unusable options from a difference found.
        return 2;
    }
    return varnosk::reference::run(options);
}
