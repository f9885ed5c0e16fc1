#pragma once
// The extended operations over arrays, computed in SIMD lanes (lane_extended-inl.h) with the best
// instruction set of the processor. Each element gives the scalar arithmetic's bits, or is marked
// undecided for the scalar path to compute; what is in an undecided element's result is
// meaningless.

#include <cstddef>
#include <cstdint>

namespace varnosk::lanes {

enum class Operation : std::uint8_t { add, subtract, multiply, divide, squareRoot };

// Extended values as columns of their pairs: element i is hi[i] + lo[i], hi[i] the value rounded
// to the nearest double and lo[i] the exact rest (the second operand is unused by the square
// root).
struct PairColumns {
    const double* hi;
    const double* lo;
};

struct PairResults {
    double* hi;
    double* lo;
    std::uint8_t* undecided;  // 1 where the element is left to the scalar path, else 0
};

void computeInLanes(Operation operation, PairColumns x, PairColumns y, PairResults results,
                    std::size_t count);

// The same operations on enclosures, as the tools' lanes carry their extended values
// (lane_enclosure-inl.h): element i is the pair hi[i] + lo[i], within bound[i] of the scalar
// path's value. Each result encloses the scalar operation's result on every pair of values the
// operands enclose, or is marked undecided (a result out of range, a divisor or radicand whose
// bound is too wide for it).
struct EnclosureColumns {
    const double* hi;
    const double* lo;
    const double* bound;
};

struct EnclosureResults {
    double* hi;
    double* lo;
    double* bound;
    std::uint8_t* undecided;
};

void encloseInLanes(Operation operation, EnclosureColumns x, EnclosureColumns y,
                    EnclosureResults results, std::size_t count);

// Each enclosure stored as a double: the double nearest every value it encloses, or undecided.
void storeInLanes(EnclosureColumns x, double* stored, std::uint8_t* undecided, std::size_t count);

// The sine, cosine, arctangent or arcsine of each x[i], as the scalar function gives it (the
// series in lanes where it decides, the scalar function in its lane elsewhere): results as above;
// fast[i] is 1 where the series decided.
enum class Function : std::uint8_t { sine, cosine, arctangent, arcsine };
void functionInLanes(Function function, const double* x, PairResults results, std::uint8_t* fast,
                     std::size_t count);

// The Highway target (HWY_AVX3, HWY_AVX2, HWY_EMU128, ...) that the next call computes with.
std::int64_t laneTarget();

// How many doubles a vector of that target holds: 8 with AVX-512, 4 with AVX2, 2 with NEON.
std::size_t laneTargetDoubleLanes();

}  // namespace varnosk::lanes
