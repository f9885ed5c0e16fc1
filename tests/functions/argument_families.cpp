#include "argument_families.h"

#include <mpfr.h>

#include <bit>
#include <cmath>

namespace varnosk::functions_test {

namespace {

constexpr double halfPi = 1.5707963267948966;  // the double nearest pi/2

// Below 2^53, where sine and cosine are defined.
double belowTrigonometricLimit(double x) {
    return std::fabs(x) < 0x1p53 ? x : std::copysign(0x1.fffffffffffffp52, x);
}

double everydayAngle(ArgumentSource& s) {
    return s.uniform(-7, 7);
}
// Degrees converted as the computations convert them: multiples of a degree's fraction.
double degreesInRadians(ArgumentSource& s) {
    return s.uniform(-360, 360) * (halfPi / 90);
}
double anyExponentAngle(ArgumentSource& s) {
    return s.withExponent(s.exponentBetween(-1074, 52));
}
// Where x^3/6 is about half a unit in the last place of x: the result rounds to x or its
// neighbour and the correction decides which.
double tinyAngle(ArgumentSource& s) {
    return s.withExponent(s.exponentBetween(-45, -20));
}
double largeAngle(ArgumentSource& s) {
    return s.withExponent(s.exponentBetween(20, 52));
}
// A double next to k pi/2: the reduced angle is k pi/2's distance to a double, down to 2^-60.
double nearMultipleOfHalfPi(ArgumentSource& s) {
    const double k = std::floor(std::ldexp(1.0 + s.uniform(0, 1), s.exponentBetween(0, 51)));
    const long double multiple = static_cast<long double>(k) * 1.5707963267948966192313216916L;
    return belowTrigonometricLimit(s.nudged(static_cast<double>(multiple), 2));
}
// The doubles nearest k pi/2 for the k that bring a multiple of pi/2 closest to a double of
// each binade below 2^53: multiples of the denominators of the continued fraction of
// (pi/2) / ulp. Their reduced angles go down to 2^-60.5, the least any double reaches.
std::vector<double> closestToMultiplesOfHalfPi() {
    std::vector<double> found;
    mpfr_t alpha, x, product;
    mpfr_inits2(1200, alpha, x, product, static_cast<mpfr_ptr>(nullptr));
    for (int e = 0; e <= 52; ++e) {
        // alpha = (pi/2) / 2^(e-52): a multiple k of pi/2 is close to a double of binade e
        // when k alpha is close to an integer.
        mpfr_const_pi(alpha, MPFR_RNDN);
        mpfr_mul_2si(alpha, alpha, 51 - e, MPFR_RNDN);
        const double lowK = std::ldexp(1.0, e) / 1.5707963267948966;
        const double highK = 2 * lowK;
        double previous = 1, current = 0;  // denominators q(n-1), q(n) of the convergents
        mpfr_set(x, alpha, MPFR_RNDN);
        for (int step = 0; step < 80; ++step) {
            const double a = std::floor(mpfr_get_d(x, MPFR_RNDD));
            const double next = a * current + previous;
            previous = current;
            current = next;
            if (current > highK) {
                break;
            }
            for (double m = std::ceil(lowK / current), last = m + 3; m <= last; ++m) {
                const double k = m * current;
                if (k >= highK) {
                    break;
                }
                mpfr_const_pi(product, MPFR_RNDN);
                mpfr_mul_d(product, product, k / 2, MPFR_RNDN);
                found.push_back(mpfr_get_d(product, MPFR_RNDN));
            }
            mpfr_frac(x, x, MPFR_RNDN);
            if (mpfr_zero_p(x)) {
                break;
            }
            mpfr_ui_div(x, 1, x, MPFR_RNDN);
        }
    }
    mpfr_clears(alpha, x, product, static_cast<mpfr_ptr>(nullptr));
    return found;
}

double closestToMultipleOfHalfPi(ArgumentSource& s) {
    static const std::vector<double> candidates = closestToMultiplesOfHalfPi();
    const double x = candidates[s.bits() % candidates.size()];
    return belowTrigonometricLimit(s.nudged(x, 1)) * (s.bits() & 1 ? 1 : -1);
}

// Next to odd multiples of pi/4, where the multiple of pi/2 changes.
double nearOddMultipleOfQuarterPi(ArgumentSource& s) {
    const double j = std::floor(s.uniform(0, 4096));
    const long double multiple = (2 * static_cast<long double>(j) + 1) * 0.78539816339744830962L;
    return s.nudged(static_cast<double>(multiple), 1 << 20) * (s.bits() & 1 ? 1 : -1);
}

double unitInterval(ArgumentSource& s) {
    return s.uniform(-1, 1);
}
double anyExponentFraction(ArgumentSource& s) {
    return s.withExponent(s.exponentBetween(-1074, -1));
}
double tinyFraction(ArgumentSource& s) {
    return s.withExponent(s.exponentBetween(-45, -20));
}
// 1 - x down to 2^-53: the arcsine near pi/2, where its slope is unbounded.
double nearOne(ArgumentSource& s) {
    const double gap = std::ldexp(1.0 + s.uniform(0, 1), -s.exponentBetween(1, 53));
    const double x = std::fmax(1 - gap, 0.5);
    return s.bits() & 1 ? x : -x;
}
double exactlyOneOrHalf(ArgumentSource& s) {
    const double choices[] = {1, -1, 0.5, -0.5};
    const double x = s.nudged(choices[s.bits() & 3], 8);
    return std::fabs(x) > 1 ? std::copysign(2.0, x) - x : x;  // 1 + d becomes 1 - d, exactly
}
// Around 1/2, where the arcsine changes formulation.
double nearHalf(ArgumentSource& s) {
    const double x = 0.5 + std::ldexp(s.uniform(-1, 1), -s.exponentBetween(1, 52));
    return s.bits() & 1 ? x : -x;
}

double moderateRatio(ArgumentSource& s) {
    return s.uniform(-100, 100);
}
double anyExponentRatio(ArgumentSource& s) {
    return s.withExponent(s.exponentBetween(-1074, 1023));
}
// Where atan x = pi/2 - 1/x + ..., and where 1/x is below the table.
double largeRatio(ArgumentSource& s) {
    return s.withExponent(s.exponentBetween(8, 1023));
}
double nearOneRatio(ArgumentSource& s) {
    const double x = 1 + std::ldexp(s.uniform(-1, 1), -s.exponentBetween(1, 52));
    return s.bits() & 1 ? x : -x;
}

}  // namespace

double ArgumentSource::withExponent(int exponent) {
    const std::uint64_t fraction = bits() & ((std::uint64_t{1} << 52) - 1);
    double x;
    if (exponent < -1022) {  // subnormal: fewer fraction bits
        x = std::ldexp(static_cast<double>(fraction >> (-1022 - exponent)), -1074);
        if (x == 0) {
            x = 0x1p-1074;
        }
    } else {
        x = std::ldexp(1.0 + std::ldexp(static_cast<double>(fraction), -52), exponent);
    }
    return bits() & 1 ? x : -x;
}

int ArgumentSource::exponentBetween(int low, int high) {
    return low + static_cast<int>(bits() % static_cast<std::uint64_t>(high - low + 1));
}

double ArgumentSource::uniform(double low, double high) {
    return low + (high - low) * std::ldexp(static_cast<double>(bits() >> 11), -53);
}

double ArgumentSource::nudged(double x, int steps) {
    const std::int64_t offset =
        static_cast<std::int64_t>(bits() % (2 * static_cast<std::uint64_t>(steps) + 1)) - steps;
    const std::int64_t moved = std::bit_cast<std::int64_t>(x) + offset;
    const double result = std::bit_cast<double>(moved);
    return std::isfinite(result) && std::signbit(result) == std::signbit(x) ? result : x;
}

const std::vector<Family>& familiesOf(Function function) {
    static const std::vector<Family> trigonometric = {
        {"everyday angles |x| < 7", everydayAngle},
        {"degrees to radians", degreesInRadians},
        {"any exponent up to 2^53", anyExponentAngle},
        {"tiny, 2^-45 to 2^-19", tinyAngle},
        {"large, 2^20 to 2^53", largeAngle},
        {"next to k pi/2", nearMultipleOfHalfPi},
        {"closest to k pi/2 (continued fractions)", closestToMultipleOfHalfPi},
        {"next to odd multiples of pi/4", nearOddMultipleOfQuarterPi},
    };
    static const std::vector<Family> arctangent = {
        {"|x| < 1", unitInterval},
        {"|x| < 100", moderateRatio},
        {"any exponent", anyExponentRatio},
        {"tiny, 2^-45 to 2^-19", tinyFraction},
        {"large, 2^8 to 2^1024", largeRatio},
        {"next to +-1", nearOneRatio},
    };
    static const std::vector<Family> arcsine = {
        {"|x| <= 1", unitInterval},
        {"any exponent below 1/2", anyExponentFraction},
        {"tiny, 2^-45 to 2^-19", tinyFraction},
        {"next to +-1", nearOne},
        {"next to +-1/2", nearHalf},
        {"+-1 and +-1/2 and their neighbours", exactlyOneOrHalf},
    };
    switch (function) {
        case Function::sine:
        case Function::cosine:
            return trigonometric;
        case Function::arctangent:
            return arctangent;
        case Function::arcsine:
            return arcsine;
    }
    return trigonometric;
}

}  // namespace varnosk::functions_test
