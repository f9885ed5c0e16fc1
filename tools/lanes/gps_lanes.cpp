/*
 * Computes the distance and the bearing between pairs of longitude and latitude points, a SIMD
 * vector of pairs at a time. Doubles are widened to enclosures, carried through a formula and
 * stored back as doubles at fixed points, while a mask passed by reference from helper to helper
 * gathers the lanes that could not be settled. The outer entry point dispatches to the build for
 * the running CPU, which walks the columns and calls both formulas on each vector. The two share
 * one mask, so a single flag covers both results of an element.
 */
#include "tools/lanes/gps_lanes.h"

#undef HWY_TARGET_INCLUDE
// Highway includes this path again for each target it compiles, so it must name this very file and
// be defined before foreach_target.h.
#define HWY_TARGET_INCLUDE "tools/lanes/gps_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/constants.h"
#include "numeric/lanes/columns-inl.h"
#include "numeric/lanes/lane_arctangent-inl.h"
#include "numeric/lanes/lane_enclosure-inl.h"
#include "numeric/lanes/lane_sine_cosine-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"
#include "tools/gps.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

namespace {

// Each step below is the step of the same name in tools/gps.cpp, with the same operations in the
// same order, on enclosures of its extended values (lane_enclosure-inl.h); the branches of the
// bearing are taken by selecting between both sides.
template <class D>
struct GpsLanes {
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    using X = Enclosure<V>;

    // Must stay the first member: the constants below are initialised from it in declaration
    // order, and gpsColumns sets it alone by aggregate initialisation.
    D d;
    X piOfDistance = enclosedConstant(d, varnosk::piOfDistance);
    X piOfConversion = enclosedConstant(d, varnosk::piOfConversion);
    X oneOver180 = enclosedConstant(d, varnosk::oneOver180);
    X oneOverPiOfDistance = enclosedConstant(d, varnosk::oneOverPiOfDistance);
    X twiceEarthRadius = enclosedConstant(d, 2 * static_cast<extended>(earthRadius));
    X oneEighty = enclosedConstant(d, 180);
    X threeSixty = enclosedConstant(d, 360);

    // Opens a double for enclosure arithmetic; stored() is the way back and marks a rounding to
    // double. Dropping or adding such a pair moves a rounding point, and results could then differ
    // from the scalar ones in the last bit.
    X wide(V x, M& undecided) const { return enclosedDouble(d, x, undecided); }
    V stored(X x, M& undecided) const { return store(d, x, undecided); }
    X times(X x, X y, M& undecided) const { return multiply(d, x, y, undecided); }

    X sine(V x, M& undecided) const {
        return enclosedFunction(
            d, ScalarFunction::sine, x, [&] { return sineOrCosineSeries(d, false, x); }, undecided);
    }
    X cosine(V x, M& undecided) const {
        return enclosedFunction(
            d, ScalarFunction::cosine, x, [&] { return sineOrCosineSeries(d, true, x); },
            undecided);
    }

    // Takes an enclosure rather than a double so that a difference of longitudes can enter without
    // being rounded first.
    V radiansOfDistance(X degrees, M& undecided) const {
        return stored(times(times(degrees, piOfDistance, undecided), oneOver180, undecided),
                      undecided);
    }

    // Rounds twice, once for the halved angle and once for its sine.
    V sineOfHalf(V angle, M& undecided) const {
        const V halved = stored(scale(d, wide(angle, undecided), 0.5, undecided), undecided);
        return stored(sine(halved, undecided), undecided);
    }

    // The haversine formula: h = cos(phi1) * cos(phi2) * b^2 + a^2, where a and b are the sines of
    // half the latitude and longitude differences, and the distance is twice the earth's radius
    // times arcsin(sqrt(h)).
    V distance(V lon1, V lat1, V lon2, V lat2, M& undecided) const {
        const V phi1 = radiansOfDistance(wide(lat1, undecided), undecided);
        const V phi2 = radiansOfDistance(wide(lat2, undecided), undecided);
        const V deltaPhi =
            stored(subtract(d, wide(phi1, undecided), wide(phi2, undecided), undecided), undecided);
        // Longitudes are subtracted in degrees and then converted, while latitudes are converted
        // and stored first and then subtracted; the two orders round differently and are not
        // interchangeable.
        const V deltaLambda = radiansOfDistance(
            subtract(d, wide(lon1, undecided), wide(lon2, undecided), undecided), undecided);
        const V a = sineOfHalf(deltaPhi, undecided);
        const V b = sineOfHalf(deltaLambda, undecided);
        const X cosPhi1 = cosine(phi1, undecided);
        const X cosPhi2 = cosine(phi2, undecided);
        const X p = times(cosPhi1, cosPhi2, undecided);
        const X wideB = wide(b, undecided);
        // Multiplied from left to right as (p * b) * b; p * (b * b) would round differently.
        const X pbb = times(times(p, wideB, undecided), wideB, undecided);
        const X wideA = wide(a, undecided);
        const V h = stored(add(d, pbb, times(wideA, wideA, undecided), undecided), undecided);
        const V s = stored(squareRoot(d, wide(h, undecided), undecided), undecided);
        const X arcsine = enclosedFunction(
            d, ScalarFunction::arcsine, s, [&] { return arcsineSeries(d, s); }, undecided);
        return stored(times(arcsine, twiceEarthRadius, undecided), undecided);
    }

    // Takes the arctangent of cos(mean latitude) * (lon1 - lon2) / (lat1 - lat2) in degrees, then
    // moves it into the right quadrant. From longitude 0, latitude 0 to 1, 1 the quotient is just
    // under 1 and the bearing about 45; the way back has the same quotient but starts at the
    // higher latitude, so it becomes about 225.
    V bearing(V lon1, V lat1, V lon2, V lat2, M& undecided) const {
        const X wideLat1 = wide(lat1, undecided);
        const X wideLat2 = wide(lat2, undecided);
        const V meanLatitude =
            stored(scale(d, add(d, wideLat1, wideLat2, undecided), 0.5, undecided), undecided);
        // Due east or west the difference is an exact zero and theta the constant 90; the
        // division's steps count their undecided lanes only elsewhere.
        const M dueEastOrWest = hn::Eq(lat1, lat2);
        // FirstN with 0 gives an empty mask.
        M divisionUndecided = hn::FirstN(d, 0);
        const X latitudeDifference = subtract(d, wideLat1, wideLat2, divisionUndecided);
        const V meanLatitudeRadians = stored(
            times(times(wide(meanLatitude, divisionUndecided), piOfConversion, divisionUndecided),
                  oneOver180, divisionUndecided),
            divisionUndecided);
        const X cosMeanLatitude = cosine(meanLatitudeRadians, divisionUndecided);
        const X longitudeDifference = subtract(d, wide(lon1, divisionUndecided),
                                               wide(lon2, divisionUndecided), divisionUndecided);
        const X scaledLongitudeDifference =
            times(cosMeanLatitude, longitudeDifference, divisionUndecided);
        const V q =
            stored(divide(d, scaledLongitudeDifference, latitudeDifference, divisionUndecided),
                   divisionUndecided);
        const X arctangent = enclosedFunction(
            d, ScalarFunction::arctangent, q, [&] { return arctangentSeries(d, q); },
            divisionUndecided);
        const V computedTheta = stored(times(times(arctangent, oneEighty, divisionUndecided),
                                             oneOverPiOfDistance, divisionUndecided),
                                       divisionUndecided);
        // AndNot negates its first operand, so this keeps the undecided lanes whose latitudes
        // differ.
        undecided = hn::Or(undecided, hn::AndNot(dueEastOrWest, divisionUndecided));
        // A lane given 90 here passes through the rest unchanged: equal latitudes rule out the
        // turn, and 90 is not negative.
        V theta = hn::IfThenElse(dueEastOrWest, hn::Set(d, 90.0), computedTheta);

        // Each turn counts its own undecided lanes only where it is taken.
        const M northOfEnd = hn::Gt(lat1, lat2);
        M turnUndecided = hn::FirstN(d, 0);
        const V turned =
            stored(add(d, wide(theta, turnUndecided), oneEighty, turnUndecided), turnUndecided);
        undecided = hn::Or(undecided, hn::And(northOfEnd, turnUndecided));
        theta = hn::IfThenElse(northOfEnd, turned, theta);

        // Tested after the turn, and the order matters. From longitude 0, latitude 1 to 1, 0 the
        // arctangent is about -45 and the turn makes it 135, which needs no wrap; wrapping first
        // would give 315 and then 495. Without a turn, -45 wraps to 315.
        const M negative = hn::Lt(theta, hn::Zero(d));
        M wrapUndecided = hn::FirstN(d, 0);
        const V wrapped =
            stored(add(d, threeSixty, wide(theta, wrapUndecided), wrapUndecided), wrapUndecided);
        undecided = hn::Or(undecided, hn::And(negative, wrapUndecided));
        return hn::IfThenElse(negative, wrapped, theta);
    }
};

}  // namespace

void gpsColumns(GpsColumns operands, GpsResultColumns results, std::size_t count) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    // Built once before the loop, so the enclosed constants are shared by all vectors.
    const GpsLanes<decltype(d)> gps{d};
    // The tail is padded with a leg that computes in range.
    overColumns<4, 2>(d, {operands.lon1, operands.lat1, operands.lon2, operands.lat2},
                      {1.0, 1.0, 2.0, 2.0}, {results.distance, results.bearing}, results.undecided,
                      count, [&](const V* in, V* out, hn::Mask<decltype(d)>& undecided) {
                          // The indices follow the order of the column list above, longitude
                          // before latitude, and the padding values follow it too; all of them
                          // must change together.
                          out[0] = gps.distance(in[0], in[1], in[2], in[3], undecided);
                          out[1] = gps.bearing(in[0], in[1], in[2], in[3], undecided);
                      });
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varnosk::lanes {

// Builds the table of per-target functions, so it belongs in the part compiled once and in the
// namespace that encloses the per-target ones.
HWY_EXPORT(gpsColumns);

// Chooses among the compiled targets at run time, by what the CPU supports.
void gpsInLanes(GpsColumns operands, GpsResultColumns results, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(gpsColumns)(operands, results, count);
}

}  // namespace varnosk::lanes
#endif
