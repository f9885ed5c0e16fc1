#pragma once
// varnosk-calc --json: each case as one JSON object on a line of its own (JSON Lines), in UTF-8.
//
//   {"line":2,"tool":"gps",
//    "operands":{"LAT1":"22.53458",...},          the texts as given
//    "operand_values":{"LAT1":22.534580000000002,...},  the doubles they were stored as; null
//                                                 for one not read or not a number
//    "results":{"distance_m":"1119.7950070891",...},     the texts shown, or null on an error
//    "result_values":{"distance_m":1119.7950070891041,...},  the doubles shown (null for NaN)
//    "domain_errors":["asin: DOMAIN error"],      in the order they arose
//    "error":null or {"class":"EConvertError","message":"'x' is not a valid floating point value."}
//    "constants":[...],"steps":[...]}             with --trace: the trace's steps as objects
//
// "line" only in batch mode. Numbers are written with 17 significant digits, so that each reads
// back to the same double. An error's message is the one the plain output shows; its class is
// null for a batch line that is no case of the tool (the wrong number of fields, too long).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/step_trace.h"
#include "tools/tool_command.h"

namespace varnosk::cli {

struct JsonCase {
    const ToolCommand& tool;
    std::optional<unsigned long long> line;  // batch mode
    // Operand texts in reading order; none for a line that is no case.
    std::span<const std::string_view> operands;
    const StepTrace& trace;  // the case's record: operand values, domain errors, steps
    const ResultTexts* results = nullptr;  // none after an error
    std::optional<std::string_view> errorClass = std::nullopt;
    std::optional<std::string_view> errorMessage = std::nullopt;
    const StepTrace* constants = nullptr;  // with the steps, for --trace
};

void appendJsonCase(std::string& out, const JsonCase& jsonCase);

}  // namespace varnosk::cli
