#pragma once
// How the generated tables write their values: an extended value as its bit pattern,
// x(sign and exponent, significand), built at compile time by the program's own extended
// arithmetic; a value of about 190 bits as a Triple of three of them, {hi, mid, lo}; a
// fixed-point word as wide(high 64 bits, low 64 bits).

#include <cstdint>

#include "../extended.h"
#include "../extended_triple.h"
#include "../wide_integer.h"

namespace varnosk::math::tables {

constexpr extended x(std::uint16_t signAndExponent, std::uint64_t significand) {
    return extendedFromBits({signAndExponent, significand});
}

}  // namespace varnosk::math::tables
