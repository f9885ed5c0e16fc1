/*
 * Each free function holds a ProgramFloatingPointScope for the length of its call, then computes
 * on doubles or sends texts through a tool command. Batch holds one scope from construction to
 * destruction, so its methods do the same numeric work without opening their own. Both routes
 * share computeGps, computeTriangle, readNumber and floatToText, so a change there reaches single
 * calls and batches alike.
 */
#include "varnosk/varnosk.h"

#include <array>
#include <new>

#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"
#include "numeric/number_text.h"
#include "tools/gps.h"
#include "tools/tool_command.h"
#include "tools/triangle.h"

namespace varnosk {

namespace {

// The window's commands after their fields are read: both results are computed before either is
// shown.
GpsResult computeGps(double lat1, double lon1, double lat2, double lon2) {
    NoSteps steps;
    const GpsSolution solution = gpsSteps(lat1, lon1, lat2, lon2, steps);
    return {solution.distance, solution.bearing};
}

TriangleResult computeTriangle(double a, double b, double angleA) {
    const TriangleSolution solution = SolveTriangle(a, b, angleA);
    return {solution.c, solution.angleB, solution.angleC};
}

// Batch::formatNumber passes on a buffer without its length, so the two capacities have to agree
// at compile time.
static_assert(formattedNumberCapacity == floatTextCapacity);

// Copies the characters, so the returned texts do not depend on the storage behind the command's
// results.
std::string owned(std::string_view text) {
    return std::string(text);
}

}  // namespace

GpsResult gps(double lat1, double lon1, double lat2, double lon2) {
    // The return value is computed before this local is destroyed, so the whole calculation runs
    // inside the scope.
    const ProgramFloatingPointScope environment;
    return computeGps(lat1, lon1, lat2, lon2);
}

TriangleResult triangle(double a, double b, double angleA) {
    const ProgramFloatingPointScope environment;
    return computeTriangle(a, b, angleA);
}

// Texts go through the command step that every front end takes, so they read, fail and show
// exactly as the window's fields do.
GpsTexts gps(std::string_view lat1, std::string_view lon1, std::string_view lat2,
             std::string_view lon2, char decimalSeparator) {
    const ProgramFloatingPointScope environment;
    const std::array<std::string_view, 4> operands{lat1, lon1, lat2, lon2};
    // Order carries the meaning here: operands go in as the parameters stand, and results 0 and 1
    // fill the returned struct's members in turn.
    const ResultTexts results = runToolCommand(gpsCommand(), operands, decimalSeparator);
    return {owned(results[0]), owned(results[1])};
}

TriangleTexts triangle(std::string_view a, std::string_view b, std::string_view angleA,
                       char decimalSeparator) {
    const ProgramFloatingPointScope environment;
    const std::array<std::string_view, 3> operands{a, b, angleA};
    const ResultTexts results = runToolCommand(triangleCommand(), operands, decimalSeparator);
    return {owned(results[0]), owned(results[1]), owned(results[2])};
}

double parseNumber(std::string_view text, char decimalSeparator) {
    const ProgramFloatingPointScope environment;
    return readNumber(text, decimalSeparator);
}

std::string formatNumber(double value, char decimalSeparator) {
    const ProgramFloatingPointScope environment;
    return floatToText(value, decimalSeparator);
}

Batch::Batch() {
    // Placement new checks neither size nor alignment; a scope larger than the member would
    // overwrite whatever follows it.
    static_assert(sizeof(ProgramFloatingPointScope) <= sizeof callerEnvironment_ &&
                      alignof(ProgramFloatingPointScope) <= 16,
                  "Batch keeps the scope in place: give it more room");
    new (callerEnvironment_) ProgramFloatingPointScope();
}

Batch::~Batch() {
    // An object made by placement new is not destroyed automatically, so its destructor is called
    // by hand, through a pointer laundered from the raw storage.
    std::launder(reinterpret_cast<ProgramFloatingPointScope*>(callerEnvironment_))
        ->~ProgramFloatingPointScope();
}

GpsResult Batch::gps(double lat1, double lon1, double lat2, double lon2) const {
    return computeGps(lat1, lon1, lat2, lon2);
}

TriangleResult Batch::triangle(double a, double b, double angleA) const {
    return computeTriangle(a, b, angleA);
}

double Batch::parseNumber(std::string_view text, char decimalSeparator) const {
    return readNumber(text, decimalSeparator);
}

char* Batch::formatNumber(double value, char* buffer, char decimalSeparator) const {
    return floatToText(value, decimalSeparator, buffer);
}

}  // namespace varnosk
