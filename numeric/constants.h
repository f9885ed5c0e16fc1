#pragma once
// Constants that the computations share, each with the exact value it must have: the last
// digits shown depend on every bit of them.

#include "extended.h"

namespace varnosk {

// The double nearest 3.1415926535898: 3.141592653589800221425321069546043872833251953125,
// bit pattern 400921FB54442D28. It exceeds pi by about 6.98e-15.
inline constexpr double piOfConversion = 3.1415926535898;

// The double nearest 3.1415926: 3.14159260000000006840537025709636509418487548828125,
// bit pattern 400921FB4D12D84A. The distance converts degrees with it, and the bearing
// converts its angle back with its reciprocal.
inline constexpr double piOfDistance = 3.1415926;

// The extended value nearest 1/180: significand B60B60B60B60B60B, biased exponent 3FF7.
inline constexpr extended oneOver180 = extendedFromBits({0x3FF7, 0xB60B60B60B60B60B});

// The extended value nearest 1/piOfConversion (not 1/pi): about 0.318309886183789964.
inline constexpr extended oneOverPiOfConversion = extended(1) / piOfConversion;

// The extended value nearest 1/piOfDistance: significand A2F9839CF27B4031, biased exponent
// 3FFD. The reciprocal of the decimal 3.1415926 would end in ...4130 instead.
inline constexpr extended oneOverPiOfDistance = extendedFromBits({0x3FFD, 0xA2F9839CF27B4031});

}  // namespace varnosk
