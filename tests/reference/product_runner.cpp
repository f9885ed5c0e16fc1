#include "product_runner.h"

#include "numeric/exceptions.h"
#include "numeric/number_text.h"
#include "support/expect_failure.h"
#include "tools/gps.h"
#include "tools/triangle.h"

namespace varnosk::reference {

Outcome productGpsOutcome(const GpsFields& fields, char separator) {
    Outcome outcome;
    testing::DomainErrorRecorder recorder;
    try {
        const double lat1 = readNumber(fields.startLatitude, separator);
        const double lon1 = readNumber(fields.startLongitude, separator);
        const double lat2 = readNumber(fields.endLatitude, separator);
        const double lon2 = readNumber(fields.endLongitude, separator);
        const double metres = CalcDistance(lon1, lat1, lon2, lat2);
        const double degrees = CalcBearing(lon1, lat1, lon2, lat2);
        outcome.results = {floatToText(metres, separator), floatToText(degrees, separator)};
    } catch (const Exception& failure) {
        outcome.failure = failure.message();
    }
    outcome.reports = recorder.reports;
    return outcome;
}

Outcome productTriangleOutcome(const TriangleFields& fields, char separator) {
    Outcome outcome;
    testing::DomainErrorRecorder recorder;
    try {
        const double a = readNumber(fields.a, separator);
        const double b = readNumber(fields.b, separator);
        const double angleA = readNumber(fields.angleA, separator);
        const TriangleSolution solved = SolveTriangle(a, b, angleA);
        outcome.results = {floatToText(solved.c, separator), floatToText(solved.angleB, separator),
                           floatToText(solved.angleC, separator)};
    } catch (const Exception& failure) {
        outcome.failure = failure.message();
    }
    outcome.reports = recorder.reports;
    return outcome;
}

}  // namespace varnosk::reference
