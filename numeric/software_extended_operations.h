#pragma once
// The software extended type as the one extended type of the program: the same free operations
// that x87_extended.h offers on long double. Included through extended.h only.

#include "software_extended.h"

namespace varnosk {

using extended = SoftwareExtended;

constexpr extended extendedFromBits(ExtendedBits bits) {
    return SoftwareExtended::fromBits(bits);
}

constexpr ExtendedBits bitsOf(extended x) {
    return x.bits();
}

constexpr extended magnitude(extended x) {
    return x.magnitude();
}

constexpr bool isNaN(extended x) {
    return x.isNaN();
}

constexpr bool isFinite(extended x) {
    return x.isFinite();
}

constexpr bool isInfinite(extended x) {
    return x.isInfinite();
}

constexpr bool signBit(extended x) {
    return x.signBit();
}

constexpr extended squareRoot(extended x) {
    return x.squareRoot();
}

}  // namespace varnosk
