#pragma once
// The 80-bit extended format in integer arithmetic, for processors without an x87 unit.
//
// A value is a 64-bit significand with its explicit integer bit and a 16-bit word of sign and
// biased exponent, laid out as extended_bits.h describes. Every operation gives the bits that the
// x87 gives with a 64-bit precision control, rounding to nearest with ties to even and every
// exception masked:
//  - the exact result is formed as a 64-bit significand and a 64-bit word of what lies below it
//    (its top bit the first bit dropped, the others sticky), then rounded once (roundAndPack);
//  - a result below the normal range is rounded once, on the grid of the subnormals;
//  - a result beyond the largest finite value is an infinity;
//  - an invalid operation (inf - inf, 0 x inf, 0/0, inf/inf, the root of a negative number)
//    gives the default NaN; a NaN operand gives itself, made quiet, and of two NaN operands the
//    one with the larger significand wins, the positive one on a tie;
//  - a number over zero is an infinity of the quotient's sign.
// Division by zero, overflow and the invalid operations are faults of the program, but they are
// raised by the checked helpers of extended.h, as in the x87 build, not here.
//
// Everything is constexpr, so constants can be computed at compile time with the very
// arithmetic that computes at run time.

#include <algorithm>
#include <bit>
#include <cassert>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "double_bits.h"
#include "extended_bits.h"
#include "significand_quotient.h"
#include "ties_to_even.h"
#include "wide_integer.h"
#include "wide_square_root.h"

namespace varnosk {

// The integers an extended value converts from: the standard ones, and the 128-bit ones of GCC
// and Clang, which std::integral counts in some standard libraries and modes (libc++, gnu++20)
// and not in others.
template <typename T>
concept ConvertibleInteger =
    std::integral<T> || std::same_as<T, Wide> || std::same_as<T, WideSigned>;

class SoftwareExtended {
  public:
    constexpr SoftwareExtended() = default;

    // Exact: every double is an extended value.
    constexpr SoftwareExtended(double x) : SoftwareExtended(fromDouble(x)) {}  // NOLINT

    // A long double is another format on most processors: no silent conversion through double.
    SoftwareExtended(long double) = delete;

    // Exact for every integer of up to 64 bits; a 128-bit one is rounded once, to nearest with
    // ties to even, as the x87 build's conversion to long double does.
    template <ConvertibleInteger Integer>
    constexpr SoftwareExtended(Integer x) : SoftwareExtended(fromInteger(x)) {}  // NOLINT

    static constexpr SoftwareExtended fromBits(ExtendedBits bits) {
        return SoftwareExtended(bits.signAndExponent, bits.significand);
    }
    constexpr ExtendedBits bits() const { return {signAndExponent_, significand_}; }

    // Rounds to the nearest double (ties to even), subnormal or zero below the double range,
    // infinity beyond it; a NaN keeps its sign and the top 51 bits of its payload, made quiet.
    explicit constexpr operator double() const;

    constexpr SoftwareExtended operator-() const {
        return SoftwareExtended(static_cast<std::uint16_t>(signAndExponent_ ^ extendedSignBit),
                                significand_);
    }
    constexpr SoftwareExtended operator+() const { return *this; }

    friend constexpr SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b) {
        return a.sign() == b.sign() ? addMagnitudes(a, b, a.sign())
                                    : subtractMagnitudes(a, b, a.sign());
    }
    friend constexpr SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) {
        // Not a + (-b): a NaN b takes part in the choice of NaN with its own sign.
        return a.sign() != b.sign() ? addMagnitudes(a, b, a.sign())
                                    : subtractMagnitudes(a, b, a.sign());
    }
    friend constexpr SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b) {
        return multiply(a, b);
    }
    friend constexpr SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b) {
        return quotient(a, b);
    }

    constexpr SoftwareExtended& operator+=(SoftwareExtended b) { return *this = *this + b; }
    constexpr SoftwareExtended& operator-=(SoftwareExtended b) { return *this = *this - b; }
    constexpr SoftwareExtended& operator*=(SoftwareExtended b) { return *this = *this * b; }
    constexpr SoftwareExtended& operator/=(SoftwareExtended b) { return *this = *this / b; }

    // Unordered when either is a NaN; -0 and +0 are equivalent.
    friend constexpr std::partial_ordering operator<=>(SoftwareExtended a, SoftwareExtended b) {
        if (a.isNaN() || b.isNaN()) {
            return std::partial_ordering::unordered;
        }
        const Wide keyA = a.orderKey();
        const Wide keyB = b.orderKey();
        if (keyA == 0 && keyB == 0) {
            return std::partial_ordering::equivalent;
        }
        if (a.sign() != b.sign()) {
            return a.sign() ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        const std::partial_ordering magnitudes = keyA == keyB  ? std::partial_ordering::equivalent
                                                 : keyA < keyB ? std::partial_ordering::less
                                                               : std::partial_ordering::greater;
        return a.sign() ? 0 <=> magnitudes : magnitudes;
    }
    friend constexpr bool operator==(SoftwareExtended a, SoftwareExtended b) {
        return (a <=> b) == 0;
    }

    constexpr bool isNaN() const {
        return exponent() == maximumExponent && (significand_ << 1) != 0;
    }
    constexpr bool isInfinite() const {
        return exponent() == maximumExponent && (significand_ << 1) == 0;
    }
    constexpr bool isFinite() const { return exponent() != maximumExponent; }
    constexpr bool signBit() const { return sign(); }
    constexpr SoftwareExtended magnitude() const {
        return SoftwareExtended(static_cast<std::uint16_t>(signAndExponent_ & ~extendedSignBit),
                                significand_);
    }

    // The correctly rounded square root; -0 for -0, the default NaN below zero.
    constexpr SoftwareExtended squareRoot() const;

  private:
    static constexpr int maximumExponent = 0x7FFF;

    constexpr SoftwareExtended(std::uint16_t signAndExponent, std::uint64_t significand)
        : significand_(significand), signAndExponent_(signAndExponent) {}

    static constexpr SoftwareExtended pack(bool sign, int exponent, std::uint64_t significand) {
        return SoftwareExtended(static_cast<std::uint16_t>((sign ? extendedSignBit : 0) | exponent),
                                significand);
    }
    static constexpr SoftwareExtended zero(bool sign) { return pack(sign, 0, 0); }
    static constexpr SoftwareExtended infinity(bool sign) {
        return pack(sign, maximumExponent, extendedIntegerBit);
    }
    static constexpr SoftwareExtended defaultNaN() { return fromBits(defaultNaNBits); }

    constexpr bool sign() const { return (signAndExponent_ & extendedSignBit) != 0; }
    constexpr int exponent() const { return signAndExponent_ & extendedExponentMask; }
    // A subnormal's exponent field is 0, but its significand counts from the exponent 1.
    constexpr int effectiveExponent() const { return exponent() == 0 ? 1 : exponent(); }
    constexpr Wide orderKey() const { return wide(exponent(), significand_); }
    // The significand with its top bit set, and the exponent that goes with it: a subnormal's
    // significand shifted up.
    constexpr auto normalized() const;

    template <ConvertibleInteger Integer>
    static constexpr SoftwareExtended fromInteger(Integer x) {
        if constexpr (sizeof(Integer) > sizeof(std::uint64_t)) {
            if constexpr (std::same_as<Integer, WideSigned>) {
                if (x < 0) {
                    return fromWideMagnitude(true, Wide{0} - static_cast<Wide>(x));
                }
            }
            return fromWideMagnitude(false, static_cast<Wide>(x));
        } else {
            if constexpr (std::is_signed_v<Integer>) {
                if (x < 0) {
                    return fromMagnitude(true, std::uint64_t{0} - static_cast<std::uint64_t>(x));
                }
            }
            return fromMagnitude(false, static_cast<std::uint64_t>(x));
        }
    }
    static constexpr SoftwareExtended fromMagnitude(bool sign, std::uint64_t magnitude);
    static constexpr SoftwareExtended fromWideMagnitude(bool sign, Wide magnitude);
    static constexpr SoftwareExtended fromDouble(double x);

    // significand + below / 2^64 times 2^(exponent - 16446), rounded once; the significand has
    // its top bit set (or the value is below the normal range).
    static constexpr SoftwareExtended roundAndPack(bool sign, int exponent,
                                                   std::uint64_t significand, std::uint64_t below);
    static constexpr SoftwareExtended roundAndPackBeyondNormal(bool sign, int exponent,
                                                               std::uint64_t significand,
                                                               std::uint64_t below);
    static constexpr SoftwareExtended quietNaNOf(SoftwareExtended a, SoftwareExtended b);
    static constexpr SoftwareExtended addMagnitudes(SoftwareExtended a, SoftwareExtended b,
                                                    bool sign);
    static constexpr SoftwareExtended subtractMagnitudes(SoftwareExtended a, SoftwareExtended b,
                                                         bool signOfA);
    static constexpr SoftwareExtended multiply(SoftwareExtended a, SoftwareExtended b);
    static constexpr SoftwareExtended quotient(SoftwareExtended a, SoftwareExtended b);

    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

namespace software_extended_detail {

// A significand shifted right by `count`, with the bits shifted out below it: exactly up to 64
// of them; beyond, only whether any of them was set, in the lowest bit (which is all that
// rounding needs of them).
struct Aligned {
    std::uint64_t significand;
    std::uint64_t below;
};

constexpr Aligned alignRight(std::uint64_t significand, int count) {
    assert(count >= 0);
    if (count < 64) [[likely]] {
        return {significand >> count, (significand << 1) << (63 - count)};
    }
    if (count == 64) {
        return {0, significand};
    }
    if (count < 128) {
        const bool lost = (significand << (128 - count)) != 0;
        return {0, (significand >> (count - 64)) | (lost ? 1 : 0)};
    }
    return {0, significand != 0 ? 1u : 0u};
}

// (high, low) shifted right by `count` >= 1, whatever is shifted out of `low` kept in its lowest
// bit.
constexpr Aligned shiftRightJamming(std::uint64_t high, std::uint64_t low, int count) {
    assert(count >= 1);
    if (count < 64) {
        const bool lost = (low << (64 - count)) != 0;
        return {high >> count, (high << (64 - count)) | (low >> count) | (lost ? 1 : 0)};
    }
    const Aligned shifted = alignRight(high, count - 64);
    return {0, shifted.significand | (shifted.below != 0 || low != 0 ? 1 : 0)};
}

// A significand with its top bit clear (a subnormal's), shifted up until it is set.
struct Normalized {
    std::uint64_t significand;
    int exponent;
};

constexpr Normalized normalizeSubnormal(std::uint64_t significand) {
    assert(significand != 0);
    const int shift = std::countl_zero(significand);
    return {significand << shift, 1 - shift};
}

}  // namespace software_extended_detail

constexpr auto SoftwareExtended::normalized() const {
    if ((significand_ >> 63) == 0) [[unlikely]] {
        return software_extended_detail::normalizeSubnormal(significand_);
    }
    return software_extended_detail::Normalized{significand_, exponent()};
}

constexpr SoftwareExtended SoftwareExtended::fromMagnitude(bool sign, std::uint64_t magnitude) {
    if (magnitude == 0) {
        return zero(false);  // an integer zero has no sign
    }
    const int shift = std::countl_zero(magnitude);
    return pack(sign, extendedExponentBias + 63 - shift, magnitude << shift);
}

constexpr SoftwareExtended SoftwareExtended::fromWideMagnitude(bool sign, Wide magnitude) {
    if (highWord(magnitude) == 0) {
        return fromMagnitude(sign, lowWord(magnitude));
    }
    // The top 64 bits become the significand and the rest the word below it, rounded once:
    // magnitude = (high + low / 2^64) x 2^(64 - shift).
    const int shift = countLeadingZeros(magnitude);
    const Wide normalized = magnitude << shift;
    return roundAndPack(sign, extendedExponentBias + 127 - shift, highWord(normalized),
                        lowWord(normalized));
}

constexpr SoftwareExtended SoftwareExtended::fromDouble(double x) {
    const auto [biased, fraction, sign] = fieldsOf(x);
    if (biased == doubleExponentMask) {
        if (fraction == 0) {
            return infinity(sign);
        }
        // A NaN keeps its payload and becomes quiet.
        return pack(sign, maximumExponent,
                    extendedIntegerBit | extendedQuietBit | (fraction << 11));
    }
    if (biased == 0) {
        if (fraction == 0) {
            return zero(sign);
        }
        // fraction x 2^-1074 = (fraction << shift) x 2^(exponent - 16446)
        const int shift = std::countl_zero(fraction);
        return pack(sign, 15372 - shift, fraction << shift);
    }
    return pack(sign, biased + (extendedExponentBias - 1023),
                extendedIntegerBit | (fraction << 11));
}

constexpr SoftwareExtended::operator double() const {
    const std::uint64_t signBits = sign() ? std::uint64_t{1} << 63 : 0;
    if (exponent() == maximumExponent) {
        if (isInfinite()) {
            return std::bit_cast<double>(signBits | 0x7FF0000000000000);
        }
        return std::bit_cast<double>(signBits | 0x7FF8000000000000 |
                                     ((significand_ >> 11) & ((std::uint64_t{1} << 52) - 1)));
    }
    // Every subnormal extended value and every normal one below 2^-1075 (half the smallest
    // subnormal double) rounds to zero.
    constexpr int smallestNearDouble = extendedExponentBias - 1075;
    if (significand_ == 0 || exponent() < smallestNearDouble) {
        return std::bit_cast<double>(signBits);
    }
    // value = significand x 2^(e - 63), significand with its top bit set
    const int e = exponent() - extendedExponentBias;
    // Bits to drop: 11 for a normal double, more below 2^-1022, where the grid is 2^-1074.
    const int dropped = e >= -1022 ? 11 : 11 + (-1022 - e);
    const std::uint64_t kept = dropped < 64 ? significand_ >> dropped : 0;
    const std::uint64_t rest = dropped < 64 ? significand_ << (64 - dropped) : significand_;
    const std::uint64_t rounded = kept + (roundsUp(kept, rest) ? 1 : 0);
    if (e < -1022) {
        // A subnormal double; rounding up to 2^52 makes the smallest normal one, as its bits say.
        return std::bit_cast<double>(signBits | rounded);
    }
    // rounded is 2^52 to 2^53; at 2^53 the exponent steps up and the fraction is zero.
    const int biased = e + 1023 + static_cast<int>(rounded >> 53);
    if (biased >= 0x7FF) {
        return std::bit_cast<double>(signBits | 0x7FF0000000000000);
    }
    return std::bit_cast<double>(signBits | (static_cast<std::uint64_t>(biased) << 52) |
                                 (rounded & ((std::uint64_t{1} << 52) - 1)));
}

constexpr SoftwareExtended SoftwareExtended::roundAndPack(bool sign, int exponent,
                                                          std::uint64_t significand,
                                                          std::uint64_t below) {
    if (static_cast<unsigned>(exponent - 1) >= maximumExponent - 1) [[unlikely]] {
        return roundAndPackBeyondNormal(sign, exponent, significand, below);
    }
    const std::uint64_t rounded = significand + (roundsUp(significand, below) ? 1 : 0);
    if (rounded == 0) [[unlikely]] {
        // Carried out of 64 bits: 2^64 is 2^63 one exponent up.
        return exponent + 1 == maximumExponent ? infinity(sign)
                                               : pack(sign, exponent + 1, extendedIntegerBit);
    }
    return pack(sign, exponent, rounded);
}

constexpr SoftwareExtended SoftwareExtended::roundAndPackBeyondNormal(bool sign, int exponent,
                                                                      std::uint64_t significand,
                                                                      std::uint64_t below) {
    if (exponent >= maximumExponent) {
        return infinity(sign);
    }
    // Below the normal range: shift onto the subnormal grid, then round once there.
    const auto [shifted, rest] =
        software_extended_detail::shiftRightJamming(significand, below, 1 - exponent);
    const std::uint64_t rounded = shifted + (roundsUp(shifted, rest) ? 1 : 0);
    // Rounding up to 2^63 makes the smallest normal number.
    return pack(sign, static_cast<int>(rounded >> 63), rounded);
}

constexpr SoftwareExtended SoftwareExtended::quietNaNOf(SoftwareExtended a, SoftwareExtended b) {
    SoftwareExtended chosen = a;
    if (!a.isNaN()) {
        chosen = b;
    } else if (b.isNaN()) {
        if (b.significand_ > a.significand_ ||
            (b.significand_ == a.significand_ && a.sign() && !b.sign())) {
            chosen = b;
        }
    }
    chosen.significand_ |= extendedQuietBit;
    return chosen;
}

constexpr SoftwareExtended SoftwareExtended::addMagnitudes(SoftwareExtended a, SoftwareExtended b,
                                                           bool sign) {
    if (a.exponent() == maximumExponent || b.exponent() == maximumExponent) [[unlikely]] {
        if (a.isNaN() || b.isNaN()) {
            return quietNaNOf(a, b);
        }
        return infinity(sign);
    }
    if (a.effectiveExponent() < b.effectiveExponent()) {
        const SoftwareExtended larger = b;
        b = a;
        a = larger;
    }
    const int exponent = a.effectiveExponent();
    const auto [aligned, below] =
        software_extended_detail::alignRight(b.significand_, exponent - b.effectiveExponent());
    const std::uint64_t sum = a.significand_ + aligned;
    if (sum < aligned) {
        // A carry out of 64 bits: one more bit drops below.
        const std::uint64_t stillBelow = (sum << 63) | (below >> 1) | (below & 1);
        return roundAndPack(sign, exponent + 1, extendedIntegerBit | (sum >> 1), stillBelow);
    }
    if ((sum >> 63) == 0) [[unlikely]] {
        // Both operands subnormal (or zero) and no carry into the integer bit: exact.
        return pack(sign, 0, sum);
    }
    return roundAndPack(sign, exponent, sum, below);
}

constexpr SoftwareExtended SoftwareExtended::subtractMagnitudes(SoftwareExtended a,
                                                                SoftwareExtended b, bool signOfA) {
    if (a.exponent() == maximumExponent || b.exponent() == maximumExponent) [[unlikely]] {
        if (a.isNaN() || b.isNaN()) {
            return quietNaNOf(a, b);
        }
        if (a.isInfinite() && b.isInfinite()) {
            return defaultNaN();
        }
        return a.isInfinite() ? infinity(signOfA) : infinity(!signOfA);
    }
    bool sign = signOfA;
    if (a.effectiveExponent() == b.effectiveExponent()) {
        if (a.significand_ == b.significand_) {
            return zero(false);  // x - x is +0 when rounding to nearest
        }
        if (b.significand_ > a.significand_) {
            sign = !sign;
        }
        // Exact: the difference of two significands on the same exponent, brought up.
        const std::uint64_t difference = b.significand_ > a.significand_
                                             ? b.significand_ - a.significand_
                                             : a.significand_ - b.significand_;
        const int shift = std::countl_zero(difference);
        return roundAndPack(sign, a.effectiveExponent() - shift, difference << shift, 0);
    }
    if (a.effectiveExponent() < b.effectiveExponent()) {
        const SoftwareExtended larger = b;
        b = a;
        a = larger;
        sign = !sign;
    }
    const int exponent = a.effectiveExponent();
    const int gap = exponent - b.effectiveExponent();
    const auto [aligned, below] = software_extended_detail::alignRight(b.significand_, gap);
    // (a, 0) - (aligned, below) on two words.
    const std::uint64_t low = std::uint64_t{0} - below;
    const std::uint64_t high = a.significand_ - aligned - (below != 0 ? 1 : 0);
    if ((high >> 63) != 0) {
        return roundAndPack(sign, exponent, high, low);
    }
    if (gap >= 2) {
        // a has its top bit set and the aligned b is below 2^62: one bit cancels at most, and
        // the sticky bit of a long shift stays below the rounding position.
        return roundAndPack(sign, exponent - 1, (high << 1) | (low >> 63), low << 1);
    }
    // One exponent apart: any number of bits may cancel, and nothing was jammed.
    Wide difference = wide(high, low);
    const int shift = countLeadingZeros(difference);
    difference <<= shift;
    return roundAndPack(sign, exponent - shift, highWord(difference), lowWord(difference));
}

constexpr SoftwareExtended SoftwareExtended::multiply(SoftwareExtended a, SoftwareExtended b) {
    const bool sign = a.sign() != b.sign();
    if (a.exponent() == maximumExponent || b.exponent() == maximumExponent) [[unlikely]] {
        if (a.isNaN() || b.isNaN()) {
            return quietNaNOf(a, b);
        }
        if (a.significand_ == 0 || b.significand_ == 0) {
            return defaultNaN();  // infinity times zero
        }
        return infinity(sign);
    }
    if (a.significand_ == 0 || b.significand_ == 0) {
        return zero(sign);
    }
    const auto [significandA, exponentA] = a.normalized();
    const auto [significandB, exponentB] = b.normalized();
    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    Wide p = product(significandA, significandB);
    int exponent = exponentA + exponentB - (extendedExponentBias - 1);
    if ((highWord(p) >> 63) == 0) {
        p <<= 1;
        --exponent;
    }
    return roundAndPack(sign, exponent, highWord(p), lowWord(p));
}

constexpr SoftwareExtended SoftwareExtended::quotient(SoftwareExtended a, SoftwareExtended b) {
    const bool sign = a.sign() != b.sign();
    if (a.exponent() == maximumExponent || b.exponent() == maximumExponent) [[unlikely]] {
        if (a.isNaN() || b.isNaN()) {
            return quietNaNOf(a, b);
        }
        if (a.isInfinite()) {
            return b.isInfinite() ? defaultNaN() : infinity(sign);
        }
        return zero(sign);  // a finite number over infinity
    }
    if (b.significand_ == 0) [[unlikely]] {
        return a.significand_ == 0 ? defaultNaN() : infinity(sign);
    }
    if (a.significand_ == 0) {
        return zero(sign);
    }
    const auto [significandA, exponentA] = a.normalized();
    const auto [significandB, exponentB] = b.normalized();
    const auto [significand, below, step] =
        quotientOfSignificands(significandA, significandB, divideWide);
    const int exponent = exponentA - exponentB + extendedExponentBias + step;
    return roundAndPack(sign, exponent, significand, below);
}

constexpr SoftwareExtended SoftwareExtended::squareRoot() const {
    if (exponent() == maximumExponent) [[unlikely]] {
        if (isNaN()) {
            return quietNaNOf(*this, *this);
        }
        return sign() ? defaultNaN() : *this;
    }
    if (significand_ == 0) {
        return *this;  // the root of -0 is -0
    }
    if (sign()) {
        return defaultNaN();
    }
    const auto [significand, biased] = normalized();
    // value = significand x 2^(e - 63). With e odd, the root of significand x 2^64 (in
    // [2^63.5, 2^64)) carries it; with e even, that of significand x 2^63 (in [2^63, 2^63.5)).
    const int e = biased - extendedExponentBias;
    const bool odd = (e & 1) != 0;
    // Built from its words: a shift of a 128-bit word by a variable count is a call into the
    // run-time library on WebAssembly.
    const Wide radicand = odd ? wide(significand, 0) : wide(significand >> 1, significand << 63);
    const auto [root, remainder] = integerSquareRoot(radicand);
    // The next bit of the root is 1 when (2 root + 1)^2 <= 4 radicand, that is when the
    // remainder exceeds the root; what is left of four times the remainder is the sticky rest.
    const bool nextBit = remainder > root;
    const bool rest = nextBit ? ((remainder << 2) - ((Wide{root} << 2) + 1)) != 0 : remainder != 0;
    const std::uint64_t below = (nextBit ? std::uint64_t{1} << 63 : 0) | (rest ? 1 : 0);
    const int resultExponent = (odd ? (e - 1) / 2 : e / 2) + extendedExponentBias;
    return roundAndPack(false, resultExponent, root, below);
}

}  // namespace varnosk
