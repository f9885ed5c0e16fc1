#pragma once
// The generated tables write each extended value as its bit pattern: x(sign and exponent,
// significand). The value is built at compile time by the program's own extended arithmetic.

#include <cstdint>

#include "../extended.h"

namespace varnosk::math::tables {

constexpr extended x(std::uint16_t signAndExponent, std::uint64_t significand) {
    return extendedFromBits({signAndExponent, significand});
}

}  // namespace varnosk::math::tables
