#pragma once
// How a batch line splits into fields.
//
// A line with a tab is split on tabs, one without on runs of spaces. Spreadsheets write CSV in
// the convention of their locale, and a line in either convention is read as such:
// - where the decimal separator is not a comma, a line that holds a comma is comma-separated,
//   as a spreadsheet or a GPS receiver exports it;
// - where it is a comma, the comma belongs to the numbers: a line with a semicolon outside
//   quotes is semicolon-separated, and a line with a quote and no tab is comma-separated, its
//   numbers quoted ("22,5","113,9"), as a spreadsheet writes them there. Any other line is split
//   on tabs or spaces as above, so that "22,5 113,9" stays two numbers, and 22°32'4,488"N in a
//   tab-separated line stays a coordinate.
// In a separated line blanks around a field are allowed (the number reader takes them, as the
// window's fields do), and a field may be quoted, "22.5", with "" standing for a quote inside.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace varnosk::cli {

enum class LineFormat { blankSeparated, commaSeparated, semicolonSeparated };

LineFormat formatOf(std::string_view line, char decimalSeparator);

// The format in which `line` is looked at as a possible header, a line of column names. Under a
// comma locale a spreadsheet's comma-separated header has no quotes, its names no comma: a line
// with a comma and no tab counts as comma-separated here, and is a header only if none of its
// fields is a number.
LineFormat headerFormatOf(std::string_view line, char decimalSeparator);

// What separates the fields of a line in `format` in the output: a tab, a comma, a semicolon.
char fieldSeparatorOf(LineFormat format);

// Room for one field more than any tool takes, to tell "too many" from "enough".
inline constexpr std::size_t maxFields = 5;

struct Fields {
    LineFormat format = LineFormat::blankSeparated;
    std::array<std::string_view, maxFields> items;  // the first maxFields, quotes removed
    std::size_t count = 0;                          // every field, also those not kept
};

// Splits `line` in its format. A quoted field with "" inside is written to `unquoted`, so the
// fields stay valid until `line` or `unquoted` changes.
Fields splitFields(std::string_view line, char decimalSeparator, std::string& unquoted);

// Calls `visit` with each field of a line separated by `separator`, as written between the
// separators; a separator inside quotes is part of its field.
template <typename Visit>
void forEachSeparatedField(std::string_view line, char separator, Visit&& visit) {
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') {
            quoted = !quoted;
        } else if (line[at] == separator && !quoted) {
            visit(line.substr(start, at - start));
            start = at + 1;
        }
    }
    visit(line.substr(start));
}

// The text of one separated field: a field in quotes, blanks allowed outside them, is what the
// quotes enclose, with "" read as one quote (written to `unquoted` when there is one); any
// other field is the text as written, blanks included, so that an error quotes it.
std::string_view unquotedField(std::string_view field, std::string& unquoted);

// Appends `text` to `out` as one field of a line separated by `separator`: in quotes, with any
// quote inside doubled, when it holds the separator, a quote or a line break (RFC 4180);
// otherwise as it is.
void appendField(std::string& out, std::string_view text, char separator);

// Appends `text` in quotes, any quote inside doubled.
void appendQuoted(std::string& out, std::string_view text);

}  // namespace varnosk::cli
