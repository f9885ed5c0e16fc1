#pragma once
// The two tools on the emulated machine, text in and text out, the way a press of "Gps" or
// "Angle" goes: read the fields in order, compute, and show the results or the failure.

#include <string>
#include <vector>

#include "reference_functions.h"
#include "reference_steps.h"

namespace varnosk::reference {

// What a press shows: either the result texts or the failure message, and the domain-error
// reports made on the way, in call order.
struct Outcome {
    std::vector<std::string> results;
    std::string failure;
    std::vector<std::string> reports;

    bool operator==(const Outcome&) const = default;
};

// Field texts in the window's reading order.
struct GpsFields {
    std::string startLatitude;
    std::string startLongitude;
    std::string endLatitude;
    std::string endLongitude;
};

struct TriangleFields {
    std::string a;
    std::string b;
    std::string angleA;
};

// Results: distance, bearing. Every step goes to `steps` as well, by varnosk-calc --trace's names.
Outcome gpsOutcome(const GpsFields& fields, char decimalSeparator, MathFunctions& functions,
                   ReferenceSteps& steps = ReferenceSteps::none());

// Results: c, angle B, angle C.
Outcome triangleOutcome(const TriangleFields& fields, char decimalSeparator,
                        MathFunctions& functions, ReferenceSteps& steps = ReferenceSteps::none());

// The computations themselves, for the checks of single values.
Real distance(const Real& lon1, const Real& lat1, const Real& lon2, const Real& lat2,
              MathFunctions& functions, ReferenceSteps& steps = ReferenceSteps::none());
Real bearing(const Real& lon1, const Real& lat1, const Real& lon2, const Real& lat2,
             MathFunctions& functions, ReferenceSteps& steps = ReferenceSteps::none());
struct Triangle {
    Real c;
    Real angleB;
    Real angleC;
};
Triangle solveTriangle(const Real& a, const Real& b, const Real& angleA, MathFunctions& functions,
                       ReferenceSteps& steps = ReferenceSteps::none());

// The constants, each derived here from its definition rather than copied.
struct Constants {
    Real piOfConversion;         // the double nearest 3.1415926535898
    Real piOfDistance;           // the double nearest 3.1415926
    Real oneOver180;             // the extended value nearest 1/180
    Real oneOverPiOfConversion;  // the extended value nearest 1/piOfConversion
    Real oneOverPiOfDistance;    // the extended value nearest 1/piOfDistance
};
const Constants& constants();

}  // namespace varnosk::reference
