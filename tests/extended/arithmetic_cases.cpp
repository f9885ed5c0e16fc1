#include "arithmetic_cases.h"

#include <algorithm>
#include <bit>

#include "numeric/wide_integer.h"

namespace varnosk::extended_test {

namespace {

constexpr int bias = extendedExponentBias;
constexpr int largestExponent = 0x7FFE;
constexpr std::uint64_t integerBit = extendedIntegerBit;
constexpr std::uint64_t allOnes = ~std::uint64_t{0};

// Exponents where something changes: the subnormals and the first normals, the largest finite
// ones, 1 and its neighbours, and the edges of the double range (normal, subnormal, and half
// the smallest subnormal) that a store meets.
constexpr int interestingExponents[] = {
    1,
    2,
    3,
    63,
    64,
    65,
    largestExponent,
    largestExponent - 1,
    largestExponent - 63,
    largestExponent - 64,
    bias - 2,
    bias - 1,
    bias,
    bias + 1,
    bias + 2,
    bias + 63,
    bias + 64,
    bias - 1021,
    bias - 1022,
    bias - 1023,
    bias - 1074,
    bias - 1075,
    bias - 1076,
    bias + 1022,
    bias + 1023,
    bias + 1024,
};

}  // namespace

std::string_view nameOf(Operation operation) {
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
            return "squareRoot";
        case Operation::toDouble:
            return "toDouble";
        case Operation::fromDouble:
            return "fromDouble";
        case Operation::fromInteger:
            return "fromInteger";
        case Operation::compare:
            return "compare";
        case Operation::negate:
            return "negate";
        case Operation::magnitude:
            return "magnitude";
    }
    return "?";
}

// A 64-bit pattern: random, a single bit, a run of ones anywhere, all ones, or random with a
// long run of zeros at the bottom (so that sums and products end exactly).
std::uint64_t CaseGenerator::significand() {
    switch (below(8)) {
        case 0:
            return std::uint64_t{1} << below(64);
        case 1: {
            const int length = 1 + static_cast<int>(below(64));
            const int start = static_cast<int>(below(static_cast<std::uint64_t>(65 - length)));
            return (allOnes >> (64 - length)) << start;
        }
        case 2:
            return allOnes;
        case 3:
            return bits() << below(64);
        case 4:
            return bits() >> below(64);
        default:
            return bits();
    }
}

int CaseGenerator::exponent() {
    switch (below(8)) {
        case 0:
            return 0;  // subnormal or zero
        case 1:
        case 2:
            return interestingExponents[below(std::size(interestingExponents))];
        case 3:
            return 1 + static_cast<int>(below(largestExponent));
        default:
            return bias - 80 + static_cast<int>(below(160));
    }
}

ExtendedBits CaseGenerator::signedNearOne(std::uint64_t significand) {
    const bool negative = chance(50);  // drawn before the exponent, as the cases were made
    return withExponent(bias - 40 + static_cast<int>(below(80)), significand, negative);
}

ExtendedBits CaseGenerator::withExponent(int exponent, std::uint64_t significand, bool negative) {
    const std::uint16_t sign = negative ? extendedSignBit : 0;
    if (exponent <= 0) {
        return {sign, significand & ~integerBit};
    }
    if (exponent > largestExponent) {
        return {static_cast<std::uint16_t>(sign | 0x7FFF), integerBit};
    }
    return {static_cast<std::uint16_t>(sign | exponent), significand | integerBit};
}

// Zeros, infinities, NaNs quiet and signalling with payloads, and the extreme finite values.
ExtendedBits CaseGenerator::special() {
    const std::uint16_t sign = chance(50) ? extendedSignBit : 0;
    const auto withSign = [sign](std::uint16_t exponent, std::uint64_t significand) {
        return ExtendedBits{static_cast<std::uint16_t>(sign | exponent), significand};
    };
    switch (below(9)) {
        case 0:
            return withSign(0, 0);
        case 1:
            return withSign(0x7FFF, integerBit);
        case 2:  // quiet NaN
            return withSign(0x7FFF, integerBit | extendedQuietBit | (bits() >> below(64)));
        case 3: {  // signalling NaN: the quiet bit clear, something else set
            const std::uint64_t payload = (bits() >> (2 + below(62))) | 1;
            return withSign(0x7FFF, integerBit | (payload & ~extendedQuietBit));
        }
        case 4:
            return defaultNaNBits;
        case 5:
            return withSign(0, 1);  // the smallest subnormal
        case 6:
            return withSign(0, allOnes >> 1);  // the largest subnormal
        case 7:
            return withSign(largestExponent, allOnes);
        default:
            return withSign(bias, integerBit);  // one
    }
}

ExtendedBits CaseGenerator::operand() {
    if (chance(8)) {
        return special();
    }
    const bool negative = chance(50);
    const std::uint64_t bits = significand();
    return withExponent(exponent(), bits, negative);
}

// A random significand and sign at the given exponent.
ExtendedBits CaseGenerator::withSignificand(int exponent) {
    const bool negative = chance(50);
    return withExponent(exponent, significand(), negative);
}

// The biased exponent of a result at the top of the range (where it may overflow) or below the
// normal range (where it becomes subnormal, or zero).
int CaseGenerator::extremeExponent() {
    return chance(50) ? largestExponent - 1 + static_cast<int>(below(3))
                      : -66 + static_cast<int>(below(70));
}

// A value a few units in the last place from x, or x itself.
ExtendedBits CaseGenerator::near(ExtendedBits x) {
    const int exponent = x.signAndExponent & extendedExponentMask;
    if (exponent == 0x7FFF) {
        return x;
    }
    const std::uint64_t step = below(4);
    std::uint64_t significand = chance(50) ? x.significand + step : x.significand - step;
    if (exponent != 0) {
        significand |= integerBit;
    } else {
        significand &= ~integerBit;
    }
    return {x.signAndExponent, significand};
}

Case CaseGenerator::addition(bool subtract) {
    Case c;
    c.a = operand();
    switch (below(6)) {
        case 0: {  // an exact tie or a near-tie: b is half a unit of a's last place, or nearly
            const int exponent = c.a.signAndExponent & extendedExponentMask;
            const int shift = 64 + static_cast<int>(below(2));
            std::uint64_t half = integerBit;
            if (chance(50)) {
                half += chance(50) ? 1 : allOnes;  // just above or just below the tie
            }
            c.b = withExponent(exponent - shift, half, chance(50));
            break;
        }
        case 1:  // cancellation: b within a few units of a (the operation decides the signs)
            c.b = near(c.a);
            if (subtract == chance(80)) {
                c.b.signAndExponent ^= extendedSignBit;
            }
            break;
        case 2: {  // exponents a little or a word apart
            constexpr int gaps[] = {0, 1, 2, 31, 62, 63, 64, 65, 66, 127, 128, 129};
            const int gap = gaps[below(std::size(gaps))];
            const int exponent = c.a.signAndExponent & extendedExponentMask;
            const bool negative = chance(50);
            c.b = withExponent(exponent - gap, significand(), negative);
            break;
        }
        case 3: {  // near overflow
            const std::uint64_t bitsA = significand();
            c.a = withExponent(largestExponent - static_cast<int>(below(2)), bitsA, false);
            const bool negativeB = chance(20);
            const std::uint64_t bitsB = significand();
            c.b = withExponent(largestExponent - static_cast<int>(below(70)), bitsB, negativeB);
            break;
        }
        default:
            c.b = operand();
            break;
    }
    if (chance(50)) {
        std::swap(c.a, c.b);
    }
    return c;
}

Case CaseGenerator::multiplication() {
    Case c;
    switch (below(6)) {
        case 0: {
            // (2^63 + 2^j)(2^63 + 2^(62-j)) drops exactly 2^63 below its 64 bits: a tie; a step
            // in the last bit of b makes a near-tie.
            const int j = 1 + static_cast<int>(below(61));
            std::uint64_t b = integerBit | (std::uint64_t{1} << (62 - j));
            if (chance(50)) {
                b += chance(50) ? 1 : allOnes;
            }
            c.a = signedNearOne(integerBit | (std::uint64_t{1} << j));
            c.b = signedNearOne(b);
            break;
        }
        case 1: {  // a product near the top of the range or below the normal range
            const int target = extremeExponent();
            const int exponentA = 1 + static_cast<int>(below(largestExponent));
            const int exponentB = std::clamp(target - exponentA + bias, 1, largestExponent);
            c.a = withSignificand(exponentA);
            c.b = withSignificand(exponentB);
            break;
        }
        default:
            c.a = operand();
            c.b = operand();
            break;
    }
    return c;
}

Case CaseGenerator::division() {
    Case c;
    switch (below(6)) {
        case 0: {
            // A quotient next to a midpoint: no quotient of 64-bit significands is one exactly,
            // but a = b (m + 1/2) / 2^64 (or / 2^63), cut to an integer, makes a / b lie a hair
            // from m + 1/2 units of its last place.
            const std::uint64_t b = bits() | integerBit;
            const std::uint64_t m = bits() | integerBit;
            const Wide scaled = Wide{b} * m + (b >> 1);
            const bool large = (scaled >> 127) != 0;
            const std::uint64_t a =
                static_cast<std::uint64_t>(large ? scaled >> 64 : scaled >> 63) + below(3) - 1;
            c.a = signedNearOne(a);
            c.b = signedNearOne(b);
            break;
        }
        case 1: {  // a quotient near the top of the range or below the normal range
            const int target = extremeExponent();
            const int exponentB = 1 + static_cast<int>(below(largestExponent));
            const int exponentA = std::clamp(target + exponentB - bias, 1, largestExponent);
            c.a = withSignificand(exponentA);
            c.b = withSignificand(exponentB);
            break;
        }
        default:
            c.a = operand();
            c.b = operand();
            break;
    }
    return c;
}

Case CaseGenerator::squareRoot() {
    Case c;
    if (chance(30)) {
        // A root next to a midpoint: q = 2m + 1 has 65 bits, and the radicand's 64 bits are the
        // top of q^2, so that its root lies within a hair of q / 2 units.
        const std::uint64_t m = bits() | integerBit;
        const Wide q = (Wide{m} << 1) | 1;  // 65 bits
        // q^2 has 129 or 130 bits: take its top 64 through the top word of (q / 2)^2 x 4.
        const Wide half = q >> 1;         // m
        const Wide square = half * half;  // m^2, 127 or 128 bits; q^2 = 4 m^2 + 4 m + 1
        const Wide top = square + half;   // (q^2 - 1) / 4, its top bits
        const bool longSquare = (top >> 127) != 0;
        std::uint64_t significand = static_cast<std::uint64_t>(longSquare ? top >> 64 : top >> 63);
        significand += below(3) - 1;
        // The root of significand x 2^(e - 63) carries q when e - 63 + (66 or 65) is even.
        int exponent = bias - 40 + static_cast<int>(below(80));
        const bool wantOdd = longSquare;
        if (((exponent - bias) & 1) != (wantOdd ? 1 : 0)) {
            ++exponent;
        }
        c.a = withExponent(exponent, significand, chance(5));
    } else {
        c.a = operand();
    }
    return c;
}

Case CaseGenerator::toDouble() {
    Case c;
    if (chance(40)) {
        // A tie or near-tie between two doubles, normal or subnormal: the first dropped bit set
        // and nothing below it, or one unit off.
        const int e = chance(50) ? -1070 + static_cast<int>(below(2100))  // normal doubles
                                 : -1080 + static_cast<int>(below(60));   // subnormal ones
        const int dropped = e >= -1022 ? 11 : std::min(64, 11 + (-1022 - e));
        std::uint64_t significand = bits() | integerBit;
        if (dropped < 64) {
            significand = (significand >> dropped << dropped) | (std::uint64_t{1} << (dropped - 1));
        } else {
            significand = integerBit;
        }
        if (chance(50)) {
            significand += chance(50) ? 1 : allOnes;
        }
        c.a = withExponent(e + bias, significand, chance(50));
    } else {
        c.a = operand();
    }
    return c;
}

Case CaseGenerator::fromDouble() {
    Case c;
    const std::uint64_t sign = chance(50) ? std::uint64_t{1} << 63 : 0;
    std::uint64_t exponent;
    switch (below(5)) {
        case 0:
            exponent = 0;  // zero and the subnormals
            break;
        case 1:
            exponent = 0x7FF;  // infinities and NaNs, quiet or signalling
            break;
        case 2:
            exponent = chance(50) ? 1 + below(3) : 0x7FE - below(3);
            break;
        default:
            exponent = below(0x800);
            break;
    }
    std::uint64_t fraction = significand() >> 12;
    if (chance(10)) {
        fraction = 0;
    }
    c.word = sign | (exponent << 52) | fraction;
    return c;
}

Case CaseGenerator::fromInteger() {
    Case c;
    c.wordIsSigned = chance(50);
    switch (below(4)) {
        case 0: {
            constexpr std::uint64_t edges[] = {
                0, 1, allOnes, allOnes >> 1, integerBit, integerBit + 1};
            c.word = edges[below(std::size(edges))];
            break;
        }
        case 1:
            c.word = significand();
            break;
        default:
            c.word = bits() >> below(64);
            if (c.wordIsSigned && chance(50)) {
                c.word = std::uint64_t{0} - c.word;
            }
            break;
    }
    return c;
}

Case CaseGenerator::comparison() {
    Case c;
    c.a = operand();
    switch (below(4)) {
        case 0:
            c.b = c.a;
            if (chance(30)) {
                c.b.signAndExponent ^= extendedSignBit;  // -x, and -0 against +0
            }
            break;
        case 1:
            c.b = near(c.a);
            break;
        default:
            c.b = operand();
            break;
    }
    return c;
}

Case CaseGenerator::next(Operation operation) {
    switch (operation) {
        case Operation::add:
            return addition(false);
        case Operation::subtract:
            return addition(true);
        case Operation::multiply:
            return multiplication();
        case Operation::divide:
            return division();
        case Operation::squareRoot:
            return squareRoot();
        case Operation::toDouble:
            return toDouble();
        case Operation::fromDouble:
            return fromDouble();
        case Operation::fromInteger:
            return fromInteger();
        case Operation::compare:
            return comparison();
        case Operation::negate:
        case Operation::magnitude:
            return Case{operand(), {}, 0, false};
    }
    return {};
}

}  // namespace varnosk::extended_test
