/*
 * Solves the haversine distance, a flat-map bearing and a triangle given two sides and their
 * included angle. Products and sums are carried in extended, and each cast to double is a
 * deliberate rounding point, so moving or merging one can change the last bits of a result. The
 * functions share no state, and operands must already be in range.
 */
#include "unchecked.h"

#include "numeric/arcsine.h"
#include "numeric/arctangent.h"
#include "numeric/constants.h"
#include "numeric/sine_cosine.h"

namespace varnosk::bench {

namespace {

using ld = extended;
using math::correctlyRoundedArcsine;
using math::correctlyRoundedArctangent;
using math::correctlyRoundedCosine;
using math::correctlyRoundedSine;

double radiansOfDistance(ld degrees) {
    return static_cast<double>((degrees * piOfDistance) * oneOver180);
}

// Uses a different pi constant from radiansOfDistance; the bearing converts in with this one and
// back out with the distance one, so they are not interchangeable.
double degToRad(double degrees) {
    return static_cast<double>((degrees * static_cast<ld>(piOfConversion)) * oneOver180);
}

double sineOfHalf(double angle) {
    return static_cast<double>(
        correctlyRoundedSine(static_cast<double>(static_cast<ld>(angle) * 0.5)));
}

double angleFromSine(ld sine) {
    return static_cast<double>((correctlyRoundedArcsine(static_cast<double>(sine)) * 180) *
                               oneOverPiOfConversion);
}

}  // namespace

// Longitude comes before latitude in each pair, unlike Batch::gps.
double uncheckedDistance(double lon1, double lat1, double lon2, double lat2) {
    const double phi1 = radiansOfDistance(lat1);
    const double phi2 = radiansOfDistance(lat2);
    const double deltaPhi = static_cast<double>(static_cast<ld>(phi1) - phi2);
    // Longitudes are subtracted before conversion, latitudes after it and its rounding.
    const double deltaLambda = radiansOfDistance(static_cast<ld>(lon1) - lon2);
    const double a = sineOfHalf(deltaPhi);
    const double b = sineOfHalf(deltaLambda);
    ld p = correctlyRoundedCosine(phi1) * correctlyRoundedCosine(phi2);
    p = p * b;
    p = p * b;
    const double h = static_cast<double>(p + static_cast<ld>(a) * a);
    const double s = static_cast<double>(squareRoot(h));
    return static_cast<double>(correctlyRoundedArcsine(s) * 12756274.0);
}

double uncheckedBearing(double lon1, double lat1, double lon2, double lat2) {
    const double meanLatitude = static_cast<double>((static_cast<ld>(lat1) + lat2) * 0.5);
    const ld latitudeDifference = static_cast<ld>(lat1) - lat2;
    double theta = 90;
    if (latitudeDifference != 0) {
        // Both differences stay in degrees, since the unit cancels in the quotient.
        const ld scaled =
            correctlyRoundedCosine(degToRad(meanLatitude)) * (static_cast<ld>(lon1) - lon2);
        const double q = static_cast<double>(scaled / latitudeDifference);
        theta = static_cast<double>((correctlyRoundedArctangent(q) * 180) * oneOverPiOfDistance);
    }
    // The arctangent covers only -90 to 90, so a southward course is turned by half a circle. From
    // latitude 0, longitude 1 to latitude 1, longitude 0, theta is about -45 and becomes 315
    // below.
    if (lat1 > lat2) {
        theta = static_cast<double>(static_cast<ld>(theta) + 180);
    }
    if (theta < 0) {
        theta = static_cast<double>(360 + static_cast<ld>(theta));
    }
    return theta;
}

TriangleSolution uncheckedTriangle(double a, double b, double angleA) {
    const ld wideA = a;
    const ld wideB = b;
    const ld k = correctlyRoundedCosine(degToRad(angleA));
    const ld q = ((k * 2) * wideA) * wideB;
    const double m = static_cast<double>(((wideA * wideA) + (wideB * wideB)) - q);
    const double c = static_cast<double>(squareRoot(m));
    const ld s = ((wideA + wideB) + c) * 0.5;
    const double p = static_cast<double>(((s * (s - wideA)) * (s - wideB)) * (s - c));
    const double area = static_cast<double>(squareRoot(p));
    const ld twiceArea = 2 * static_cast<ld>(area);
    const double angleB0 = angleFromSine((twiceArea / wideB) / c);
    const double angleC0 = angleFromSine((twiceArea / wideA) / c);
    const double angleA0 = angleFromSine((twiceArea / wideB) / wideA);
    const ld sum = (static_cast<ld>(angleC0) + angleA0) + angleB0;
    // An arcsine never exceeds 90, so an obtuse angle appears as its supplement and the sum falls
    // short of 180. For 200, 180 and 10 degrees, B0 is about 64 and C0 54, the sum is 128, and B
    // becomes 116.
    if (sum >= 179) {
        return {c, angleB0, angleC0};
    }
    if (angleB0 >= angleC0) {
        return {c, static_cast<double>(180 - static_cast<ld>(angleB0)), angleC0};
    }
    return {c, angleB0, static_cast<double>(180 - static_cast<ld>(angleC0))};
}

}  // namespace varnosk::bench
