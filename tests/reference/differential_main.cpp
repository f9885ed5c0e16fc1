// Compares the product's texts with the reference's over seeded cases, in two modes.
//
// (a) The reference uses correctly rounded functions. Every difference is counted, and each is
//     explained only if re-running that case with the C library's values fed into the
//     reference gives the product's texts, and every function value that changed was a
//     last-bit (adjacent extended number) difference.
// (b) The reference uses the C library's values throughout: then any difference is a fault in
//     the product's arithmetic, its entry or display, or the reference's.
//
// Usage: reference_differential [--cases N] [--seed S] [--show K]
// Exit status 1 when mode (b) differs or a mode (a) difference is unexplained.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "case_generator.h"
#include "product_runner.h"

namespace varnosk::reference {
namespace {

struct Options {
    std::uint64_t cases = 100000;
    std::uint64_t seed = 1;
    int show = 5;  // examples printed of each kind
};

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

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

std::string hexOf(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", value);
    return buffer;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--cases") == 0 && hasValue) {
            options.cases = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--show") == 0 && hasValue) {
            options.show = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--cases N] [--seed S] [--show K]\n", argv[0]);
            return false;
        }
    }
    return true;
}

int run(const Options& options) {
    CaseGenerator generator(options.seed);
    std::uint64_t differencesA = 0, explained = 0, unexplained = 0, differencesB = 0;
    std::uint64_t failures = 0, withReports = 0;
    std::map<std::string, std::uint64_t> differencesByFamily;
    std::map<std::string, std::uint64_t> failuresByMessage;
    std::map<std::string, std::uint64_t>
        casesByFunction;  // explained cases a function took part in

    for (std::uint64_t i = 0; i < options.cases; ++i) {
        const Case c = generator.make(i);
        const Outcome product = productOutcome(c);
        if (!product.failure.empty()) {
            ++failures;
            const bool conversion = product.failure.front() == '\'';
            ++failuresByMessage[conversion ? "'...' is not a valid floating point value"
                                           : product.failure];
        }
        withReports += product.reports.empty() ? 0 : 1;

        MathFunctions cLibrary(FunctionValues::cLibrary);
        const Outcome modeB = referenceOutcome(c, cLibrary);
        if (modeB != product) {
            if (static_cast<int>(differencesB) < options.show) {
                std::printf(
                    "MODE (B) DIFFERENCE case %" PRIu64 ", %s\n  product:   %s\n  reference: %s\n",
                    i, describe(c).c_str(), describe(product).c_str(), describe(modeB).c_str());
            }
            ++differencesB;
        }

        MathFunctions correctlyRounded(FunctionValues::correctlyRounded);
        const Outcome modeA = referenceOutcome(c, correctlyRounded);
        if (modeA == product) {
            continue;
        }
        ++differencesA;
        ++differencesByFamily[c.family];

        // The same case again on the C library's values, noting each call where they differ.
        MathFunctions traced(FunctionValues::cLibrary, true);
        const Outcome replay = referenceOutcome(c, traced);
        bool lastBitOnly = !traced.differingCalls().empty();
        for (const DifferingCall& call : traced.differingCalls()) {
            lastBitOnly = lastBitOnly && call.neighbours;
        }
        const bool isExplained = replay == product && lastBitOnly;
        const std::uint64_t shown = isExplained ? explained : unexplained;
        if (static_cast<int>(shown) < options.show) {
            std::printf("%s case %" PRIu64
                        ", %s\n  product:           %s\n  correctly rounded: %s\n",
                        isExplained ? "explained" : "UNEXPLAINED", i, describe(c).c_str(),
                        describe(product).c_str(), describe(modeA).c_str());
            for (const DifferingCall& call : traced.differingCalls()) {
                std::printf("    %s(%.17g): C library %s, correctly rounded %s%s\n",
                            call.function.c_str(), call.argument, hexOf(call.cLibrary).c_str(),
                            hexOf(call.correctlyRounded).c_str(),
                            call.neighbours ? " (last bit)" : " (MORE THAN THE LAST BIT)");
            }
        }
        if (isExplained) {
            ++explained;
            std::map<std::string, bool> seen;
            for (const DifferingCall& call : traced.differingCalls()) {
                if (!seen[call.function]) {
                    seen[call.function] = true;
                    ++casesByFunction[call.function];
                }
            }
        } else {
            ++unexplained;
        }
    }

    std::printf("seed %" PRIu64 ": %" PRIu64 " cases (%" PRIu64
                " ending in a failure message, %" PRIu64 " with domain-error reports)\n",
                options.seed, options.cases, failures, withReports);
    for (const auto& [message, count] : failuresByMessage) {
        std::printf("    %s: %" PRIu64 "\n", message.c_str(), count);
    }
    std::printf("mode (a), correctly rounded functions: %" PRIu64 " differences, %" PRIu64
                " explained by a last-bit difference of the C library, %" PRIu64 " unexplained\n",
                differencesA, explained, unexplained);
    for (const auto& [function, count] : casesByFunction) {
        std::printf("    %s differed in the last bit in %" PRIu64 " of the explained cases\n",
                    function.c_str(), count);
    }
    for (const auto& [family, count] : differencesByFamily) {
        std::printf("    %s: %" PRIu64 " differences\n", family.c_str(), count);
    }
    std::printf("mode (b), the C library's values: %" PRIu64 " differences\n", differencesB);
    return differencesB == 0 && unexplained == 0 ? 0 : 1;
}

}  // namespace
}  // namespace varnosk::reference

int main(int argc, char** argv) {
    varnosk::reference::Options options;
    if (!varnosk::reference::parse(argc, argv, options)) {
        return 2;
    }
    return varnosk::reference::run(options);
}
