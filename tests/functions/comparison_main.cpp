// Compares each of the product's sine, cosine, arctangent and arcsine with GNU MPFR's correctly
// rounded value on seeded random arguments, bit for bit, family by family, and counts how often
// the fast path left the result to the accurate path.
//
// Usage: function_comparison [--count N] [--seed S] [--function sin|cos|atan|asin]... [--show K]
// N arguments per function (default 1,000,000), taken from its families in turn. Exit status 1
// when any value differs.

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "argument_families.h"
#include "numeric/floating_point_environment.h"
#include "reference_values.h"

namespace varnosk::functions_test {
namespace {

struct Options {
    std::uint64_t count = 1000000;
    std::uint64_t seed = 1;
    std::vector<Function> functions;
    // Limits the printed differences per function, not per run, because compare starts its total
    // afresh on each call. Differences past the limit are still counted.
    int show = 10;
};

// Fills options from the command line on top of their defaults. A repeated number option keeps its
// last value, while each --function adds to the list. An unknown option, or one whose value is
// missing, falls through to the usage message and returns false.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        Function function{};
        if (std::strcmp(argv[i], "--count") == 0 && hasValue) {
            options.count = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--show") == 0 && hasValue) {
            options.show = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--function") == 0 && hasValue &&
                   functionNamed(argv[i + 1], function)) {
            // The condition has already looked up argv[i + 1] without consuming it, so an
            // unrecognised name reaches the usage branch; the index moves past the name only here.
            options.functions.push_back(function);
            ++i;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--count N] [--seed S] [--function sin|cos|atan|asin]... "
                         "[--show K]\n",
                         argv[0]);
            return false;
        }
    }
    if (options.functions.empty()) {
        options.functions.assign(std::begin(allFunctions), std::end(allFunctions));
    }
    return true;
}

bool sameValue(long double x, long double y) {
    // == alone would accept +0 for -0, so the signs are compared too. A NaN equals nothing, itself
    // included, and therefore counts as a difference.
    return x == y && std::signbit(x) == std::signbit(y);
}

// Tallies for one family or for a whole function; compare updates both on every argument, so the
// family rows add up to the total.
struct Counts {
    std::uint64_t arguments = 0;
    std::uint64_t differences = 0;
    std::uint64_t accuratePath = 0;
};

// Returns the number of differences.
std::uint64_t compare(Function function, const Options& options) {
    const std::vector<Family>& families = familiesOf(function);
    // One seed per function, so that each can be rerun alone.
    ArgumentSource source(options.seed * 4 + static_cast<std::uint64_t>(function));
    std::vector<Counts> counts(families.size());
    Counts total;
    for (std::uint64_t i = 0; i < options.count; ++i) {
        // Families take turns, so their shares differ by at most one: a million arguments over
        // eight families give 125,000 each, over six 166,667 for the first four and 166,666 for
        // the others.
        const std::size_t familyIndex = i % families.size();
        const double x = families[familyIndex].draw(source);
        const long double expected = correctlyRounded(function, x);
        const long double actual = productValue(function, x);
        // The fast approximation is evaluated again just to learn whether its rounding test was
        // certain. This feeds the accurate-path count alone; the value checked against MPFR is the
        // one productValue returned.
        const bool fastCertain = math::roundApproximation(fastApproximation(function, x)).certain;
        Counts& c = counts[familyIndex];
        ++c.arguments;
        c.accuratePath += fastCertain ? 0 : 1;
        if (!sameValue(expected, actual)) {
            if (static_cast<int>(total.differences) < options.show) {
                // %a and %La print hexadecimal floating point, which shows every bit, so the
                // argument can be reproduced exactly and a last-bit difference is visible.
                std::printf("DIFFERENCE %s(%a): product %La, correctly rounded %La (%s)\n",
                            nameOf(function), x, actual, expected, families[familyIndex].name);
            }
            ++c.differences;
            ++total.differences;
        }
        ++total.arguments;
        total.accuratePath += fastCertain ? 0 : 1;
    }
    std::printf("%s: %" PRIu64 " arguments, %" PRIu64 " differences, accurate path for %" PRIu64
                " (%.2g of them)\n",
                nameOf(function), total.arguments, total.differences, total.accuratePath,
                static_cast<double>(total.accuratePath) / static_cast<double>(total.arguments));
    for (std::size_t f = 0; f < families.size(); ++f) {
        std::printf("    %-42s %10" PRIu64 " arguments, %" PRIu64
                    " differences, accurate path %" PRIu64 "\n",
                    families[f].name, counts[f].arguments, counts[f].differences,
                    counts[f].accuratePath);
    }
    return total.differences;
}

}  // namespace
}  // namespace varnosk::functions_test

int main(int argc, char** argv) {
    // Has to come before any function is evaluated, since the results compared bit for bit depend
    // on the floating-point environment.
    varnosk::useProgramFloatingPointEnvironment();
    varnosk::functions_test::Options options;
    if (!varnosk::functions_test::parse(argc, argv, options)) {
        // Status 2 keeps a bad command line apart from status 1, which means that values differed.
        return 2;
    }
    std::printf("seed %" PRIu64 ", %" PRIu64 " arguments per function\n", options.seed,
                options.count);
    std::uint64_t differences = 0;
    for (const auto function : options.functions) {
        differences += varnosk::functions_test::compare(function, options);
    }
    std::printf("%s\n", differences == 0 ? "no differences" : "DIFFERENCES FOUND");
    return differences == 0 ? 0 : 1;
}
