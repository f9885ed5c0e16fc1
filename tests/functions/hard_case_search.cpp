// Searches for the double arguments whose sine, cosine, arctangent or arcsine lies closest to a
// midpoint between two long doubles: the arguments that need the accurate path, and that would
// expose a fault in it or in the rounding test. Writes the closest ones as a C++ table
// (tests/functions/hard_cases.h), each with its correctly rounded value from MPFR.
//
// Usage: hard_case_search [--seed S] [--blocks B] [--block-log2 L] [--keep K] > hard_cases.h
//
// Method (Lefèvre's tabulated differences): over a block of 2^L consecutive doubles x0 + i u
// of one binade, F(i) = f(x0 + i u) / ulp(f), in units of the last place of the result, is a
// cubic in i to within 2^-36 (the block shrinks until the fourth difference says so). Its
// fractional part is stepped through with forward differences in 128-bit fixed point, three
// integer additions per argument, and every i whose fraction lies within 2^-24 of one half is
// checked again with MPFR. B blocks per function start at random places of the regions below;
// a block that needs splitting below 1024 arguments (the arcsine within about 2^-20 of 1) is
// left out.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numeric/floating_point_environment.h"
#include "numeric/wide_integer.h"
#include "reference_values.h"

namespace varnosk::functions_test {
namespace {

using Fixed = Wide;  // a fraction of a unit: value / 2^128, modulo 1

struct Options {
    std::uint64_t seed = 1;
    int blocks = 64;
    int blockLog2 = 24;
    int keep = 24;
};

// Where a search block may start: |x| in [2^low, 2^(high+1)), within the function's domain.
struct Region {
    int low;
    int high;
};

std::vector<Region> regionsOf(Function function) {
    switch (function) {
        case Function::sine:
        case Function::cosine:
            return {{-40, -20}, {-20, 0}, {0, 10}, {10, 52}};
        case Function::arctangent:
            return {{-40, -20}, {-20, 0}, {0, 10}, {10, 40}};
        case Function::arcsine:
            return {{-40, -20}, {-20, -2}, {-1, -1}};
    }
    return {};
}

struct Candidate {
    double x;
    double distance;  // to the nearest midpoint, in units in the last place of f(x)
};

class Evaluator {
  public:
    explicit Evaluator(Function function) : function_(function) {
        mpfr_inits2(400, argument_, value_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Evaluator() { mpfr_clears(argument_, value_, static_cast<mpfr_ptr>(nullptr)); }
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    // f(x0 + i u) at 400 bits into `out`.
    void at(double x0, double u, long i, mpfr_ptr out) {
        mpfr_set_d(argument_, x0, MPFR_RNDN);
        mpfr_t step;
        mpfr_init2(step, 128);
        mpfr_set_d(step, u, MPFR_RNDN);
        mpfr_mul_si(step, step, i, MPFR_RNDN);
        mpfr_add(argument_, argument_, step, MPFR_RNDN);  // exact at 400 bits
        mpfr_clear(step);
        switch (function_) {
            case Function::sine:
                mpfr_sin(out, argument_, MPFR_RNDN);
                break;
            case Function::cosine:
                mpfr_cos(out, argument_, MPFR_RNDN);
                break;
            case Function::arctangent:
                mpfr_atan(out, argument_, MPFR_RNDN);
                break;
            case Function::arcsine:
                mpfr_asin(out, argument_, MPFR_RNDN);
                break;
        }
    }

  private:
    Function function_;
    mpfr_t argument_, value_;
};

// The fraction of a real number, modulo 1, as a 128-bit fixed-point number.
Fixed fractionOf(mpfr_srcptr x) {
    mpfr_t scaled;
    mpfr_init2(scaled, 400);
    mpfr_frac(scaled, x, MPFR_RNDN);
    if (mpfr_sgn(scaled) < 0) {
        mpfr_add_ui(scaled, scaled, 1, MPFR_RNDN);
    }
    mpfr_mul_2ui(scaled, scaled, 64, MPFR_RNDN);
    mpfr_t part;
    mpfr_init2(part, 400);
    mpfr_floor(part, scaled);
    const Fixed high = mpfr_get_uj(part, MPFR_RNDN);
    mpfr_sub(scaled, scaled, part, MPFR_RNDN);
    mpfr_mul_2ui(scaled, scaled, 64, MPFR_RNDN);
    mpfr_round(scaled, scaled);
    const Fixed low = mpfr_get_uj(scaled, MPFR_RNDN);  // may be 2^64: carries into high
    mpfr_clears(scaled, part, static_cast<mpfr_ptr>(nullptr));
    return (high << 64) + low;
}

// Searches the block of `count` doubles from x0 (all in x0's binade, step u); appends the
// arguments within 2^-24 units of a midpoint, measured again with MPFR. A block where the
// function is nearly constant at that scale (thousands of hits) says nothing and is dropped.
void searchBlock(Function function, Evaluator& evaluator, double x0, double u, long count,
                 std::vector<Candidate>& found) {
    mpfr_t values[5], scale;
    for (mpfr_t& v : values) {
        mpfr_init2(v, 400);
    }
    mpfr_init2(scale, 400);
    evaluator.at(x0, u, 0, values[0]);
    evaluator.at(x0, u, count - 1, values[1]);
    // One binade of results throughout, or the unit in the last place changes inside.
    const bool oneBinade = mpfr_sgn(values[0]) == mpfr_sgn(values[1]) &&
                           mpfr_get_exp(values[0]) == mpfr_get_exp(values[1]) &&
                           !mpfr_zero_p(values[0]);
    if (!oneBinade) {
        for (mpfr_t& v : values) {
            mpfr_clear(v);
        }
        mpfr_clear(scale);
        return;
    }
    const mpfr_exp_t exponent = mpfr_get_exp(values[0]);  // |f| in [2^(e-1), 2^e)
    for (long i = 0; i < 5; ++i) {
        evaluator.at(x0, u, i, values[i]);
        mpfr_abs(values[i], values[i], MPFR_RNDN);
        mpfr_mul_2si(values[i], values[i], 64 - exponent, MPFR_RNDN);  // units in the last place
    }
    // Forward differences D0..D4 of F at 0..4.
    for (int order = 1; order < 5; ++order) {
        for (int i = 4; i >= order; --i) {
            mpfr_sub(values[i], values[i], values[i - 1], MPFR_RNDN);
        }
    }
    // The cubic leaves out D4 C(i, 4) <= |D4| count^4 / 24: keep that below 2^-36.
    mpfr_abs(scale, values[4], MPFR_RNDN);
    const double fourth = mpfr_get_d(scale, MPFR_RNDU);
    const double reach = std::pow(static_cast<double>(count), 4) / 24 * fourth;
    if (reach > 0x1p-36) {
        for (mpfr_t& v : values) {
            mpfr_clear(v);
        }
        mpfr_clear(scale);
        // Where the derivatives grow that fast (the arcsine next to 1) the method costs more
        // than checking each argument; the random comparison covers those arguments instead.
        if (count < 1024) {
            return;
        }
        const long half = count / 2;
        searchBlock(function, evaluator, x0, u, half, found);
        searchBlock(function, evaluator, x0 + static_cast<double>(half) * u, u, count - half,
                    found);
        return;
    }
    Fixed y = fractionOf(values[0]);
    Fixed d1 = fractionOf(values[1]);
    Fixed d2 = fractionOf(values[2]);
    const Fixed d3 = fractionOf(values[3]);
    for (mpfr_t& v : values) {
        mpfr_clear(v);
    }
    mpfr_clear(scale);
    // y within 2^-24 of one half: (y - 1/2 + 2^-24) mod 1 below 2^-23.
    const Fixed offset = (Fixed{1} << 104) - (Fixed{1} << 127);
    const Fixed width = Fixed{1} << 105;
    std::vector<long> hits;
    constexpr std::size_t hitLimit = 4096;
    for (long i = 0; i < count; ++i) {
        if (y + offset < width && hits.size() < hitLimit) {
            hits.push_back(i);
        }
        y += d1;
        d1 += d2;
        d2 += d3;
    }
    if (hits.size() == hitLimit) {
        return;
    }
    for (const long i : hits) {
        const double x = x0 + static_cast<double>(i) * u;
        found.push_back({x, distanceToMidpoint(function, x)});
    }
}

double randomStart(std::mt19937_64& random, const Region& region, Function function, long count,
                   double& u) {
    const int exponent =
        region.low +
        static_cast<int>(random() % static_cast<std::uint64_t>(region.high - region.low + 1));
    u = std::ldexp(1.0, exponent - 52);
    // A fraction that leaves room for the block inside the binade.
    const std::uint64_t room = (std::uint64_t{1} << 52) - static_cast<std::uint64_t>(count);
    const std::uint64_t fraction = random() % room;
    double x0 = std::ldexp(1.0, exponent) + static_cast<double>(fraction) * u;
    if (function == Function::arcsine && x0 + static_cast<double>(count) * u > 1) {
        x0 = 1 - static_cast<double>(count + 1) * u;
    }
    if ((function == Function::sine || function == Function::cosine) && exponent >= 53) {
        x0 = 0x1p52;
    }
    return x0;
}

void search(Function function, const Options& options, std::vector<Candidate>& kept) {
    Evaluator evaluator(function);
    std::mt19937_64 random(options.seed * 4 + static_cast<std::uint64_t>(function));
    const std::vector<Region> regions = regionsOf(function);
    const long count = 1L << options.blockLog2;
    std::vector<Candidate> found;
    for (int b = 0; b < options.blocks; ++b) {
        const Region& region = regions[static_cast<std::size_t>(b) % regions.size()];
        double u = 0;
        const double x0 = randomStart(random, region, function, count, u);
        searchBlock(function, evaluator, x0, u, count, found);
        // Keep the closest, ordered.
        std::sort(found.begin(), found.end(),
                  [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        if (found.size() > static_cast<std::size_t>(options.keep)) {
            found.resize(static_cast<std::size_t>(options.keep));
        }
    }
    kept = found;
    std::fprintf(stderr, "%s: %d blocks of up to 2^%d arguments, closest at 2^%.1f ulp\n",
                 nameOf(function), options.blocks, options.blockLog2,
                 found.empty() ? 0.0 : std::log2(found.front().distance));
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) {
            options.seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "--blocks") == 0) {
            options.blocks = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--block-log2") == 0) {
            options.blockLog2 = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            options.keep = std::atoi(argv[i + 1]);
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.blocks > 0 && options.blockLog2 > 4 && options.blockLog2 < 40 &&
           options.keep > 0;
}

}  // namespace
}  // namespace varnosk::functions_test

int main(int argc, char** argv) {
    using namespace varnosk::functions_test;
    varnosk::useProgramFloatingPointEnvironment();
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seed S] [--blocks B] [--block-log2 L] [--keep K]\n",
                     argv[0]);
        return 2;
    }
    std::printf(
        "#pragma once\n"
        "// Arguments whose value lies closest to a midpoint between two long doubles, found by\n"
        "// tests/functions/hard_case_search.cpp (--seed %" PRIu64
        " --blocks %d --block-log2 %d --keep %d),\n"
        "// with the correctly rounded value from MPFR and the distance to the midpoint in units\n"
        "// in the last place. Regenerate with that command; do not edit.\n"
        "// clang-format off\n\n"
        "namespace varnosk::functions_test {\n\n"
        "struct HardCase {\n"
        "    const char* function;\n"
        "    double argument;\n"
        "    long double correctlyRounded;\n"
        "    double distanceToMidpoint;\n"
        "};\n\n"
        "inline constexpr HardCase hardCases[] = {\n",
        options.seed, options.blocks, options.blockLog2, options.keep);
    for (const Function function : allFunctions) {
        std::vector<Candidate> kept;
        search(function, options, kept);
        for (const Candidate& c : kept) {
            std::printf("    {\"%s\", %a, %LaL, %a},\n", nameOf(function), c.x,
                        correctlyRounded(function, c.x), c.distance);
        }
    }
    std::printf("};\n\n}  // namespace varnosk::functions_test\n");
    return 0;
}
