/*
 * Keeps the rows of both tools in compile-time arrays and hands out read-only references and spans
 * to them.
 */
#include "tool_table.h"

#include <array>

namespace varnosk {

namespace {

// The size is spelled out: a fifth row does not compile until 4 becomes 5.
constexpr std::array<OperandRow, 4> gpsOperands{{
    {"LAT1", "lat1", OperandKind::latitude},
    {"LON1", "lon1", OperandKind::longitude},
    {"LAT2", "lat2", OperandKind::latitude},
    {"LON2", "lon2", OperandKind::longitude},
}};
constexpr std::array<ResultRow, 2> gpsResults{{
    {"distance_m", OperandKind::length},
    {"bearing_deg", OperandKind::angle},
}};

constexpr std::array<OperandRow, 3> triangleOperands{{
    {"A", "a", OperandKind::length},
    {"B", "b", OperandKind::length},
    {"ANGLE", "angle", OperandKind::angle},
}};
constexpr std::array<ResultRow, 3> triangleResults{{
    {"c", OperandKind::length},
    {"angle_B", OperandKind::angle},
    {"angle_C", OperandKind::angle},
}};

// Position matters: gpsTable() and triangleTable() pick entries 0 and 1 by index, so a reordering
// must change them too.
constexpr std::array<ToolTable, 2> tables{{
    {"gps", gpsOperands, gpsResults},
    {"triangle", triangleOperands, triangleResults},
}};

}  // namespace

const ToolTable& gpsTable() {
    return tables[0];
}

const ToolTable& triangleTable() {
    return tables[1];
}

// The span views static storage, so callers may keep it.
std::span<const ToolTable> toolTables() {
    return tables;
}

}  // namespace varnosk
