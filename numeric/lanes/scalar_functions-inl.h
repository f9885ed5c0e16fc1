// The scalar functions in the lanes that their series do not cover: each such lane's argument
// goes to the scalar function (math_functions.h) and its extended result comes back as a pair,
// the scalar path's by construction; and the series' value rounded once where it decides. A
// lane that is undecided already is not computed, and one whose argument is outside the
// function's domain is flagged and not computed either, so that its domain error is reported
// once, by the scalar path, in element order. Included once per Highway target.

#if defined(VARNOSK_NUMERIC_LANES_SCALAR_FUNCTIONS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef VARNOSK_NUMERIC_LANES_SCALAR_FUNCTIONS_INL_H_
#undef VARNOSK_NUMERIC_LANES_SCALAR_FUNCTIONS_INL_H_
#else
#define VARNOSK_NUMERIC_LANES_SCALAR_FUNCTIONS_INL_H_
#endif

#include <hwy/highway.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "numeric/extended.h"
#include "numeric/lanes/lane_double_double-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/math_functions.h"
#include "numeric/ties_to_even.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Of these only the arcsine reports a domain error (outside [-1, 1]), and elementwise flags such
// arguments instead of passing them; sine and cosine give NaN without a report from 2^53 on, and
// a NaN result is flagged as out of range.
enum class ScalarFunction { sine, cosine, arctangent, arcsine };

inline extended scalarValue(ScalarFunction function, double argument) {
    switch (function) {
        case ScalarFunction::sine:
            return math::sin(argument);
        case ScalarFunction::cosine:
            return math::cos(argument);
        case ScalarFunction::arctangent:
            return math::atan(argument);
        case ScalarFunction::arcsine:
            break;
    }
    return math::asin(argument);
}

// An extended value as a pair: hi = RN(x), and x - hi, which is exact in extended and has at
// most 11 bits; a zero is itself, with its sign. Outside the lanes' range (NaN included) the lane
// is flagged. Read from the bits:
// the top 53 of the significand rounded by the 11 below them, and those 11 less a unit of hi
// where they round up; the software type's conversion and subtraction cost more than that.
inline bool pairOfExtended(extended x, double& hi, double& lo) {
    const ExtendedBits bits = bitsOf(x);
    const double sign = (bits.signAndExponent & extendedSignBit) != 0 ? -1.0 : 1.0;
    if ((bits.signAndExponent & 0x7FFF) == 0 && bits.significand == 0) {
        // An exact zero, its sign kept in both parts, so that hi + lo keeps it too.
        hi = sign * 0.0;
        lo = hi;
        return true;
    }
    const int exponent = (bits.signAndExponent & 0x7FFF) - extendedExponentBias;
    // 2^-400 <= |x| < 2^400, so that hi is in range; subnormals, infinities and NaN are not.
    if (exponent < -400 || exponent >= 400) {
        return false;
    }
    constexpr int droppedBits = 11;
    const std::uint64_t kept = bits.significand >> droppedBits;
    const std::uint64_t rest = bits.significand & ((std::uint64_t{1} << droppedBits) - 1);
    const bool up = roundsUp(kept, rest, std::uint64_t{1} << (droppedBits - 1));
    // 2^(exponent - 52), the last bit of hi, a normal double throughout the range.
    const double unit =
        std::bit_cast<double>(static_cast<std::uint64_t>(exponent - 52 + 1023) << 52);
    hi = sign * (static_cast<double>(kept + (up ? 1 : 0)) * unit);
    const std::int64_t below =
        static_cast<std::int64_t>(rest) - (up ? std::int64_t{1} << droppedBits : 0);
    lo = sign * (static_cast<double>(below) * (unit * 0x1p-11));
    return true;
}

// The scalar function in the lanes `computed`, `others`' value in the rest; out of line, as
// most calls need it in no lane at all.
template <class D, class V = hn::Vec<D>>
HWY_NOINLINE LaneExtended<V> scalarInLanes(D d, ScalarFunction function, V argument,
                                           hn::Mask<D> computed, LaneExtended<V> others,
                                           hn::Mask<D>& failed) {
    constexpr std::size_t most = HWY_MAX_BYTES / sizeof(double);
    alignas(64) double arguments[most];
    alignas(64) double compute[most];
    alignas(64) double hi[most];
    alignas(64) double lo[most];
    hn::Store(argument, d, arguments);
    hn::Store(hn::IfThenElseZero(computed, hn::Set(d, 1.0)), d, compute);
    hn::Store(others.hi, d, hi);
    hn::Store(others.lo, d, lo);
    const std::size_t lanes = hn::Lanes(d);
    for (std::size_t i = 0; i < lanes; ++i) {
        if (compute[i] != 0.0) {
            if (!pairOfExtended(scalarValue(function, arguments[i]), hi[i], lo[i])) {
                hi[i] = std::numeric_limits<double>::quiet_NaN();  // flagged below
            }
        }
    }
    const V resultHi = hn::Load(d, hi);
    failed = hn::And(computed, hn::IsNaN(resultHi));
    return {resultHi, hn::Load(d, lo)};
}

// The scalar function's value for the lanes in `wanted` that are not undecided, `others`' value
// for the rest.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> elementwiseWhere(D d, ScalarFunction function, V argument,
                                            hn::Mask<D> wanted, LaneExtended<V> others,
                                            hn::Mask<D>& undecided) {
    if (function == ScalarFunction::arcsine) {
        undecided =
            hn::Or(undecided, hn::AndNot(hn::Le(hn::Abs(argument), hn::Set(d, 1.0)), wanted));
    }
    const hn::Mask<D> computed = hn::AndNot(undecided, wanted);
    // Where the series covered every lane, nothing goes through memory.
    if (hn::AllFalse(d, computed)) {
        return others;
    }
    hn::Mask<D> failed = hn::FirstN(d, 0);
    const LaneExtended<V> result = scalarInLanes(d, function, argument, computed, others, failed);
    undecided = hn::Or(undecided, failed);
    return result;
}

// A function's value from its series (lane_double_double-inl.h) rounded once where the series
// covers the argument and the rounding is decided, the scalar function in every other lane that
// is not undecided. `fast`, where given, marks the lanes the series decided.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> roundedOrScalar(D d, ScalarFunction function, V x,
                                           const SeriesValue<D>& series, hn::Mask<D>& undecided,
                                           hn::Mask<D>* fast) {
    hn::Mask<D> approximationUndecided = hn::Not(series.covered);
    const LaneExtended<V> rounded = roundToExtended(
        d, series.value.hi, series.value.lo, hn::Zero(d), series.bound, approximationUndecided);
    if (fast != nullptr) {
        *fast = hn::AndNot(approximationUndecided, hn::Not(undecided));
    }
    return elementwiseWhere(d, function, x, approximationUndecided, rounded, undecided);
}

// An extended constant as a pair in every lane.
template <class D, class V = hn::Vec<D>>
HWY_INLINE LaneExtended<V> constant(D d, extended x) {
    double hi = 0;
    double lo = 0;
    pairOfExtended(x, hi, lo);
    return {hn::Set(d, hi), hn::Set(d, lo)};
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif  // include guard toggled per target
