#include "tools/lanes/gps_lanes.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tools/lanes/gps_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/constants.h"
#include "numeric/lanes/columns-inl.h"
#include "numeric/lanes/lane_arctangent-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/lane_sine_cosine-inl.h"
#include "numeric/lanes/scalar_functions-inl.h"
#include "tools/gps.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

namespace {

// Each step below is the step of the same name in tools/gps.cpp, with the same operations in the
// same order; the branches of the bearing are taken by selecting between both sides.
template <class D>
struct GpsLanes {
    using V = hn::Vec<D>;
    using M = hn::Mask<D>;
    using X = LaneExtended<V>;

    D d;
    X piOfDistance = constant(d, varnosk::piOfDistance);
    X piOfConversion = constant(d, varnosk::piOfConversion);
    X oneOver180 = constant(d, varnosk::oneOver180);
    X oneOverPiOfDistance = constant(d, varnosk::oneOverPiOfDistance);
    X half = constant(d, 0.5);
    X twiceEarthRadius = constant(d, 2 * static_cast<extended>(earthRadius));
    X oneEighty = constant(d, 180);
    X threeSixty = constant(d, 360);

    X wide(V x, M& undecided) const { return fromDouble(d, x, undecided); }

    V radiansOfDistance(X degrees, M& undecided) const {
        return store(
            multiply(d, multiply(d, degrees, piOfDistance, undecided), oneOver180, undecided));
    }

    V sineOfHalf(V angle, M& undecided) const {
        const V halved = store(multiply(d, wide(angle, undecided), half, undecided));
        return store(sineOrCosine(d, false, halved, undecided));
    }

    V distance(V lon1, V lat1, V lon2, V lat2, M& undecided) const {
        const V phi1 = radiansOfDistance(wide(lat1, undecided), undecided);
        const V phi2 = radiansOfDistance(wide(lat2, undecided), undecided);
        const V deltaPhi =
            store(subtract(d, wide(phi1, undecided), wide(phi2, undecided), undecided));
        const V deltaLambda = radiansOfDistance(
            subtract(d, wide(lon1, undecided), wide(lon2, undecided), undecided), undecided);
        const V a = sineOfHalf(deltaPhi, undecided);
        const V b = sineOfHalf(deltaLambda, undecided);
        const X cosPhi1 = sineOrCosine(d, true, phi1, undecided);
        const X cosPhi2 = sineOrCosine(d, true, phi2, undecided);
        const X p = multiply(d, cosPhi1, cosPhi2, undecided);
        const X wideB = wide(b, undecided);
        const X pbb = multiply(d, multiply(d, p, wideB, undecided), wideB, undecided);
        const X wideA = wide(a, undecided);
        const V h = store(add(d, pbb, multiply(d, wideA, wideA, undecided), undecided));
        const V s = store(squareRoot(d, wide(h, undecided), undecided));
        const X arcsine = lanes::HWY_NAMESPACE::arcsine(d, s, undecided);
        return store(multiply(d, arcsine, twiceEarthRadius, undecided));
    }

    V bearing(V lon1, V lat1, V lon2, V lat2, M& undecided) const {
        const X wideLat1 = wide(lat1, undecided);
        const X wideLat2 = wide(lat2, undecided);
        const V meanLatitude =
            store(multiply(d, add(d, wideLat1, wideLat2, undecided), half, undecided));
        // A zero difference (due east or west) is out of the lanes' range: such an element is
        // the scalar path's, and so theta is never the constant 90 here.
        const X latitudeDifference = subtract(d, wideLat1, wideLat2, undecided);
        const V meanLatitudeRadians =
            store(multiply(d, multiply(d, wide(meanLatitude, undecided), piOfConversion, undecided),
                           oneOver180, undecided));
        const X cosMeanLatitude = sineOrCosine(d, true, meanLatitudeRadians, undecided);
        const X longitudeDifference =
            subtract(d, wide(lon1, undecided), wide(lon2, undecided), undecided);
        const X scaledLongitudeDifference =
            multiply(d, cosMeanLatitude, longitudeDifference, undecided);
        const V q = store(divide(d, scaledLongitudeDifference, latitudeDifference, undecided));
        const X arctangent = lanes::HWY_NAMESPACE::arctangent(d, q, undecided);
        V theta = store(multiply(d, multiply(d, arctangent, oneEighty, undecided),
                                 oneOverPiOfDistance, undecided));

        // Each turn counts its own undecided lanes only where it is taken.
        const M northOfEnd = hn::Gt(lat1, lat2);
        M turnUndecided = hn::FirstN(d, 0);
        const V turned = store(add(d, wide(theta, turnUndecided), oneEighty, turnUndecided));
        undecided = hn::Or(undecided, hn::And(northOfEnd, turnUndecided));
        theta = hn::IfThenElse(northOfEnd, turned, theta);

        const M negative = hn::Lt(theta, hn::Zero(d));
        M wrapUndecided = hn::FirstN(d, 0);
        const V wrapped = store(add(d, threeSixty, wide(theta, wrapUndecided), wrapUndecided));
        undecided = hn::Or(undecided, hn::And(negative, wrapUndecided));
        return hn::IfThenElse(negative, wrapped, theta);
    }
};

}  // namespace

void gpsColumns(GpsColumns operands, GpsResultColumns results, std::size_t count) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    const GpsLanes<decltype(d)> gps{d};
    // The tail is padded with a leg that computes in range.
    overColumns<4, 2>(d, {operands.lon1, operands.lat1, operands.lon2, operands.lat2},
                      {1.0, 1.0, 2.0, 2.0}, {results.distance, results.bearing}, results.undecided,
                      count, [&](const V* in, V* out, hn::Mask<decltype(d)>& undecided) {
                          out[0] = gps.distance(in[0], in[1], in[2], in[3], undecided);
                          out[1] = gps.bearing(in[0], in[1], in[2], in[3], undecided);
                      });
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varnosk::lanes {

HWY_EXPORT(gpsColumns);

void gpsInLanes(GpsColumns operands, GpsResultColumns results, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(gpsColumns)(operands, results, count);
}

}  // namespace varnosk::lanes
#endif
