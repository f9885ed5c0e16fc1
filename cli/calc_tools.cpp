/*
 * Reads operand texts, computes, and appends the result texts to the caller's string. A constant
 * table ties a tool's name to its operand names, its column names and its run function, and
 * findTool and allTools hand out that table itself, so what they return stays valid while the
 * program runs. Both run functions finish reading and computing before appendResults touches
 * `out`, so an exception from those steps leaves no half-written row. They index `fields`
 * directly: the caller must pass at least as many as the tool has operands.
 */
#include "calc_tools.h"

#include <array>

#include "numeric/number_text.h"
#include "tools/gps.h"
#include "tools/triangle.h"

namespace varnosk::cli {

namespace {

// Appends through a stack buffer: a batch writes millions of results, and a string for each
// would cost more than its digits.
void appendResults(std::string& out, std::initializer_list<double> values, char separator,
                   char fieldSeparator) {
    char text[floatTextCapacity];
    bool first = true;
    for (double value : values) {
        if (!first) {
            out += fieldSeparator;
        }
        // The returned length bounds the append, so one buffer serves each value in turn.
        out.append(text, floatToText(value, separator, text));
        first = false;
    }
}

// Operands in the window's reading order: start latitude, start longitude, end latitude, end
// longitude. The computations take longitude first.
void runGps(std::span<const std::string_view> fields, char separator, char fieldSeparator,
            std::string& out) {
    const double lat1 = readNumber(fields[0], separator);
    const double lon1 = readNumber(fields[1], separator);
    const double lat2 = readNumber(fields[2], separator);
    const double lon2 = readNumber(fields[3], separator);
    const double distance = CalcDistance(lon1, lat1, lon2, lat2);
    const double bearing = CalcBearing(lon1, lat1, lon2, lat2);
    appendResults(out, {distance, bearing}, separator, fieldSeparator);
}

void runTriangle(std::span<const std::string_view> fields, char separator, char fieldSeparator,
                 std::string& out) {
    const double a = readNumber(fields[0], separator);
    const double b = readNumber(fields[1], separator);
    const double angleA = readNumber(fields[2], separator);
    const TriangleSolution solution = SolveTriangle(a, b, angleA);
    appendResults(out, {solution.c, solution.angleB, solution.angleC}, separator, fieldSeparator);
}

constexpr std::array<std::string_view, 4> gpsOperands{"LAT1", "LON1", "LAT2", "LON2"};
constexpr std::array<std::string_view, 2> gpsResults{"distance_m", "bearing_deg"};
constexpr std::array<std::string_view, 3> triangleOperands{"A", "B", "ANGLE"};
constexpr std::array<std::string_view, 3> triangleResults{"c", "angle_B", "angle_C"};

// The spans refer to the arrays above, which therefore need static storage. The names in a results
// array must keep the order in which its run function lists the values: distance before bearing,
// side c before the two angles.
constexpr std::array<CalcTool, 2> tools{{
    {"gps", gpsOperands, gpsResults, runGps},
    {"triangle", triangleOperands, triangleResults, runTriangle},
}};

}  // namespace

const CalcTool* findTool(std::string_view name) {
    for (const CalcTool& tool : tools) {
        if (tool.name == name) {
            // The address of the table's own element, which is why the loop takes `tool` by
            // reference.
            return &tool;
        }
    }
    return nullptr;
}

std::span<const CalcTool> allTools() {
    return tools;
}

std::string operandList(const CalcTool& tool) {
    std::string list;
    for (std::string_view operand : tool.operands) {
        if (!list.empty()) {
            list += ' ';
        }
        list += operand;
    }
    return list;
}

}  // namespace varnosk::cli
