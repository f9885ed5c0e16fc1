#pragma once
// The tools of varnosk-calc: their names, their operands, and how a row of operand texts becomes
// a row of result texts, exactly as the window reads its fields and writes its results.

#include <span>
#include <string>
#include <string_view>

namespace varnosk::cli {

struct CalcTool {
    std::string_view name;
    std::span<const std::string_view> operands;  // in reading order
    // The result columns, as a header line of comma-separated output names them.
    std::span<const std::string_view> results;
    // Reads the operand texts in order, computes, and appends the result texts, separated by
    // `fieldSeparator`, to `out`. Throws the core's exceptions; appends nothing when it throws.
    void (*run)(std::span<const std::string_view> fields, char decimalSeparator,
                char fieldSeparator, std::string& out);
};

// The tool called `name`, or nullptr.
const CalcTool* findTool(std::string_view name);

std::span<const CalcTool> allTools();

// "LAT1 LON1 LAT2 LON2": the operand names, space-separated.
std::string operandList(const CalcTool& tool);

}  // namespace varnosk::cli
