#pragma once
// A case's operand texts read into the doubles the command step stores, for a batch that computes
// its cases together afterwards: the same reading, in the same order, with the same failure.

#include <span>
#include <string_view>

#include "tools/tool_command.h"
#include "varnosk/varnosk.h"

namespace varnosk::cli {

// Reads `texts` (one an operand of `tool`, in reading order) into `stored`, as the step reads
// them: the entry rule, then the other forms `reading` knows; the first text that fails throws
// what the step throws for it, and the texts after it are not read. Reads inside `batch`, in the
// library's floating-point environment, which is the program's.
void readStoredOperands(const ToolCommand& tool, std::span<const std::string_view> texts,
                        const OperandReading& reading, const Batch& batch,
                        std::span<double> stored);

}  // namespace varnosk::cli
