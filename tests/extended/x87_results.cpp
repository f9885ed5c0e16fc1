/*
 * Computes reference results by running one operation on the processor's x87 unit and returning
 * the bits it gives. x87Result builds both operands from the case, passes operands and result
 * through opaque, and packs comparisons and doubles into a Result whose first member is 0. The
 * shared state is the x87 control word: x87Result relies on it without setting it, so
 * useX87Reference must run first.
 */
#include "x87_results.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "support/host_long_double.h"

namespace varnosk::extended_test {

namespace {

using testing::bitsOfLongDouble;
using testing::longDoubleOf;

// Every operand passes through memory, so the compiler can neither fold an operation at compile
// time nor keep it in a wider or narrower form: each is one x87 instruction on loaded values.
template <typename T>
T opaque(T value) {
    __asm__ volatile("" : "+m"(value));
    return value;
}

Result ordering(long double a, long double b) {
    // A NaN on either side fails all three comparisons and yields 3, the unordered code.
    const std::uint64_t code = a < b ? 0 : a == b ? 1 : a > b ? 2 : 3;
    return {0, code};
}

}  // namespace

void useX87Reference() {
    const std::uint16_t word = 0x137F;
    __asm__ volatile("fldcw %0" : : "m"(word));
}

Result x87Result(Operation operation, const Case& c) {
    const long double a = opaque(longDoubleOf(c.a));
    const long double b = opaque(longDoubleOf(c.b));
    switch (operation) {
        case Operation::add:
            return bitsOfLongDouble(opaque(a + b));
        case Operation::subtract:
            return bitsOfLongDouble(opaque(a - b));
        case Operation::multiply:
            return bitsOfLongDouble(opaque(a * b));
        case Operation::divide:
            return bitsOfLongDouble(opaque(a / b));
        case Operation::squareRoot: {
            long double root;
            // fsqrt replaces the top of the x87 stack, so "0" loads a into the very register that
            // "=t" reads back.
            __asm__("fsqrt" : "=t"(root) : "0"(a));
            return bitsOfLongDouble(opaque(root));
        }
        case Operation::toDouble:
            return {0, std::bit_cast<std::uint64_t>(opaque(static_cast<double>(a)))};
        case Operation::fromDouble:
            return bitsOfLongDouble(
                opaque(static_cast<long double>(opaque(std::bit_cast<double>(c.word)))));
        case Operation::fromInteger:
            // A word of all ones becomes -1 when signed and 2^64 - 1 when unsigned; the 64-bit
            // significand holds both exactly.
            return bitsOfLongDouble(opaque(
                c.wordIsSigned ? static_cast<long double>(opaque(static_cast<std::int64_t>(c.word)))
                               : static_cast<long double>(opaque(c.word))));
        case Operation::compare:
            return ordering(a, b);
        case Operation::negate:
            return bitsOfLongDouble(opaque(-a));
        case Operation::magnitude:
            return bitsOfLongDouble(opaque(__builtin_fabsl(a)));
    }
    return {};
}

}  // namespace varnosk::extended_test
