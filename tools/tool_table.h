#pragma once
// What each tool takes and gives, written once: a row per operand and per result, with the
// names that every front end spells them by. varnosk-calc's usage line, CSV header and JSON
// keys, the trace, the library, the Python module and the page all read their names, counts and
// orders from here, so adding an operand is one row.
//
// This header sees no arithmetic and no form: it is plain data that any front end may include.

#include <span>
#include <string_view>

namespace varnosk {

// What an operand or a result stands for; the forms of text that only some operands take
// (degrees, minutes and seconds) depend on it.
enum class OperandKind { latitude, longitude, length, angle };

struct OperandRow {
    std::string_view usageName;  // varnosk-calc's usage line, its JSON keys, the trace: "LAT1"
    std::string_view fieldName;  // a CSV header line and the Python module: "lat1"
    OperandKind kind;
};

struct ResultRow {
    std::string_view name;  // a CSV header line, JSON keys, the Python module: "distance_m"
    OperandKind kind;
};

struct ToolTable {
    std::string_view name;                 // as varnosk-calc names the tool: "gps", "triangle"
    std::span<const OperandRow> operands;  // in reading order
    std::span<const ResultRow> results;    // in writing order
};

const ToolTable& gpsTable();
const ToolTable& triangleTable();

// Every tool, in the order varnosk-calc's help lists them.
std::span<const ToolTable> toolTables();

}  // namespace varnosk
