// The lane arithmetic against the scalar arithmetic, bit for bit: our software type always, and
// the x87 unit where there is one; on every instruction set Highway has compiled for this
// processor that it can run, each forced in turn, the portable fallback included.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "extended_operands.h"
#include "lane_targets.h"
#include "numeric/extended.h"
#include "numeric/lanes/lane_arithmetic.h"
#include "numeric/software_extended.h"

namespace varnosk::lanes {
namespace {

struct Case {
    ExtendedBits x;
    ExtendedBits y;
    bool mustDecide;  // an operation the lanes are built to decide: exact, or a plain tie
};

#if defined(__x86_64__)
long double x87Of(ExtendedBits bits) {
    long double value = 0;
    std::memcpy(&value, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char*>(&value) + sizeof bits.significand,
                &bits.signAndExponent, sizeof bits.signAndExponent);
    return value;
}

ExtendedBits bitsOfX87(long double value) {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<unsigned char*>(&value) + 8,
                sizeof bits.signAndExponent);
    return bits;
}

ExtendedBits x87Result(Operation operation, ExtendedBits xBits, ExtendedBits yBits) {
    const volatile long double x = x87Of(xBits);
    const volatile long double y = x87Of(yBits);
    switch (operation) {
        case Operation::add:
            return bitsOfX87(x + y);
        case Operation::subtract:
            return bitsOfX87(x - y);
        case Operation::multiply:
            return bitsOfX87(x * y);
        case Operation::divide:
            return bitsOfX87(x / y);
        case Operation::squareRoot:
            break;
    }
    return bitsOfX87(__builtin_sqrtl(x));
}
#endif

struct Tally {
    std::size_t decided = 0;
    std::size_t undecided = 0;
};

// Computes every case in the lanes, then checks each decided element against the scalar
// arithmetic, and that every element the lanes must not compute was left to the scalar path.
Tally check(Operation operation, const std::vector<Case>& cases) {
    const std::size_t n = cases.size();
    std::vector<double> xHi(n), xLo(n), yHi(n), yLo(n), hi(n), lo(n);
    std::vector<std::uint8_t> undecided(n, 7);
    for (std::size_t i = 0; i < n; ++i) {
        const Pair x = pairOf(cases[i].x);
        const Pair y = pairOf(cases[i].y);
        xHi[i] = x.hi;
        xLo[i] = x.lo;
        yHi[i] = y.hi;
        yLo[i] = y.lo;
    }
    computeInLanes(operation, {xHi.data(), xLo.data()}, {yHi.data(), yLo.data()},
                   {hi.data(), lo.data(), undecided.data()}, n);
    Tally tally;
    for (std::size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        EXPECT_LE(undecided[i], 1) << i;
        const bool operandsInRange =
            inLaneRange(c.x) && (operation == Operation::squareRoot || inLaneRange(c.y));
        const Software expected =
            softwareResult(operation, Software::fromBits(c.x), Software::fromBits(c.y));
        const bool resultInRange = inLaneRange(expected.bits());
        if (undecided[i] != 0) {
            ++tally.undecided;
            EXPECT_FALSE(c.mustDecide && operandsInRange && resultInRange)
                << "element " << i << " of " << n << " was not decided";
            continue;
        }
        ++tally.decided;
        EXPECT_TRUE(operandsInRange && resultInRange)
            << "element " << i << " computed out of range";
        const Software got = Software(hi[i]) + Software(lo[i]);
        EXPECT_EQ(got.bits(), expected.bits())
            << "element " << i << ": " << std::hexfloat << hi[i] << " + " << lo[i];
        EXPECT_EQ(pairOf(got.bits()).hi, hi[i]) << "element " << i << ": hi is not RN(value)";
        EXPECT_EQ(pairOf(got.bits()).lo, lo[i]) << "element " << i;
#if defined(__x86_64__)
        EXPECT_EQ(x87Result(operation, c.x, c.y), expected.bits()) << "element " << i;
#endif
    }
    return tally;
}

constexpr std::array binaryOperations = {Operation::add, Operation::subtract, Operation::multiply,
                                         Operation::divide};

const char* nameOf(Operation operation) {
    switch (operation) {
        case Operation::add:
            return "add";
        case Operation::subtract:
            return "subtract";
        case Operation::multiply:
            return "multiply";
        case Operation::divide:
            return "divide";
        case Operation::squareRoot:
            break;
    }
    return "square root";
}

std::vector<Operation> allOperations() {
    std::vector<Operation> all(binaryOperations.begin(), binaryOperations.end());
    all.push_back(Operation::squareRoot);
    return all;
}

TEST(LaneArithmetic, RandomOperandsGiveTheScalarBitsAndAreAlmostAllDecided) {
    for (const Operation operation : allOperations()) {
        SCOPED_TRACE(nameOf(operation));
        Operands operands(20270103);
        std::vector<Case> cases;
        for (int i = 0; i < 20000; ++i) {
            const bool positive = operation == Operation::squareRoot;
            // Close exponents for sums, where cancellation and carries live; wide ones too.
            const int range = i % 2 == 0 ? 3 : 60;
            switch (i % 4) {
                case 0:
                case 1:
                    cases.push_back({operands.value(range, positive), operands.value(range), true});
                    break;
                case 2:
                    cases.push_back(
                        {operands.doubleValue(range, positive), operands.doubleValue(range), true});
                    break;
                default:
                    cases.push_back(
                        {operands.value(range, positive), operands.doubleValue(range), true});
            }
            // Random operands are decided but for a near-midpoint, some 2^-40 of them; the
            // check below allows none in these twenty thousand.
        }
        onEveryTarget([&] {
            const Tally tally = check(operation, cases);
            EXPECT_EQ(tally.decided + tally.undecided, cases.size());
        });
    }
}

// Products of a 33-bit and a 32-bit significand have 64 or 65 bits: an exact result or an exact
// tie, which the lanes decide themselves. Sums of values 64 to 66 places apart likewise.
TEST(LaneArithmetic, ExactTiesRoundToEven) {
    Operands operands(7);
    std::vector<Case> products;
    std::vector<Case> sums;
    for (int i = 0; i < 4000; ++i) {
        products.push_back({operands.shortValue(33, 20), operands.shortValue(32, 20), true});
        // x's last place is 2^(e-63); y is half or a quarter or three quarters of it.
        const ExtendedBits x = operands.value(10);
        const int e = (x.signAndExponent & extendedExponentMask) - extendedExponentBias;
        const bool negative = (operands.bits() & 1) != 0;
        const std::uint64_t top = operands.bits() % 2 == 0
                                      ? extendedIntegerBit
                                      : extendedIntegerBit | (extendedIntegerBit >> 1);
        sums.push_back({x, bitsOf(negative, e - 64 - static_cast<int>(i % 3), top), true});
    }
    onEveryTarget([&] {
        check(Operation::multiply, products);
        check(Operation::add, sums);
        check(Operation::subtract, sums);
    });
}

// Around a tie: the operand a last place away either way decides it.
TEST(LaneArithmetic, NearTiesAndCarries) {
    std::vector<Case> cases;
    const std::uint64_t allOnes = ~std::uint64_t{0};
    for (int e : {-300, -1, 0, 1, 52, 399}) {
        for (bool negative : {false, true}) {
            // 1 x 2^e plus half its last place, and a hair either side of it.
            const ExtendedBits one = bitsOf(negative, e, extendedIntegerBit);
            const ExtendedBits odd = bitsOf(negative, e, extendedIntegerBit | 1);
            const ExtendedBits ones = bitsOf(negative, e, allOnes);
            for (const ExtendedBits x : {one, odd, ones}) {
                for (int below : {64, 65, 66, 100, 127, 128, 129}) {
                    for (std::uint64_t s : {extendedIntegerBit, allOnes, extendedIntegerBit | 1}) {
                        for (bool ySign : {false, true}) {
                            cases.push_back({x, bitsOf(ySign, e - below, s), false});
                        }
                    }
                }
            }
            // A power of two less a little lands in the binade below.
            cases.push_back({one, bitsOf(!negative, e - 65, extendedIntegerBit), true});
            cases.push_back({one, bitsOf(!negative, e - 66, extendedIntegerBit), true});
            cases.push_back(
                {one, bitsOf(!negative, e - 65, extendedIntegerBit | (1ull << 62)), true});
            // All ones times 1 + 2^-63 carries into the next binade.
            cases.push_back({ones, bitsOf(false, 0, extendedIntegerBit | 1), false});
        }
    }
    onEveryTarget([&] {
        for (const Operation operation : allOperations()) {
            SCOPED_TRACE(nameOf(operation));
            const Tally tally = check(operation, cases);
            // Most of these are decided in the lanes, or the test would prove little (half the
            // roots are of negative numbers).
            EXPECT_GT(tally.decided, cases.size() / (operation == Operation::squareRoot ? 3 : 2));
        }
    });
}

TEST(LaneArithmetic, ExactQuotientsAndRoots) {
    Operands operands(11);
    std::vector<Case> quotients;
    std::vector<Case> roots;
    for (int i = 0; i < 4000; ++i) {
        const Software a = Software::fromBits(operands.shortValue(32, 30));
        const Software b = Software::fromBits(operands.shortValue(32, 30));
        quotients.push_back({(a * b).bits(), b.bits(), true});
        roots.push_back({(a * a).bits(), a.bits(), true});
    }
    onEveryTarget([&] {
        check(Operation::divide, quotients);
        check(Operation::squareRoot, roots);
    });
}

// Operands and results at the ends of the lanes' range are computed there; beyond it, and zero,
// subnormal, infinite, NaN, negative roots and zero divisors are left to the scalar path, in every
// lane position, beside ordinary elements.
TEST(LaneArithmetic, OutOfRangeElementsAreLeftToTheScalarPathInEveryLanePosition) {
    Operands operands(3);
    const std::vector<ExtendedBits> awkward = {
        {0, 0},                                      // +0
        {extendedSignBit, 0},                        // -0
        {0, 1},                                      // the smallest subnormal
        {0x7FFF, extendedIntegerBit},                // infinity
        {0xFFFF, extendedIntegerBit},                // -infinity
        defaultNaNBits,                              // NaN
        {0x7FFF, extendedIntegerBit | 5},            // a signalling NaN
        bitsOf(false, 401, extendedIntegerBit),      // just beyond the range
        bitsOf(true, -401, ~std::uint64_t{0}),       // just below it
        bitsOf(false, 16000, extendedIntegerBit),    // beyond the double range
        bitsOf(false, 400, ~std::uint64_t{0} - 1),   // the range's top, in range
        bitsOf(true, -400, extendedIntegerBit),      // its bottom, in range
        bitsOf(false, 200, extendedIntegerBit | 3),  // a product of two leaves the range
        bitsOf(true, -200, extendedIntegerBit | 9),
    };
    std::vector<Case> cases;
    // For each awkward operand, every position in a run of sixteen ordinary elements.
    for (const ExtendedBits a : awkward) {
        for (std::size_t position = 0; position < 16; ++position) {
            for (std::size_t i = 0; i < 16; ++i) {
                if (i == position) {
                    cases.push_back({a, operands.value(3, true), false});
                    cases.push_back({operands.value(3, true), a, false});
                } else {
                    cases.push_back({operands.value(3, true), operands.value(3), true});
                }
            }
        }
    }
    cases.push_back({bitsOf(true, 0, extendedIntegerBit), {0, 0}, false});  // -1, for roots
    onEveryTarget([&] {
        for (const Operation operation : allOperations()) {
            SCOPED_TRACE(nameOf(operation));
            check(operation, cases);
        }
    });
}

}  // namespace
}  // namespace varnosk::lanes
