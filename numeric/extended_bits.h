#pragma once
// The bit pattern of an 80-bit extended value, the same whichever arithmetic computes it: a sign,
// a 15-bit biased exponent and a 64-bit significand whose top bit is the explicit integer bit.
//
//   exponent 0              zero (significand 0) or subnormal: significand x 2^-16445
//   exponent 1 to 32766     normal, integer bit set: significand x 2^(exponent - 16446)
//   exponent 32767          infinity (significand 2^63) or NaN (any other significand with the
//                           integer bit set; quiet when bit 62 is set as well)
//
// Tables and constants are written as bit patterns, so that no compiler's own long double
// decides a bit of them.

#include <cstdint>

namespace varnosk {

struct ExtendedBits {
    std::uint16_t signAndExponent = 0;
    std::uint64_t significand = 0;

    friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

inline constexpr int extendedExponentBias = 16383;
inline constexpr std::uint16_t extendedExponentMask = 0x7FFF;
inline constexpr std::uint16_t extendedSignBit = 0x8000;
inline constexpr std::uint64_t extendedIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t extendedQuietBit = std::uint64_t{1} << 62;

// The x87's default NaN ("real indefinite"), the result of an invalid operation: negative, quiet,
// nothing else in its significand.
inline constexpr ExtendedBits defaultNaNBits{0xFFFF, extendedIntegerBit | extendedQuietBit};

}  // namespace varnosk
