#pragma once
// How a batch line splits into fields.
//
// A line with a tab is split on tabs, one without on runs of spaces. Where the decimal
// separator is not a comma, a line that holds a comma is comma-separated instead, as a
// spreadsheet or a GPS receiver exports it: split on commas, blanks around a field allowed
// (the number reader takes them, as the window's fields do), and a field may be quoted,
// "22.5", with "" standing for a quote inside. Under a comma locale the comma is part of the
// numbers and never separates fields.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace varnosk::cli {

enum class LineFormat { blankSeparated, commaSeparated };

LineFormat formatOf(std::string_view line, char decimalSeparator);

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

// Calls `visit` with each field of a comma-separated line, as written between the commas.
template <typename Visit>
void forEachCommaField(std::string_view line, Visit&& visit) {
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"') {
            quoted = !quoted;
        } else if (line[at] == ',' && !quoted) {
            visit(line.substr(start, at - start));
            start = at + 1;
        }
    }
    visit(line.substr(start));
}

// The text of one comma-separated field: a field in quotes, blanks allowed outside them, is
// what the quotes enclose, with "" read as one quote (written to `unquoted` when there is
// one); any other field is the text as written, blanks included, so that an error quotes it.
std::string_view unquotedField(std::string_view field, std::string& unquoted);

}  // namespace varnosk::cli
