/*
 * Computes the distance and bearing between two points and the solution of a triangle from two
 * sides and the angle between them, rounding step by step as the emulated machine does. An outcome
 * function points the math functions at the recorder, reads and stores the fields in order, runs
 * the computation and formats the results. A Failure thrown anywhere on the way ends the press and
 * becomes its message. Every grouping and every store is part of the result: regrouping a product
 * or dropping a store can change the last digits.
 */
#include "reference_tools.h"

#include "reference_text.h"

namespace varnosk::reference {

namespace {

Real decimal(const char* text, mpfr_prec_t precision) {
    mpfr_t rounded;
    mpfr_init2(rounded, precision);
    // Rounding to 53 bits first makes the constant the nearest double; the copy into the wider
    // result is then exact. Parsing straight into the result would keep extra bits.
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
    // The reciprocals are taken from the rounded values, so both pi fields must be set first.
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
    // Uses the shorter pi: 90 degrees become 1.5707963 here, against 1.5707963267949 in degToRad.
    return store((degrees * constants().piOfDistance) * constants().oneOver180);
}

// An angle in degrees from its stored sine, stored.
Real angleFromSine(const Real& storedSine, MathFunctions& f) {
    // The arcsine lies between -90 and 90 degrees, so an obtuse angle comes back as its
    // supplement. A NaN from a domain error is passed on.
    return store((f.asin(storedSine) * halfTurn) * constants().oneOverPiOfConversion);
}

// A field's text, its extended value and the double it is stored as.
Real readField(ReferenceSteps& steps, const char* name, const std::string& text, char separator) {
    steps.text(name, text);
    // The store comes after the extended value is recorded, so an entry such as 1E400 leaves its
    // wide step behind before the overflow ends the press.
    const Real wide = steps.at(name).wide(readExtended(text, separator));
    return steps.at(name).stored(store(wide));
}

}  // namespace

const Constants& constants() {
    static const Constants values = makeConstants();
    return values;
}

Real distance(const Real& lon1, const Real& lat1, const Real& lon2, const Real& lat2,
              MathFunctions& f, ReferenceSteps& steps) {
    steps.section("CalcDistance");
    // Since C++17 at() runs before the argument is computed, so a report or failure raised inside
    // the argument falls under this step's name.
    const Real phi1 = steps.at("phi1").stored(distanceRadians(lat1));
    const Real phi2 = steps.at("phi2").stored(distanceRadians(lat2));
    const Real deltaPhi = steps.at("deltaPhi").stored(store(phi1 - phi2));
    const Real deltaLambda = steps.at("deltaLambda").stored(distanceRadians(lon1 - lon2));
    const Real a = steps.at("a").stored(store(f.sin(store(deltaPhi * half))));
    const Real b = steps.at("b").stored(store(f.sin(store(deltaLambda * half))));
    const Real cosPhi1 = steps.at("cosPhi1").wide(f.cos(phi1));
    const Real cosPhi2 = steps.at("cosPhi2").wide(f.cos(phi2));
    Real p = steps.at("p").wide(cosPhi1 * cosPhi2);
    p = steps.at("pb").wide(p * b);
    p = steps.at("pbb").wide(p * b);
    // The haversine sum. From (0,0) to (0,90) a is 0 and b is -0.7071, so h is 0.5, s is 0.7071
    // and the arcsine 0.78539815; times 12756274 that gives 10018754.0005 m.
    const Real h = steps.at("h").stored(store(p + a * a));
    const Real s = steps.at("s").stored(store(f.sqrt(h)));
    const Real arcsine = steps.at("arcsine").wide(f.asin(s));
    return steps.at("distance").stored(store(arcsine * twiceEarthRadius));
}

Real bearing(const Real& lon1, const Real& lat1, const Real& lon2, const Real& lat2,
             MathFunctions& f, ReferenceSteps& steps) {
    steps.section("CalcBearing");
    const Real meanLatitude = steps.at("meanLatitude").stored(store((lat1 + lat2) * half));
    const Real latitudeDifference = steps.at("latitudeDifference").wide(lat1 - lat2);
    Real theta = rightAngle;
    // Equal latitudes would make the quotient below divide by zero, so they give 90 at once,
    // whichever way the longitudes run.
    if (steps.at("latitudeDifference = 0").condition(equal(latitudeDifference, zero))) {
        theta = steps.at("theta").stored(rightAngle);
    } else {
        const Real radians = steps.at("meanLatitudeRadians").stored(degToRad(meanLatitude));
        const Real cosine = steps.at("cosMeanLatitude").wide(f.cos(radians));
        const Real longitudeDifference = steps.at("longitudeDifference").wide(lon1 - lon2);
        const Real scaled =
            steps.at("scaledLongitudeDifference").wide(cosine * longitudeDifference);
        const Real q = steps.at("q").stored(store(scaled / latitudeDifference));
        const Real arctangent = steps.at("arctangent").wide(f.atan(q));
        theta = steps.at("theta").stored(
            store((arctangent * halfTurn) * constants().oneOverPiOfDistance));
    }
    // This must precede the sign test. For a start north-west of the end, theta is negative and
    // adding 180 already brings it between 90 and 180; tested first, it would gain 360 as well.
    if (steps.at("lat1 > lat2").condition(greater(lat1, lat2))) {
        theta = steps.at("theta + 180").stored(store(theta + halfTurn));
    }
    if (steps.at("theta < 0").condition(less(theta, zero))) {
        theta = steps.at("360 + theta").stored(store(fullTurn + theta));
    }
    return theta;
}

Triangle solveTriangle(const Real& a, const Real& b, const Real& angleA, MathFunctions& f,
                       ReferenceSteps& steps) {
    steps.section("SolveTriangle");
    const Real theta = steps.at("theta").stored(degToRad(angleA));
    const Real k = steps.at("k").wide(f.cos(theta));
    const Real q = steps.at("q").wide(((k * two) * a) * b);
    const Real m = steps.at("m").stored(store(((a * a) + (b * b)) - q));
    const Real c = steps.at("c").stored(store(f.sqrt(m)));
    const Real s = steps.at("s").wide(((a + b) + c) * half);
    const Real p = steps.at("p").stored(store(((s * (s - a)) * (s - b)) * (s - c)));
    const Real area = steps.at("area").stored(store(f.sqrt(p)));
    const Real twiceArea = two * area;
    // Twice the area over two sides is the sine of the angle between them. A zero side, or a c
    // that was stored as 0, makes this 0/0 and faults.
    const Real sineB = steps.at("sineB").stored(store((twiceArea / b) / c));
    const Real angleB0 = steps.at("angleB0").stored(angleFromSine(sineB, f));
    const Real sineC = steps.at("sineC").stored(store((twiceArea / a) / c));
    const Real angleC0 = steps.at("angleC0").stored(angleFromSine(sineC, f));
    const Real sineA = steps.at("sineA").stored(store((twiceArea / b) / a));
    const Real angleA0 = steps.at("angleA0").stored(angleFromSine(sineA, f));
    const Real sum = steps.at("sum").wide((angleC0 + angleA0) + angleB0);
    // If all three angles are acute their sum is near 180 and they stand. An obtuse one was found
    // as its supplement, which lowers the sum: 200, 180, 10 gives 63.97 + 53.97 + 10 = 127.94, so
    // the larger of B and C, 63.97, becomes 116.03. A NaN in the sum faults here.
    if (steps.at("sum >= 179").condition(greaterOrEqual(sum, obtuseThreshold))) {
        return {c, angleB0, angleC0};
    }
    if (steps.at("angleB0 >= angleC0").condition(greaterOrEqual(angleB0, angleC0))) {
        return {c, steps.at("angleB").stored(store(halfTurn - angleB0)), angleC0};
    }
    return {c, angleB0, steps.at("angleC").stored(store(halfTurn - angleC0))};
}

Outcome gpsOutcome(const GpsFields& fields, char separator, MathFunctions& f,
                   ReferenceSteps& steps) {
    Outcome outcome;
    // The functions keep a pointer to this recorder, so it must outlive their later use.
    f.reportTo(steps);
    try {
        steps.section("operand");
        const Real lat1 = readField(steps, "LAT1", fields.startLatitude, separator);
        const Real lon1 = readField(steps, "LON1", fields.startLongitude, separator);
        const Real lat2 = readField(steps, "LAT2", fields.endLatitude, separator);
        const Real lon2 = readField(steps, "LON2", fields.endLongitude, separator);
        const Real metres = distance(lon1, lat1, lon2, lat2, f, steps);
        const Real degrees = bearing(lon1, lat1, lon2, lat2, f, steps);
        // Assigned only once both values are computed and formatted, so a failure in the bearing
        // discards the distance too.
        outcome.results = {displayText(metres, separator), displayText(degrees, separator)};
    } catch (const Failure& failure) {
        outcome.failure = failure.message();
        steps.failure(failure.message());
    }
    // Taken after the catch, so reports made before a failure are kept. The list covers all calls
    // made on f so far.
    outcome.reports = f.reports();
    return outcome;
}

Outcome triangleOutcome(const TriangleFields& fields, char separator, MathFunctions& f,
                        ReferenceSteps& steps) {
    Outcome outcome;
    f.reportTo(steps);
    try {
        steps.section("operand");
        // The fields are read in this order, and the first bad one gives the message: with x as B
        // and 1E400 as the angle, only x is reported.
        const Real a = readField(steps, "A", fields.a, separator);
        const Real b = readField(steps, "B", fields.b, separator);
        const Real angleA = readField(steps, "ANGLE", fields.angleA, separator);
        const Triangle solved = solveTriangle(a, b, angleA, f, steps);
        outcome.results = {displayText(solved.c, separator), displayText(solved.angleB, separator),
                           displayText(solved.angleC, separator)};
    } catch (const Failure& failure) {
        outcome.failure = failure.message();
        steps.failure(failure.message());
    }
    outcome.reports = f.reports();
    return outcome;
}

}  // namespace varnosk::reference
