#pragma once
// The trace as varnosk-calc --trace writes it: one line a step, each starting with "#", which
// batch mode copies, so that a traced batch stays an input of the command. Tab-separated:
//
//   # SECTION  NAME  double    DIGITS  BITS       a value stored as a double: 17 significant
//                                                 digits and its 16 hexadecimal digits
//   # SECTION  NAME  extended  DIGITS  BITS       a value held in extended: 21 significant digits,
//                                                 the sign and exponent and the significand
//   # SECTION  NAME  text      TEXT               an operand's text
//   # SECTION  NAME  condition true|false         a comparison or test and its outcome
//   # SECTION  NAME  domain error  MESSAGE        a domain error, at the step it arose in
//   # SECTION  NAME  fault     CLASS  MESSAGE     the exception that ended the computation
//
// SECTION is "constant", "operand" or the function (CalcDistance, CalcBearing, SolveTriangle).
// Digits are written with "." whatever the locale, as C and most languages read them. Control
// characters in a text are written as \xNN, and a backslash as \\, so a line stays one line.

#include <string>

#include "tools/step_trace.h"

namespace varnosk::cli {

void appendTraceLines(std::string& out, const StepTrace& trace);

// The text as it goes into a trace line: control characters and backslashes escaped.
void appendPrintable(std::string& out, std::string_view text);

}  // namespace varnosk::cli
