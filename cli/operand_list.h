#pragma once

#include <string>

#include "tools/tool_command.h"

namespace varnosk::cli {

// "LAT1 LON1 LAT2 LON2": the tool's operand names, space-separated, for usage lines and for the
// message of a batch line with the wrong number of fields.
std::string operandList(const ToolCommand& tool);

}  // namespace varnosk::cli
