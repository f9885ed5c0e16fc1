#include "expected_outcome.h"

#include <functional>
#include <string>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/math_functions.h"
#include "numeric/number_text.h"
#include "tools/gps.h"
#include "tools/triangle.h"

namespace varnosk::monkey {

namespace {

QString displayText(double value, char decimalSeparator) {
    return QString::fromStdString(floatToText(value, decimalSeparator));
}

// Runs `compute`, which returns the result values, and records what the window would show.
ExpectedOutcome outcomeOf(const std::function<std::vector<double>()>& compute,
                          char decimalSeparator) {
    ExpectedOutcome outcome;
    // The window's own domain-error hook is out of play while the core works here.
    const ScopedDomainErrorHook hook([&outcome](const std::string& text) {
        outcome.domainErrors << QString::fromStdString(text);
    });
    try {
        for (const double value : compute()) {
            outcome.results << displayText(value, decimalSeparator);
        }
    } catch (const Exception& failure) {
        outcome.failed = true;
        outcome.errorText = QString::fromStdString(errorBoxText(failure.message()));
        outcome.results.clear();
    }
    return outcome;
}

double read(const QString& text, char decimalSeparator) {
    return readNumber(text.toStdString(), decimalSeparator);
}

}  // namespace

ExpectedOutcome expectedGps(const QStringList& inputs, char decimalSeparator) {
    return outcomeOf(
        [&] {
            const double startLatitude = read(inputs.at(0), decimalSeparator);
            const double startLongitude = read(inputs.at(1), decimalSeparator);
            const double endLatitude = read(inputs.at(2), decimalSeparator);
            const double endLongitude = read(inputs.at(3), decimalSeparator);
            const double distance =
                CalcDistance(startLongitude, startLatitude, endLongitude, endLatitude);
            const double bearing =
                CalcBearing(startLongitude, startLatitude, endLongitude, endLatitude);
            return std::vector<double>{distance, bearing};
        },
        decimalSeparator);
}

ExpectedOutcome expectedTriangle(const QStringList& inputs, char decimalSeparator) {
    return outcomeOf(
        [&] {
            const double a = read(inputs.at(0), decimalSeparator);
            const double b = read(inputs.at(1), decimalSeparator);
            const double angleA = read(inputs.at(2), decimalSeparator);
            const TriangleSolution triangle = SolveTriangle(a, b, angleA);
            return std::vector<double>{triangle.c, triangle.angleB, triangle.angleC};
        },
        decimalSeparator);
}

}  // namespace varnosk::monkey
