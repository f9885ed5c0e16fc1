#pragma once
// Triple-extended arithmetic for the accurate paths of the correctly rounded functions: a value
// is hi + mid + lo, three extended values that do not overlap, about 190 significant bits.
//
// The accurate paths run only for the rare arguments whose fast result lies too close to a
// rounding boundary, so these operations favour being simple to check over speed. Each
// operation keeps every product and sum of the two leading words exactly and rounds only in
// the third word: its relative error is below 2^-185 (tests/functions measure it against MPFR),
// unless an addition cancels, which the callers avoid or account for.

#include "extended.h"
#include "extended_pair.h"

namespace varnosk::math {

struct Triple {
    extended hi = 0;
    extended mid = 0;
    extended lo = 0;
};

inline Triple tripleOf(extended x) {
    return {x, 0, 0};
}

// Three extended values of any overlap, largest roughly first, to a triple of the same sum (exact
// as long as that sum fits three words; otherwise the last bits of lo are rounded).
Triple normalized(extended a, extended b, extended c);

Triple operator-(const Triple& x);
Triple operator+(const Triple& x, const Triple& y);
Triple operator-(const Triple& x, const Triple& y);
Triple operator*(const Triple& x, const Triple& y);
Triple operator*(const Triple& x, extended y);
Triple operator/(const Triple& x, const Triple& y);
// Square root of a value that is zero or positive: the correctly rounded root of hi, refined
// twice by Newton's method.
Triple tripleSquareRoot(const Triple& x);

// An exact running sum of extended values (Shewchuk's expansion arithmetic): each added term is
// kept exactly, however the terms cancel. For sums whose result may be far smaller than the
// terms, such as an angle reduced by a multiple of pi/2.
class ExactSum {
  public:
    void add(extended term);
    // The sum, rounded to about 190 bits relative to itself.
    Triple value() const;

  private:
    static constexpr int capacity = 48;
    extended parts_[capacity] = {};  // non-overlapping, smallest magnitude first
    int count_ = 0;
};

// How far the accurate paths' triples may lie from the exact value, relative to it: each
// function's analysis shows a few bits less, and this is what their rounding uses.
inline constexpr extended accurateRelativeBound = 0x1p-175;

// Rounds a triple to the nearest extended value. `relativeBound` is how far, relative to hi, the
// triple may lie from the value it stands for; `certain` is true when every value within that
// distance has the same nearest extended value. hi must not be zero.
Attempt roundToNearest(const Triple& x, extended relativeBound);

// A function's correctly rounded value at x: the fast path's when its rounding test is
// certain, the accurate path's otherwise.
inline extended fastOrAccurate(double x, Approximation (*fastApproximation)(double),
                               Triple (*accurateValue)(double)) {
    const Attempt fast = attempt(fastApproximation(x));
    return fast.certain ? fast.value
                        : roundToNearest(accurateValue(x), accurateRelativeBound).value;
}

}  // namespace varnosk::math
