/*
 * Appends JSON to the caller's string as calls arrive, keeping only a stack of flags and a mark
 * for a pending key. Values, keys and opening brackets pass through separate(), which decides on
 * the comma from that state. Calls must therefore come in document order, each key directly before
 * its value.
 */
#include "json_writer.h"

#include <stdexcept>

namespace varnosk {

namespace {

// Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and count as
// controls.
bool needsEscape(char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void appendEscaped(std::string& out, char c) {
    static constexpr char hex[] = "0123456789ABCDEF";
    switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default: {
            const auto byte = static_cast<unsigned char>(c);
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
}

}  // namespace

void JsonWriter::separate() {
    // The key already wrote its member's comma, so its value takes none.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ > 0) {
        if (!empty_[depth_ - 1]) {
            out_ += ',';
        }
        empty_[depth_ - 1] = false;
    }
}

JsonWriter& JsonWriter::open(char bracket) {
    if (depth_ == maxDepth) {
        throw std::logic_error("JSON nested deeper than the writer keeps");
    }
    // Runs before the push, so comma and flag belong to the enclosing level.
    separate();
    out_ += bracket;
    empty_[depth_++] = true;
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    if (depth_ == 0 || afterKey_) {
        throw std::logic_error("a JSON object or list closed that is not open");
    }
    --depth_;
    out_ += bracket;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    string(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    separate();
    out_ += '"';
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (needsEscape(text[k])) {
            // Flushes the plain run before the escape: a"b goes out as a, \", then b.
            out_.append(text, start, k - start);
            appendEscaped(out_, text[k]);
            start = k + 1;
        }
    }
    out_.append(text, start, text.size() - start);
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::number(std::string_view digits) {
    separate();
    out_.append(digits);
    return *this;
}

}  // namespace varnosk
