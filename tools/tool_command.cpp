#include "tool_command.h"

#include <stdexcept>

#include "gps.h"
#include "numeric/number_text.h"
#include "triangle.h"

namespace varnosk {

void ResultTexts::append(double value, char decimalSeparator) {
    char* start = texts_[count_].data();
    lengths_[count_] =
        static_cast<std::size_t>(floatToText(value, decimalSeparator, start) - start);
    ++count_;
}

void ResultTexts::appendTo(std::string& out, char fieldSeparator) const {
    for (std::size_t k = 0; k < count_; ++k) {
        if (k > 0) {
            out += fieldSeparator;
        }
        out.append(texts_[k].data(), lengths_[k]);
    }
}

namespace {

// Operands in the window's reading order: start latitude, start longitude, end latitude, end
// longitude. The computations take longitude first.
ResultTexts runGps(std::span<const std::string_view> texts, char separator) {
    const double lat1 = readNumber(texts[0], separator);
    const double lon1 = readNumber(texts[1], separator);
    const double lat2 = readNumber(texts[2], separator);
    const double lon2 = readNumber(texts[3], separator);
    const double distance = CalcDistance(lon1, lat1, lon2, lat2);
    const double bearing = CalcBearing(lon1, lat1, lon2, lat2);
    ResultTexts results;
    results.append(distance, separator);
    results.append(bearing, separator);
    return results;
}

ResultTexts runTriangle(std::span<const std::string_view> texts, char separator) {
    const double a = readNumber(texts[0], separator);
    const double b = readNumber(texts[1], separator);
    const double angleA = readNumber(texts[2], separator);
    const TriangleSolution solution = SolveTriangle(a, b, angleA);
    ResultTexts results;
    results.append(solution.c, separator);
    results.append(solution.angleB, separator);
    results.append(solution.angleC, separator);
    return results;
}

// The form's components that the tools are bound to, by their names in the form description
// (resources/Unit1.ui).
constexpr std::string_view gpsButton = "Button1";
constexpr std::string_view startLatitudeField = "Edit1";
constexpr std::string_view startLongitudeField = "Edit2";
constexpr std::string_view endLatitudeField = "Edit11";
constexpr std::string_view endLongitudeField = "Edit12";
constexpr std::string_view distanceField = "Edit3";
constexpr std::string_view bearingField = "Edit4";

constexpr std::string_view triangleButton = "Button2";
constexpr std::string_view sideAField = "Edit5";
constexpr std::string_view sideBField = "Edit6";
constexpr std::string_view angleAField = "Edit7";
constexpr std::string_view sideCField = "Edit8";
constexpr std::string_view angleBField = "Edit9";
constexpr std::string_view angleCField = "Edit10";

constexpr std::array<std::string_view, 4> gpsOperands{"LAT1", "LON1", "LAT2", "LON2"};
constexpr std::array<std::string_view, 2> gpsResults{"distance_m", "bearing_deg"};
constexpr std::array gpsOperandFields{startLatitudeField, startLongitudeField, endLatitudeField,
                                      endLongitudeField};
constexpr std::array gpsResultFields{distanceField, bearingField};

constexpr std::array<std::string_view, 3> triangleOperands{"A", "B", "ANGLE"};
constexpr std::array<std::string_view, 3> triangleResults{"c", "angle_B", "angle_C"};
constexpr std::array triangleOperandFields{sideAField, sideBField, angleAField};
constexpr std::array triangleResultFields{sideCField, angleBField, angleCField};

constexpr std::array<ToolCommand, 2> commands{{
    {"gps", gpsOperands, gpsResults, gpsButton, gpsOperandFields, gpsResultFields, runGps},
    {"triangle", triangleOperands, triangleResults, triangleButton, triangleOperandFields,
     triangleResultFields, runTriangle},
}};

static_assert(gpsResults.size() <= ResultTexts::capacity &&
              triangleResults.size() <= ResultTexts::capacity);
static_assert(ResultTexts::textCapacity == floatTextCapacity);
// A window reads one field an operand and writes one a result.
static_assert(gpsOperandFields.size() == gpsOperands.size() &&
              gpsResultFields.size() == gpsResults.size() &&
              triangleOperandFields.size() == triangleOperands.size() &&
              triangleResultFields.size() == triangleResults.size());

}  // namespace

ResultTexts runToolCommand(const ToolCommand& command,
                           std::span<const std::string_view> operandTexts, char decimalSeparator) {
    if (operandTexts.size() != command.operands.size()) {
        throw std::invalid_argument(std::string(command.name) + " takes " +
                                    std::to_string(command.operands.size()) + " operand texts");
    }
    return command.compute(operandTexts, decimalSeparator);
}

const ToolCommand& gpsCommand() {
    return commands[0];
}

const ToolCommand& triangleCommand() {
    return commands[1];
}

std::span<const ToolCommand> toolCommands() {
    return commands;
}

const ToolCommand* findToolCommand(std::string_view name) {
    for (const ToolCommand& command : commands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace varnosk
