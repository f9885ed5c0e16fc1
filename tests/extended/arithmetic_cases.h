#pragma once
// Operands for checking the software extended arithmetic against the x87, in the manner of
// TestFloat's case generators: exponents at and near every limit, subnormals, zeros of both
// signs, infinities, quiet and signalling NaNs, significands of single bits and of runs of ones,
// exact ties and near-ties constructed for each operation, results near overflow and underflow,
// and random operands. The same seed gives the same cases on every machine: the generator is
// std::mt19937_64 (fixed by the standard) and integer arithmetic only.

#include <cstdint>
#include <random>
#include <string_view>

#include "numeric/extended_bits.h"

namespace varnosk::extended_test {

enum class Operation {
    add,
    subtract,
    multiply,
    divide,
    squareRoot,
    toDouble,     // the rounding of a store
    fromDouble,   // exact
    fromInteger,  // exact, from a signed or unsigned 64-bit integer
    compare,      // <, ==, > or unordered
    negate,
    magnitude,
};

inline constexpr Operation allOperations[] = {
    Operation::add,        Operation::subtract, Operation::multiply,   Operation::divide,
    Operation::squareRoot, Operation::toDouble, Operation::fromDouble, Operation::fromInteger,
    Operation::compare,    Operation::negate,   Operation::magnitude,
};

std::string_view nameOf(Operation operation);

// One case of one operation. Operands that an operation does not read are zero.
struct Case {
    ExtendedBits a;
    ExtendedBits b;
    std::uint64_t word = 0;     // the double's bits (fromDouble) or the integer (fromInteger)
    bool wordIsSigned = false;  // fromInteger: the word is an int64_t
};

// What an operation gives, comparable bit for bit: an extended value, a double's bits in the
// significand, or an ordering (-1, 0, 1, 2 for unordered) in the significand.
using Result = ExtendedBits;

// The same seed gives the same cases on every build, since results recorded on one machine are
// checked on another: each random draw is a statement of its own, never one of several in a
// call's arguments, whose order of evaluation is the compiler's (GCC takes them right to left on
// x86-64 and left to right on aarch64).
class CaseGenerator {
  public:
    explicit CaseGenerator(std::uint64_t seed) : random_(seed) {}

    Case next(Operation operation);

  private:
    std::uint64_t bits() { return random_(); }
    std::uint64_t below(std::uint64_t limit) { return bits() % limit; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

    std::uint64_t significand();
    int exponent();
    ExtendedBits special();
    ExtendedBits operand();
    ExtendedBits withExponent(int exponent, std::uint64_t significand, bool negative);
    // `significand` with a random sign, at most 2^40 away from 1 either way.
    ExtendedBits signedNearOne(std::uint64_t significand);
    ExtendedBits withSignificand(int exponent);
    ExtendedBits near(ExtendedBits x);
    int extremeExponent();

    Case addition(bool subtract);
    Case multiplication();
    Case division();
    Case squareRoot();
    Case toDouble();
    Case fromDouble();
    Case fromInteger();
    Case comparison();

    std::mt19937_64 random_;
};

}  // namespace varnosk::extended_test
