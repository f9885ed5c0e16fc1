/*
 * Turns a seed and a running index into the field texts of one press. make() picks a separator and
 * a family, gpsCase() or triangleCase() draws the numbers for it, textOf() spells them, and for
 * the last family scrambledText() replaces some of the texts. Every draw comes from the one engine
 * random_, so a case depends on the seed and on all draws before it: adding, removing or
 * reordering a draw changes the cases that follow. separator_ is state shared between make() and
 * textOf() and must be set before any number is spelled.
 */
#include "case_generator.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace varnosk::reference {

namespace {

// The order matters: make() takes the index modulo familyCount, uses the value as an index into
// names, and treats everything before integerTriangles as GPS. A new GPS family therefore goes
// before integerTriangles, and its name goes to the same position in names.
enum Family {
    realisticPoints,
    shortDistances,
    equalLatitudes,
    equalLongitudes,
    acrossAntimeridian,
    nearThePoles,
    coordinatesOutOfRange,
    minuteLatitudeDifferences,
    integerTriangles,
    decimalTriangles,
    anglesNearRightAndStraight,
    anglesOutside0To360,
    nearlyEqualSides,
    negativeSides,
    sidesFrom1e150To1e150,
    entryEdges,
    familyCount
};

const std::vector<const char*> names = {"gps realistic",
                                        "gps short distances",
                                        "gps equal latitudes",
                                        "gps equal longitudes",
                                        "gps 180th meridian",
                                        "gps poles",
                                        "gps out of range",
                                        "gps minute latitude",
                                        "triangle integers",
                                        "triangle decimals",
                                        "triangle angle 0/90/180",
                                        "triangle angle outside 0..360",
                                        "triangle near-equal sides",
                                        "triangle negative sides",
                                        "triangle sides 1e-150..1e150",
                                        "number entry edges"};

// Texts at the edges of entry and of the two ranges.
const std::array<const char*, 30> edgeTexts = {"1E400",
                                               "-1E400",
                                               "1E-400",
                                               "1E4933",
                                               "1E4932",
                                               "1.18E4932",
                                               "1.19E4932",
                                               "1E5000",
                                               "1E0499",
                                               "1E500",
                                               "1e-500",
                                               "1e+",
                                               "1E",
                                               ".",
                                               "-.",
                                               "+",
                                               "-",
                                               "",
                                               " ",
                                               " 200 ",
                                               "1,5",
                                               "22.53458",
                                               "-0",
                                               "1.7976931348623158e308",
                                               "1.7976931348623159e308",
                                               "2.4703282292062327e-324",
                                               "2.4703282292062328e-324",
                                               "4.9406564584124654E-324",
                                               "0.000000000000000000000000000000000001E-290",
                                               "123456789012345678901234567890E-10"};

}  // namespace

const std::vector<const char*>& CaseGenerator::familyNames() {
    return names;
}

// The top 53 bits times 2^-53 give a multiple of 2^-53 from 0 up to but not including 1, without
// rounding. The standard does not fix the algorithm of std::uniform_real_distribution, so its
// values could differ between libraries for the same seed.
double CaseGenerator::uniform(double low, double high) {
    const double unit = static_cast<double>(random_() >> 11) * 0x1p-53;
    return low + (high - low) * unit;
}

// Uniform in the exponent, so every decade is equally likely: between 1e-150 and 1e150 about half
// the values lie below 1. A bound of zero has no finite logarithm.
double CaseGenerator::logUniform(double low, double high) {
    return std::pow(10.0, uniform(std::log10(low), std::log10(high)));
}

// Both ends can occur: integer(0, 9) has ten outcomes. high must not be below low, since high ==
// low - 1 would divide by zero.
long CaseGenerator::integer(long low, long high) {
    return low + static_cast<long>(random_() % static_cast<std::uint64_t>(high - low + 1));
}

// Takes one draw whatever the answer. The drawn value stays below 1, so probability 1 always holds
// and probability 0 never does.
bool CaseGenerator::chance(double probability) {
    return uniform(0, 1) < probability;
}

double CaseGenerator::withRandomSign(double magnitude) {
    return chance(0.5) ? magnitude : -magnitude;
}

std::string CaseGenerator::textOf(double value) {
    // 17 digits identify a double exactly; with fewer, the text usually means a rounded neighbour
    // of value, and the text is what both sides compute from.
    const int digits = chance(0.3) ? 17 : static_cast<int>(integer(1, 17));
    char buffer[512];
    const double magnitude = std::fabs(value);
    const long style = integer(0, 9);
    // Zero must take this branch, because the fixed notation below needs the logarithm of the
    // magnitude.
    if (style < 6 || magnitude == 0) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    } else if (style < 8 || magnitude >= 1e17 || magnitude < 1e-30) {
        // The precision of %E counts only the digits after the point, hence one less than the
        // significant digits.
        std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, value);
    } else {
        // The decimal position of the first significant digit. For 0.00123 with 3 digits it is -3,
        // giving 3 - 1 + 3 = 5 decimals and "0.00123"; for 1234.6 with 2 digits the decimals stop
        // at 0 and the text is "1235". The limits 1e-30 and 1e17 keep the text far below the
        // buffer's size.
        const int leading = static_cast<int>(std::floor(std::log10(magnitude)));
        const int decimals = std::max(0, digits - 1 - leading);
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    }
    std::string text = buffer;

    // The other spellings entry allows, now and then.
    if (text.find_first_of(".eE") == std::string::npos && chance(0.05)) {
        // Only a text without point or exponent gets here, so "200" becomes "200." and "2e+20"
        // stays as it is.
        text += '.';
    }
    if (text.rfind("0.", 0) == 0 && chance(0.1)) {
        text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0 && chance(0.1)) {
        text.erase(1, 1);
    }
    // Prefixes are prepended by concatenation: GCC 12 at -O2 warns falsely about
    // std::string::insert at offset 0 (-Wrestrict).
    if (text[0] != '-' && chance(0.05)) {
        text = '+' + text;
    }
    if (chance(0.05)) {
        text = std::string(static_cast<std::size_t>(integer(1, 3)), ' ') + text;
    }
    if (chance(0.05)) {
        text.append(static_cast<std::size_t>(integer(1, 3)), ' ');
    }
    // Must come last: the steps above look for '.', whatever the separator of the case is.
    if (separator_ != '.') {
        for (char& c : text) {
            if (c == '.') {
                c = separator_;
            }
        }
    }
    return text;
}

std::string CaseGenerator::scrambledText() {
    // The fixed texts keep their own decimal marks, so whether "1,5" or "22.53458" fits the syntax
    // varies with the separator of the case.
    if (chance(0.5)) {
        return edgeTexts[static_cast<std::size_t>(integer(0, edgeTexts.size() - 1))];
    }
    static const char alphabet[] = " 0123456789.,eE+-x";
    std::string text;
    const long length = integer(0, 8);
    for (long k = 0; k < length; ++k) {
        // sizeof also counts the terminating NUL, so the last usable index is sizeof - 2.
        text += alphabet[integer(0, sizeof alphabet - 2)];
    }
    return text;
}

Case CaseGenerator::make(std::uint64_t index) {
    separator_ = chance(0.1) ? ',' : '.';
    // The index chooses only the family; the values come from the engine's current state. make(5)
    // on a fresh generator is therefore not the sixth case of a run.
    const int family = static_cast<int>(index % familyCount);
    // entryEdges lies after integerTriangles in the enumeration, so it needs its own toss to
    // produce GPS presses too.
    const bool isGps = family == entryEdges ? chance(0.5) : family < integerTriangles;
    Case result = isGps ? gpsCase(family) : triangleCase(family);
    if (family == entryEdges) {
        std::string* fields[] = {&result.gps.startLatitude, &result.gps.startLongitude,
                                 &result.gps.endLatitude,   &result.gps.endLongitude,
                                 &result.triangle.a,        &result.triangle.b,
                                 &result.triangle.angleA};
        // Visits all seven fields although a case uses only four or three. Text put into the
        // unused group has no effect, as isGps decides which group is read.
        for (std::string* field : fields) {
            if (chance(0.3)) {
                *field = scrambledText();
            }
        }
    }
    result.family = names[static_cast<std::size_t>(family)];
    result.decimalSeparator = separator_;
    return result;
}

// Each draw is a statement or an argument of its own: the order in which the operands of one
// expression are evaluated is the compiler's choice, and the cases must not depend on it.
Case CaseGenerator::gpsCase(int family) {
    // Drawn for every family; the switch replaces what its family needs otherwise, and families
    // without a branch keep these ordinary points.
    double lat1 = uniform(-90, 90);
    double lon1 = uniform(-180, 180);
    double lat2 = uniform(-90, 90);
    double lon2 = uniform(-180, 180);
    switch (family) {
        case shortDistances:
            lat2 = lat1 + withRandomSign(logUniform(1e-5, 0.3));
            lon2 = chance(0.2) ? lon1 : lon1 + withRandomSign(logUniform(1e-5, 0.3));
            break;
        case acrossAntimeridian:
            // The points lie on either side of the meridian: 179 and -179 differ by 358 in number
            // but are only 2 degrees apart. The swap below gives both directions of travel.
            lon1 = chance(0.1) ? 180 : 180 - logUniform(1e-6, 10);
            lon2 = chance(0.1) ? -180 : -(180 - logUniform(1e-6, 10));
            if (chance(0.5)) {
                std::swap(lon1, lon2);
            }
            if (chance(0.3)) {
                lat2 = lat1 + withRandomSign(logUniform(1e-5, 1));
            }
            break;
        case nearThePoles:
            lat1 = withRandomSign(chance(0.4) ? 90 : 90 - logUniform(1e-9, 1));
            if (chance(0.6)) {
                const bool sameHemisphere = chance(0.7);
                const double magnitude = chance(0.4) ? 90 : 90 - logUniform(1e-9, 1);
                // magnitude is positive, so copysign alone decides the pole: that of lat1, or the
                // opposite one.
                lat2 = std::copysign(magnitude, sameHemisphere ? lat1 : -lat1);
            }
            break;
        case coordinatesOutOfRange: {
            const double reach = chance(0.1) ? 1e300 : 1e20;
            lat1 = withRandomSign(logUniform(1e2, reach));
            lon1 = withRandomSign(logUniform(1e2, reach));
            // The nearby latitude can coincide with lat1: around 1e20 doubles are 16384 apart, so
            // a step of at most 1000 is rounded away.
            lat2 = chance(0.3) ? lat1 + withRandomSign(logUniform(1e-3, 1e3))
                               : withRandomSign(logUniform(1e2, reach));
            lon2 = withRandomSign(logUniform(1e2, reach));
            break;
        }
        case minuteLatitudeDifferences:
            // The range reaches below 2.2e-308, into the subnormal doubles. The longitudes stay at
            // 1 or more, so the latitude difference is vanishingly small beside them.
            lat1 = withRandomSign(logUniform(1e-320, 1e-280));
            lat2 = chance(0.5) ? 0 : lat1 * (1 + withRandomSign(logUniform(1e-15, 1)));
            lon1 = withRandomSign(logUniform(1, 1e20));
            lon2 = withRandomSign(logUniform(1, 1e20));
            break;
        default:
            break;
    }
    Case result{};
    result.isGps = true;
    // The elements of a braced list are evaluated from left to right, which fixes the order of the
    // draws inside textOf(); the arguments of an ordinary call have no such order.
    result.gps = {textOf(lat1), textOf(lon1), textOf(lat2), textOf(lon2)};
    if (family == equalLatitudes) {
        // Copies the finished text instead of the number: two calls of textOf() for one value may
        // keep different digit counts and so denote different numbers.
        result.gps.endLatitude = result.gps.startLatitude;
    } else if (family == equalLongitudes) {
        result.gps.endLongitude = result.gps.startLongitude;
    }
    return result;
}

Case CaseGenerator::triangleCase(int family) {
    double a = uniform(0.001, 1000);
    double b = uniform(0.001, 1000);
    double angle = uniform(0, 180);
    switch (family) {
        case integerTriangles:
            a = static_cast<double>(integer(0, 1000));
            b = static_cast<double>(integer(0, 1000));
            angle = static_cast<double>(integer(-360, 360));
            break;
        case anglesNearRightAndStraight: {
            static constexpr std::array<double, 5> bases = {0, 90, 180, 270, 360};
            angle = bases[static_cast<std::size_t>(integer(0, bases.size() - 1))];
            if (chance(0.8)) {
                // The smallest shifts matter only beside 0. Doubles near 90 are about 1.4e-14
                // apart, so a shift of 1e-16 leaves exactly 90.
                angle += withRandomSign(logUniform(1e-16, 1));
            }
            break;
        }
        case anglesOutside0To360:
            angle = withRandomSign(chance(0.8) ? logUniform(360, 1e6) : logUniform(1e6, 1e19));
            break;
        case nearlyEqualSides:
            // 1 + 1e-16 rounds to 1, so the smallest upward steps make the sides equal.
            b = a * (1 + withRandomSign(logUniform(1e-16, 1e-2)));
            if (chance(0.3)) {
                angle = logUniform(1e-12, 1);
            }
            break;
        case negativeSides:
            // The signs are drawn separately: about 49 % of the cases have two negative sides and
            // 9 % have none.
            a *= chance(0.7) ? -1 : 1;
            b *= chance(0.7) ? -1 : 1;
            angle = uniform(-360, 360);
            break;
        case decimalTriangles:
            // A zero side: the area vanishes and the division by that side is 0 / 0.
            if (chance(0.03)) {
                (chance(0.5) ? a : b) = 0;
            }
            break;
        case sidesFrom1e150To1e150:
            a = logUniform(1e-150, 1e150);
            // Half the cases keep the sides within a factor of 100, the others may be 300 decades
            // apart. Even 1e152, the largest b, has a square of 1e304, inside the double range.
            b = chance(0.5) ? a * logUniform(0.01, 100) : logUniform(1e-150, 1e150);
            break;
        default:
            break;
    }
    Case result{};
    result.isGps = false;
    result.triangle = {textOf(a), textOf(b), textOf(angle)};
    return result;
}

}  // namespace varnosk::reference
