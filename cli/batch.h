#pragma once
// Batch mode: one case a line in, one line out, in order.
//
// Fields are separated by tabs, or by runs of spaces on a line that has no tab. A line that
// computes gives its results, tab-separated; one that fails gives "ERROR", a tab and the message
// as an error box would show it. Empty lines and lines starting with "#" are copied unchanged.
// Each failure and each domain-error report also goes to `errors` as "line N: message".

#include <cstdio>

#include "calc_tools.h"

namespace varnosk::cli {

// True when every line computed. Output is written in large blocks, or line by line with
// `flushEachLine` (for someone typing at a terminal).
bool runBatch(const CalcTool& tool, std::FILE* input, std::FILE* output, std::FILE* errors,
              char decimalSeparator, bool flushEachLine = false);

}  // namespace varnosk::cli
