#include "reference_tools.h"

#include "reference_text.h"

namespace varnosk::reference {

namespace {

Real decimal(const char* text, mpfr_prec_t precision) {
    mpfr_t rounded;
    mpfr_init2(rounded, precision);
    mpfr_set_str(rounded, text, 10, MPFR_RNDN);
    Real result;
    mpfr_set(result.raw(), rounded, MPFR_RNDN);
    mpfr_clear(rounded);
    return result;
}

// 1/x rounded once to the extended format.
Real reciprocal(const Real& x) {
    Real result;
    mpfr_ui_div(result.raw(), 1, x.raw(), MPFR_RNDN);
    return result;
}

Constants makeConstants() {
    Constants c;
    c.piOfConversion = decimal("3.1415926535898", 53);
    c.piOfDistance = decimal("3.1415926", 53);
    c.oneOver180 = reciprocal(Real(180));
    c.oneOverPiOfConversion = reciprocal(c.piOfConversion);
    c.oneOverPiOfDistance = reciprocal(c.piOfDistance);
    return c;
}

const Real half(0.5L);
const Real two(2);
const Real rightAngle(90);
const Real halfTurn(180);
const Real fullTurn(360);
const Real zero(0);
const Real obtuseThreshold(179);
const Real twiceEarthRadius(12756274);  // two times 6378137 m, exact

Real degToRad(const Real& degrees) {
    return store((degrees * constants().piOfConversion) * constants().oneOver180);
}

Real distanceRadians(const Real& degrees) {
    return store((degrees * constants().piOfDistance) * constants().oneOver180);
}

// An angle in degrees from its sine; the sine and the angle are both stored.
Real angleFromSine(const Real& sine, MathFunctions& f) {
    const Real storedSine = store(sine);
    return store((f.asin(storedSine) * halfTurn) * constants().oneOverPiOfConversion);
}

}  // namespace

const Constants& constants() {
    static const Constants values = makeConstants();
    return values;
}

Real distance(const Real& lon1, const Real& lat1, const Real& lon2, const Real& lat2,
              MathFunctions& f) {
    const Real phi1 = distanceRadians(lat1);
    const Real phi2 = distanceRadians(lat2);
    const Real deltaPhi = store(phi1 - phi2);
    const Real deltaLambda = distanceRadians(lon1 - lon2);
    const Real a = store(f.sin(store(deltaPhi * half)));
    const Real b = store(f.sin(store(deltaLambda * half)));
    Real p = f.cos(phi1) * f.cos(phi2);
    p = p * b;
    p = p * b;
    const Real h = store(p + a * a);
    const Real s = store(f.sqrt(h));
    return store(f.asin(s) * twiceEarthRadius);
}

Real bearing(const Real& lon1, const Real& lat1, const Real& lon2, const Real& lat2,
             MathFunctions& f) {
    const Real meanLatitude = store((lat1 + lat2) * half);
    Real theta = rightAngle;
    if (!equal(lat1 - lat2, zero)) {
        const Real q = store((f.cos(degToRad(meanLatitude)) * (lon1 - lon2)) / (lat1 - lat2));
        theta = store((f.atan(q) * halfTurn) * constants().oneOverPiOfDistance);
    }
    if (greater(lat1, lat2)) {
        theta = store(theta + halfTurn);
    }
    if (less(theta, zero)) {
        theta = store(fullTurn + theta);
    }
    return theta;
}

Triangle solveTriangle(const Real& a, const Real& b, const Real& angleA, MathFunctions& f) {
    const Real theta = degToRad(angleA);
    const Real k = f.cos(theta);
    const Real q = ((k * two) * a) * b;
    const Real m = store(((a * a) + (b * b)) - q);
    const Real c = store(f.sqrt(m));
    const Real s = ((a + b) + c) * half;
    const Real area = store(f.sqrt(store(((s * (s - a)) * (s - b)) * (s - c))));
    const Real twiceArea = two * area;
    const Real angleB0 = angleFromSine((twiceArea / b) / c, f);
    const Real angleC0 = angleFromSine((twiceArea / a) / c, f);
    const Real angleA0 = angleFromSine((twiceArea / b) / a, f);
    const Real sum = (angleC0 + angleA0) + angleB0;
    if (greaterOrEqual(sum, obtuseThreshold)) {
        return {c, angleB0, angleC0};
    }
    if (greaterOrEqual(angleB0, angleC0)) {
        return {c, store(halfTurn - angleB0), angleC0};
    }
    return {c, angleB0, store(halfTurn - angleC0)};
}

Outcome gpsOutcome(const GpsFields& fields, char separator, MathFunctions& f) {
    Outcome outcome;
    try {
        const Real lat1 = readNumber(fields.startLatitude, separator);
        const Real lon1 = readNumber(fields.startLongitude, separator);
        const Real lat2 = readNumber(fields.endLatitude, separator);
        const Real lon2 = readNumber(fields.endLongitude, separator);
        const Real metres = distance(lon1, lat1, lon2, lat2, f);
        const Real degrees = bearing(lon1, lat1, lon2, lat2, f);
        outcome.results = {displayText(metres, separator), displayText(degrees, separator)};
    } catch (const Failure& failure) {
        outcome.failure = failure.message();
    }
    outcome.reports = f.reports();
    return outcome;
}

Outcome triangleOutcome(const TriangleFields& fields, char separator, MathFunctions& f) {
    Outcome outcome;
    try {
        const Real a = readNumber(fields.a, separator);
        const Real b = readNumber(fields.b, separator);
        const Real angleA = readNumber(fields.angleA, separator);
        const Triangle solved = solveTriangle(a, b, angleA, f);
        outcome.results = {displayText(solved.c, separator), displayText(solved.angleB, separator),
                           displayText(solved.angleC, separator)};
    } catch (const Failure& failure) {
        outcome.failure = failure.message();
    }
    outcome.reports = f.reports();
    return outcome;
}

}  // namespace varnosk::reference
