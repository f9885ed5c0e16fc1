#include "batch_fields.h"

namespace varnosk::cli {

namespace {

void add(Fields& fields, std::string_view field) {
    if (fields.count < maxFields) {
        fields.items[fields.count] = field;
    }
    ++fields.count;
}

void splitOnTabs(std::string_view line, Fields& fields) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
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

}  // namespace

LineFormat formatOf(std::string_view line, char decimalSeparator) {
    return decimalSeparator != ',' && line.find(',') != std::string_view::npos
               ? LineFormat::commaSeparated
               : LineFormat::blankSeparated;
}

std::string_view unquotedField(std::string_view field, std::string& unquoted) {
    const std::size_t first = field.find_first_not_of(' ');
    const std::size_t last = field.find_last_not_of(' ');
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
    if (fields.format == LineFormat::commaSeparated) {
        // Unquoting only shortens a field, so this never reallocates under the views it gave.
        unquoted.clear();
        unquoted.reserve(line.size());
        forEachCommaField(line, [&](std::string_view field) {
            add(fields, fields.count < maxFields ? unquotedField(field, unquoted) : field);
        });
    } else if (line.find('\t') != std::string_view::npos) {
        splitOnTabs(line, fields);
    } else {
        splitOnSpaces(line, fields);
    }
    return fields;
}

}  // namespace varnosk::cli
