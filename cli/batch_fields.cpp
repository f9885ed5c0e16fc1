/*
 * Cuts one batch line into views and writes texts back as fields of a line. splitFields takes the
 * format from formatOf, then either walks the line with forEachSeparatedField and unquotes the
 * pieces, or splits on tabs or spaces; each route stores through add. The views point into the
 * caller's line or its `unquoted` buffer, so both must outlive the Fields. On the way out,
 * appendField doubles the quotes that unquotedField halves.
 */
#include "batch_fields.h"

namespace varnosk::cli {

namespace {

void add(Fields& fields, std::string_view field) {
    if (fields.count < maxFields) {
        fields.items[fields.count] = field;
    }
    // Counts past the room in `items`: seven fields leave count at 7 with five stored, so a loop
    // over `items` must not run to `count` unchecked.
    ++fields.count;
}

void splitOnTabs(std::string_view line, Fields& fields) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // At the last field `tab` is npos, and substr clips the huge length to the end of the
        // line. Two tabs in a row give an empty field, which keeps later columns in place.
        add(fields, line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            return;
        }
        start = tab + 1;
    }
}

void splitOnSpaces(std::string_view line, Fields& fields) {
    std::size_t start = line.find_first_not_of(' ');
    while (start != std::string_view::npos) {
        const std::size_t end = line.find(' ', start);
        add(fields, line.substr(start, end - start));
        // With `end` at npos this search gives npos too and ends the loop. Leading and trailing
        // spaces make no field, and a blank line gives none.
        start = line.find_first_not_of(' ', end);
    }
}

// True when every quote between the enclosing ones is half of a "" pair.
bool quotesArePaired(std::string_view inner) {
    for (std::size_t at = 0; at < inner.size(); ++at) {
        if (inner[at] == '"') {
            if (at + 1 == inner.size() || inner[at + 1] != '"') {
                return false;
            }
            ++at;
        }
    }
    return true;
}

// A doubled quote flips `quoted` twice and so needs no case of its own. After an unclosed quote
// the rest of the line counts as quoted.
bool holdsOutsideQuotes(std::string_view line, char wanted) {
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == wanted && !quoted) {
            return true;
        }
    }
    return false;
}

}  // namespace

LineFormat formatOf(std::string_view line, char decimalSeparator) {
    const bool commas = line.find(',') != std::string_view::npos;
    if (decimalSeparator != ',') {
        return commas ? LineFormat::commaSeparated : LineFormat::blankSeparated;
    }
    // Tested before the quotes below: "22,5";"113,9" holds quotes and no tab, and would otherwise
    // pass for comma-separated.
    if (holdsOutsideQuotes(line, ';')) {
        return LineFormat::semicolonSeparated;
    }
    // A tab-separated line keeps its tabs: a quote in it is a coordinate's second sign.
    const bool quotes = line.find('"') != std::string_view::npos;
    return quotes && line.find('\t') == std::string_view::npos ? LineFormat::commaSeparated
                                                               : LineFormat::blankSeparated;
}

LineFormat headerFormatOf(std::string_view line, char decimalSeparator) {
    const LineFormat format = formatOf(line, decimalSeparator);
    // Can hold only when the decimal separator is a comma, since formatOf otherwise answers
    // commaSeparated for any line with a comma.
    if (format == LineFormat::blankSeparated && line.find(',') != std::string_view::npos &&
        line.find('\t') == std::string_view::npos) {
        return LineFormat::commaSeparated;
    }
    return format;
}

char fieldSeparatorOf(LineFormat format) {
    switch (format) {
        case LineFormat::commaSeparated:
            return ',';
        case LineFormat::semicolonSeparated:
            return ';';
        case LineFormat::blankSeparated:
            break;
    }
    return '\t';
}

std::string_view unquotedField(std::string_view field, std::string& unquoted) {
    const std::size_t first = field.find_first_not_of(' ');
    const std::size_t last = field.find_last_not_of(' ');
    // A lone quote is both first and last, a difference of 0, and so encloses nothing. The npos
    // test must come first, as an all-blank field has no positions to subtract.
    if (first == std::string_view::npos || last - first < 1 || field[first] != '"' ||
        field[last] != '"') {
        return field;
    }
    const std::string_view inner = field.substr(first + 1, last - first - 1);
    if (inner.find('"') == std::string_view::npos) {
        return inner;
    }
    if (!quotesArePaired(inner)) {
        return field;
    }
    // Earlier fields of the line may have views into `unquoted`, so this one is appended behind
    // them and its view starts at the old size.
    const std::size_t start = unquoted.size();
    for (std::size_t at = 0; at < inner.size(); ++at) {
        unquoted += inner[at];
        if (inner[at] == '"') {
            ++at;  // the second quote of the pair
        }
    }
    return std::string_view(unquoted).substr(start);
}

Fields splitFields(std::string_view line, char decimalSeparator, std::string& unquoted) {
    Fields fields;
    fields.format = formatOf(line, decimalSeparator);
    if (fields.format != LineFormat::blankSeparated) {
        // Unquoting only shortens a field, so this never reallocates under the views it gave.
        unquoted.clear();
        unquoted.reserve(line.size());
        forEachSeparatedField(line, fieldSeparatorOf(fields.format), [&](std::string_view field) {
            add(fields, fields.count < maxFields ? unquotedField(field, unquoted) : field);
        });
    } else if (line.find('\t') != std::string_view::npos) {
        splitOnTabs(line, fields);
    } else {
        splitOnSpaces(line, fields);
    }
    return fields;
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

void appendField(std::string& out, std::string_view text, char separator) {
    const char needQuotes[] = {separator, '"', '\r', '\n'};
    if (text.find_first_of(std::string_view(needQuotes, sizeof needQuotes)) !=
        std::string_view::npos) {
        appendQuoted(out, text);
    } else {
        out.append(text);
    }
}

}  // namespace varnosk::cli
