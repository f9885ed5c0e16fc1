#pragma once
// Batch mode: one case a line in, one line out, in order.
//
// Fields are separated by tabs, by runs of spaces, by commas or by semicolons (batch_fields.h
// says which). A line that computes gives its results, tab-separated; one that fails gives
// "ERROR", a tab and the message as an error box would show it. A comma- or semicolon-separated
// line answers with the same separator, a result that holds it in quotes (a decimal comma in a
// comma-separated line), and its error message as one quoted field: ERROR,"message". When the
// first line that holds fields is a separated header (no field a number), it gives the names of
// the result columns instead, so that a CSV file in gives a CSV file out. Empty lines and lines
// starting with "#" are copied unchanged, and a UTF-8 byte-order mark at the start is dropped.
// Each failure and each domain-error report also goes to `errors` as "line N: message".
//
// With --trace each case's steps come before its line, as "#" lines (case_output.h). With --json
// each case gives one JSON object instead of its line, and the lines that are no case of the tool
// (empty lines, comments, a header) give nothing.

#include <cstdio>

#include "case_output.h"
#include "tools/tool_command.h"

namespace varnosk::cli {

// True when every line computed. Output is written in large blocks, or line by line with
// `flushEachLine` (for someone typing at a terminal), through the checked writer: a failed write
// throws OutputError at once, a failed read InputError after the answers to the lines before it
// (checked_output.h, checked_input.h). A message quotes an operand with its control characters
// escaped (escaped_text.h); in --json output the JSON string escapes do that.
bool runBatch(const ToolCommand& tool, std::FILE* input, std::FILE* output, std::FILE* errors,
              char decimalSeparator, bool flushEachLine = false, OutputOptions options = {});

}  // namespace varnosk::cli
