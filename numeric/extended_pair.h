#pragma once
// Exact building blocks for the correctly rounded functions: sums and products of extended values
// whose rounding error is recovered exactly, and the test that decides whether an
// approximation hi + lo, known to within a bound, determines the correctly rounded result.
//
// Everything here is plain extended arithmetic, rounding to nearest with a 64-bit significand,
// compiled without contraction or reassociation: the identities below hold for every
// implementation of that arithmetic. There is no fused multiply-add in it, so products are made
// exact by splitting (Dekker).

#include "extended.h"

namespace varnosk::math {

// hi + lo, where hi is the rounded value of an operation and lo its exact rounding error.
struct ExtendedPair {
    extended hi;
    extended lo;
};

// A fast path's result before its rounding test: hi + lo (normalised) lies within `bound` of
// the exact value.
struct Approximation {
    extended hi;
    extended lo;
    extended bound;
};

// A rounded result: `value` is the correctly rounded value whenever `certain` is true.
struct Attempt {
    extended value;
    bool certain;
};

// a + b = hi + lo exactly, in any order of magnitude (Knuth).
inline ExtendedPair twoSum(extended a, extended b) {
    const extended s = a + b;
    const extended bVirtual = s - a;
    const extended aVirtual = s - bVirtual;
    return {s, (a - aVirtual) + (b - bVirtual)};
}

// a + b = hi + lo exactly, when a is zero or the exponent of a is at least that of b (Dekker).
inline ExtendedPair fastTwoSum(extended a, extended b) {
    const extended s = a + b;
    return {s, b - (s - a)};
}

// a = hi + lo with hi of at most 32 significant bits and lo of at most 31 (Veltkamp, with the
// factor 2^32 + 1): products of halves then fit the 64-bit significand exactly.
inline ExtendedPair split(extended a) {
    constexpr extended factor = 4294967297.0;  // 2^32 + 1
    const extended t = factor * a;
    const extended hi = t - (t - a);
    return {hi, a - hi};
}

// a * b = hi + lo exactly, when no partial product leaves the exponent range (Dekker).
inline ExtendedPair twoProduct(extended a, extended b) {
    const extended p = a * b;
    const ExtendedPair x = split(a);
    const ExtendedPair y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// True when every real number within `bound` of hi + lo rounds to hi, so that hi is the
// correctly rounded value of whatever hi + lo approximates to within `bound`. The pair is
// normalised: hi is hi + lo rounded, so |lo| is at most half a unit in the last place of hi.
//
// Rounding is monotonic: if hi + (lo - b) and hi + (lo + b) both round to hi, so does every
// number between them. The two sums lo -+ b are rounded themselves, by at most 2^-64 of
// |lo| + b; widening the bound by 2^-8 of itself covers that as long as the bound is at least
// 2^-118 |hi| (|lo| is at most 2^-64 |hi|), which every caller's bound is by far.
inline bool roundsToHi(extended hi, extended lo, extended bound) {
    const extended widened = bound + bound * 0x1p-8;
    return hi + (lo + widened) == hi && hi + (lo - widened) == hi;
}

inline Attempt attempt(const Approximation& a) {
    return {a.hi, roundsToHi(a.hi, a.lo, a.bound)};
}

}  // namespace varnosk::math
