// The enclosures the tools' lanes carry, against the scalar arithmetic in our software type:
// every result encloses the scalar result, its bound stays near the scalar rounding's 2^-64,
// chains of operations carry their operands' bounds, and a stored double is the scalar one
// wherever the lanes decide it. On every instruction set this processor runs, each in turn.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "extended_operands.h"
#include "lane_targets.h"
#include "numeric/lanes/lane_arithmetic.h"

namespace varnosk::lanes {
namespace {

// Enclosures as columns, and the scalar path's value each stands for.
struct Enclosures {
    std::vector<double> hi, lo, bound;
    std::vector<std::uint8_t> undecided;
    std::vector<Software> scalar;

    explicit Enclosures(std::size_t n) : hi(n), lo(n), bound(n), undecided(n, 0), scalar(n) {}
    std::size_t size() const { return hi.size(); }
    EnclosureColumns columns() const { return {hi.data(), lo.data(), bound.data()}; }

    // An exact operand: the pair of a 64-bit value and bound 0.
    void setExact(std::size_t i, ExtendedBits bits) {
        const Pair pair = pairOf(bits);
        hi[i] = pair.hi;
        lo[i] = pair.lo;
        bound[i] = 0;
        scalar[i] = Software::fromBits(bits);
    }
};

Software magnitudeOf(Software x) {
    return x.signBit() ? -x : x;
}

// |z - (hi + lo)| <= bound. z - hi is exact (z lies within 2^-40 of hi, Sterbenz), and the
// subtraction of lo rounds to 64 bits, far below any bound checked here; the sign of the last
// difference is the sign of the exact one.
bool encloses(Software z, double hi, double lo, double bound) {
    const Software rest = magnitudeOf((z - Software(hi)) - Software(lo));
    return !(Software(bound) < rest);
}

// Computes operation(x, y) in the lanes and checks each decided element against the scalar
// operation on the values x and y stand for. Returns the results, their scalar values filled in.
Enclosures checkOperation(Operation operation, const Enclosures& x, const Enclosures& y) {
    const std::size_t n = x.size();
    Enclosures z(n);
    encloseInLanes(operation, x.columns(), y.columns(),
                   {z.hi.data(), z.lo.data(), z.bound.data(), z.undecided.data()}, n);
    for (std::size_t i = 0; i < n; ++i) {
        z.scalar[i] = softwareResult(operation, x.scalar[i], y.scalar[i]);
        // What an undecided operand holds is meaningless, and so is its result.
        z.undecided[i] |= x.undecided[i] | y.undecided[i];
        if (z.undecided[i] != 0) {
            continue;
        }
        EXPECT_TRUE(encloses(z.scalar[i], z.hi[i], z.lo[i], z.bound[i]))
            << "element " << i << ": " << std::hexfloat << z.hi[i] << " + " << z.lo[i] << " +- "
            << z.bound[i] << " from " << x.hi[i] << " +- " << x.bound[i] << " and " << y.hi[i]
            << " +- " << y.bound[i];
        const double halfOfLastBit = z.hi[i] == 0 ? 0 : std::ldexp(1.0, std::ilogb(z.hi[i]) - 53);
        EXPECT_LE(std::abs(z.lo[i]), halfOfLastBit)
            << "element " << i << ": the pair is not normalized";
    }
    return z;
}

std::size_t countUndecided(const Enclosures& z) {
    std::size_t count = 0;
    for (const std::uint8_t flag : z.undecided) {
        count += flag;
    }
    return count;
}

constexpr std::array allOperations = {Operation::add, Operation::subtract, Operation::multiply,
                                      Operation::divide, Operation::squareRoot};

TEST(LaneEnclosures, ExactOperandsGiveTightEnclosuresOfTheScalarResult) {
    onEveryTarget([] {
        for (const Operation operation : allOperations) {
            SCOPED_TRACE(static_cast<int>(operation));
            Operands operands(20270104);
            const std::size_t n = 20000;
            Enclosures x(n), y(n);
            for (std::size_t i = 0; i < n; ++i) {
                const bool root = operation == Operation::squareRoot;
                x.setExact(i,
                           i % 3 == 0 ? operands.doubleValue(60, root) : operands.value(60, root));
                y.setExact(i, i % 5 == 0 ? operands.doubleValue(60) : operands.value(60));
            }
            const Enclosures z = checkOperation(operation, x, y);
            EXPECT_EQ(countUndecided(z), 0u);
            for (std::size_t i = 0; i < n; ++i) {
                // The scalar rounding's 2^-64 and the double-double's error, with the slack of
                // the bound's own arithmetic; a sum also carries 2^-103 of its operands.
                const double operandShare =
                    operation == Operation::add || operation == Operation::subtract
                        ? 0x1p-100 * (std::abs(x.hi[i]) + std::abs(y.hi[i]))
                        : 0;
                EXPECT_LE(z.bound[i], 0x1.01p-64 * std::abs(z.hi[i]) + operandShare)
                    << "element " << i;
            }
        }
    });
}

TEST(LaneEnclosures, ResultsTheScalarPathComputesExactlyHaveNoBound) {
    onEveryTarget([] {
        Operands operands(5);
        const std::size_t n = 4000;
        Enclosures x(n), y(n), shortX(n), shortY(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Doubles whose exponents are close: their exact sum fits 64 bits.
            const ExtendedBits a = operands.doubleValue(4);
            ExtendedBits b = operands.doubleValue(4);
            x.setExact(i, a);
            y.setExact(i, b);
            // 32-bit significands: their exact product fits 64 bits.
            shortX.setExact(i, operands.shortValue(32, 30));
            shortY.setExact(i, operands.shortValue(32, 30));
        }
        for (const Operation operation : {Operation::add, Operation::subtract}) {
            const Enclosures z = checkOperation(operation, x, y);
            for (std::size_t i = 0; i < n; ++i) {
                if (z.undecided[i] == 0) {
                    EXPECT_EQ(z.bound[i], 0) << "element " << i;
                    EXPECT_EQ((Software(z.hi[i]) + Software(z.lo[i])).bits(), z.scalar[i].bits());
                }
            }
        }
        const Enclosures products = checkOperation(Operation::multiply, shortX, shortY);
        EXPECT_EQ(countUndecided(products), 0u);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(products.bound[i], 0) << "element " << i;
        }
        // A product of two full doubles needs up to 106 bits: rounded, so bounded.
        const Enclosures wide = checkOperation(Operation::multiply, x, y);
        std::size_t bounded = 0;
        for (std::size_t i = 0; i < n; ++i) {
            bounded += wide.bound[i] > 0 ? 1 : 0;
        }
        EXPECT_GT(bounded, n * 9 / 10);
    });
}

// Chains, each result an operand of the next as the tools' steps are: (a o b) o (c o d), so
// that both operands of the last carry bounds. The bounds carried through every operation keep
// enclosing the scalar chain's value, and storing the last gives the scalar path's double
// wherever the lanes decide.
TEST(LaneEnclosures, ChainsCarryTheirBoundsAndStoreTheScalarDouble) {
    onEveryTarget([] {
        Operands operands(20270105);
        std::mt19937_64 choice(17);
        const std::size_t n = 20000;
        for (int round = 0; round < 20; ++round) {
            const Operation left = allOperations[choice() % allOperations.size()];
            const Operation right = allOperations[choice() % allOperations.size()];
            const Operation last = allOperations[round % allOperations.size()];
            SCOPED_TRACE(round);
            Enclosures a(n), b(n), c(n), d(n);
            for (std::size_t i = 0; i < n; ++i) {
                // Positive operands, so that every root is of a positive value.
                a.setExact(i, operands.value(20, true));
                b.setExact(i, operands.doubleValue(20, true));
                c.setExact(i, operands.value(20, true));
                d.setExact(i, operands.doubleValue(20, true));
            }
            const Enclosures result =
                checkOperation(last, checkOperation(left, a, b), checkOperation(right, c, d));
            std::vector<double> stored(n);
            std::vector<std::uint8_t> undecided(n, 0);
            storeInLanes(result.columns(), stored.data(), undecided.data(), n);
            std::size_t leftToScalar = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if ((undecided[i] | result.undecided[i]) != 0) {
                    ++leftToScalar;
                    continue;
                }
                EXPECT_EQ(stored[i], static_cast<double>(result.scalar[i])) << "element " << i;
            }
            // Without a difference nothing cancels: a store is undecided only within a few
            // 2^-64 of a midpoint.
            const bool cancels = left == Operation::subtract || right == Operation::subtract ||
                                 last == Operation::subtract;
            if (!cancels) {
                EXPECT_LT(leftToScalar, n / 100);
            }
        }
    });
}

TEST(LaneEnclosures, StoresDecideExactTiesAndLeaveNearOnesToTheScalarPath) {
    onEveryTarget([] {
        Operands operands(23);
        const std::size_t n = 3000;
        Enclosures ties(n), near(n);
        for (std::size_t i = 0; i < n; ++i) {
            // A double and half its last bit: a 54-bit value, an exact tie between two doubles.
            ExtendedBits tie = operands.doubleValue(100);
            tie.significand |= std::uint64_t{1} << 10;
            ties.setExact(i, tie);
            // The same tie given with a bound: it may round either way.
            near.setExact(i, tie);
            near.bound[i] = 0x1p-70 * std::abs(near.hi[i]);
        }
        std::vector<double> stored(n);
        std::vector<std::uint8_t> undecided(n, 0);
        storeInLanes(ties.columns(), stored.data(), undecided.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(undecided[i], 0) << "element " << i;
            EXPECT_EQ(stored[i], static_cast<double>(ties.scalar[i])) << "element " << i;
        }
        std::vector<std::uint8_t> nearUndecided(n, 0);
        storeInLanes(near.columns(), stored.data(), nearUndecided.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(nearUndecided[i], 1) << "element " << i;
        }
    });
}

// Where the scalar path might fault or leave the lanes' range, or an operand's bound is too wide
// for the operation to be enclosed, the element goes to the scalar path.
TEST(LaneEnclosures, DoubtfulOperandsAndResultsOutOfRangeAreUndecided) {
    struct Doubtful {
        Operation operation;
        double xHi, xBound, yHi, yBound;
    };
    const std::vector<Doubtful> cases = {
        {Operation::divide, 1.5, 0, 3.0, 0x1p-18},      // the divisor might be far off
        {Operation::squareRoot, 2.0, 0x1p-18, 1.0, 0},  // the radicand might be far off
        {Operation::squareRoot, -2.0, 0, 1.0, 0},       // a negative radicand
        {Operation::multiply, 0x1p300, 0, 0x1p300, 0},  // beyond the range
        {Operation::divide, 0x1p-300, 0, 0x1p300, 0},   // below it
        {Operation::add, 1.5, 0x1p-60, -1.5, 0x1p-60},  // zero, or nearly
        {Operation::divide, 1.5, 0, 0.0, 0},            // by zero
        {Operation::multiply, 0.0, 0, 1.5, 1.0},        // a zero of a doubtful sign
    };
    onEveryTarget([&] {
        for (std::size_t position = 0; position < 8; ++position) {
            for (const Doubtful& doubtful : cases) {
                Enclosures x(8), y(8);
                for (std::size_t i = 0; i < 8; ++i) {
                    x.hi[i] = i == position ? doubtful.xHi : 1.25;
                    x.bound[i] = i == position ? doubtful.xBound : 0x1p-63;
                    y.hi[i] = i == position ? doubtful.yHi : 0.75;
                    y.bound[i] = i == position ? doubtful.yBound : 0x1p-63;
                }
                std::vector<double> hi(8), lo(8), bound(8);
                std::vector<std::uint8_t> undecided(8, 0);
                encloseInLanes(doubtful.operation, x.columns(), y.columns(),
                               {hi.data(), lo.data(), bound.data(), undecided.data()}, 8);
                for (std::size_t i = 0; i < 8; ++i) {
                    EXPECT_EQ(undecided[i], i == position ? 1 : 0)
                        << "operation " << static_cast<int>(doubtful.operation) << ", lane " << i
                        << " of the doubtful lane " << position;
                }
            }
        }
    });
}

// Exact zeros are computed in the lanes, with the signs the scalar arithmetic gives them, and so
// is what an exact zero and an enclosure make together; each in every lane position.
TEST(LaneEnclosures, ExactZerosTakeTheScalarSigns) {
    struct WithZero {
        Operation operation;
        double x, xBound, y, yBound;
    };
    const std::vector<WithZero> cases = {
        {Operation::add, 0.0, 0, 0.0, 0},        {Operation::add, -0.0, 0, -0.0, 0},
        {Operation::add, 0.0, 0, -0.0, 0},       {Operation::add, -0.0, 0, 0.0, 0},
        {Operation::add, 1.5, 0x1p-60, -0.0, 0}, {Operation::add, -0.0, 0, -1.5, 0x1p-60},
        {Operation::subtract, 1.5, 0, 1.5, 0},   {Operation::subtract, -0.0, 0, 0.0, 0},
        {Operation::subtract, 0.0, 0, 0.0, 0},   {Operation::subtract, -0.0, 0, -0.0, 0},
        {Operation::multiply, -0.0, 0, 1.5, 0},  {Operation::multiply, 0.0, 0, -1.5, 0x1p-60},
        {Operation::multiply, -0.0, 0, -0.0, 0}, {Operation::divide, -0.0, 0, 1.5, 0x1p-60},
        {Operation::divide, 0.0, 0, -1.5, 0},    {Operation::squareRoot, -0.0, 0, 1.0, 0},
        {Operation::squareRoot, 0.0, 0, 1.0, 0},
    };
    onEveryTarget([&] {
        for (const WithZero& c : cases) {
            for (std::size_t position = 0; position < 8; ++position) {
                Enclosures x(8), y(8);
                for (std::size_t i = 0; i < 8; ++i) {
                    const bool here = i == position;
                    x.setExact(i, Software(here ? c.x : 1.25).bits());
                    y.setExact(i, Software(here ? c.y : 0.75).bits());
                    x.bound[i] = here ? c.xBound : 0;
                    y.bound[i] = here ? c.yBound : 0;
                }
                const Enclosures z = checkOperation(c.operation, x, y);
                std::vector<double> stored(8);
                std::vector<std::uint8_t> undecided(8, 0);
                storeInLanes(z.columns(), stored.data(), undecided.data(), 8);
                const double expected = static_cast<double>(z.scalar[position]);
                EXPECT_EQ(z.undecided[position] | undecided[position], 0)
                    << "operation " << static_cast<int>(c.operation) << " on " << c.x << ", "
                    << c.y;
                EXPECT_EQ(std::bit_cast<std::uint64_t>(stored[position]),
                          std::bit_cast<std::uint64_t>(expected))
                    << "operation " << static_cast<int>(c.operation) << " on " << c.x << ", " << c.y
                    << ": " << stored[position] << " against " << expected;
            }
        }
    });
}

}  // namespace
}  // namespace varnosk::lanes
