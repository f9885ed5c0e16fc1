#pragma once
// Coordinates in degrees and minutes, or degrees, minutes and seconds, as map applications and
// GPS receivers print them: varnosk-calc reads a latitude or longitude in these forms beside the
// entry rule's numbers (a text that the entry rule reads is always read by it).
//
// The forms, with no blank inside (blanks around the whole are allowed, as around a number):
//
//   22°32'4.488"    22°32.0748'      marks: a degree sign (° or º), a minute sign (' or ′),
//                                    a second sign (", ″ or two apostrophes '')
//   22d32m4.488s    22d32.0748m      letters: d, m and s, in lower case
//   22:32:4.488     22:32.0748       colons
//
// Degrees, minutes and seconds are runs of digits; the last of them may have a fraction, after
// the locale's decimal separator. Before it may stand a sign, "+" or "-", or one hemisphere
// letter; or after it one hemisphere letter: N or S on a latitude, E or W on a longitude, in
// either case; S and W count as negative. Minutes and seconds are below 60; degrees have no
// bound, as a number's value has none.
//
// The value is the exact +-(D + M/60 + S/3600), rounded once to the nearest double, ties to
// even (a value beyond the double range overflows, as a stored number does).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_command.h"

namespace varnosk::cli {

// The byte strings that mark degrees, minutes and seconds: UTF-8, and the system's own text
// where it has other bytes for the same characters (system_text.h).
struct DegreeMarks {
    std::vector<std::string> degree;
    std::vector<std::string> minute;
    std::vector<std::string> second;
};
const DegreeMarks& degreeMarks();

// The stored double of `text` in one of the forms above, for an operand of `kind` named
// `operandName` (LAT1...); nothing when the text is in none of them, or the operand is no
// coordinate. EConvertError for a text of these forms that breaks a rule: minutes or seconds of
// 60 or more, a fraction before the last part, a sign and a hemisphere letter together, a
// hemisphere letter of the other kind of coordinate. EOverflow beyond the double range.
std::optional<double> readDegreesMinutesSeconds(std::string_view text, char decimalSeparator,
                                                OperandKind kind, std::string_view operandName);

// Whether `text` is written in one of the forms above, whatever its values: for telling a line of
// coordinates from a line of column names.
bool looksLikeDegreesMinutesSeconds(std::string_view text, char decimalSeparator);

// How varnosk-calc reads its operands: the entry rule, then these forms.
OperandReading commandOperandReading(char decimalSeparator);

}  // namespace varnosk::cli
