/*
 * Turns the place numpy's iterator points at into an Element, whatever the operand's kind. Numbers
 * are read directly, UCS-4 texts are converted into the caller's scratch buffer, and column
 * operands go through an element number into vectors filled earlier. A text is returned as a view,
 * so it lives only as long as the scratch contents or the column behind it.
 */
#include "operand.h"

#include <cstring>

namespace varnosk::python {

namespace {

// Writes the UTF-8 of `code` at `out` (room for 4 bytes) and returns the end.
char* utf8(std::uint32_t code, char* out) {
    // The code's size picks the byte count: 0xE9 gives C3 A9. A lone surrogate takes the
    // three-byte branch, as in an ObjectColumn.
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | ((code >> 18) & 0x07));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string_view ucs4Text(const char* item, std::size_t itemSize, std::string& scratch) {
    std::size_t count = itemSize / 4;
    std::uint32_t code = 0;
    // Counting back from the end keeps NULs inside a text; an item of only NULs becomes empty.
    while (count > 0 && (std::memcpy(&code, item + 4 * (count - 1), 4), code == 0)) {
        --count;
    }
    // Four bytes a character is the most UTF-8 needs. The buffer never shrinks, so later texts can
    // reuse it.
    if (scratch.size() < 4 * count) {
        scratch.resize(4 * count);
    }
    char* const start = scratch.data();
    char* end = start;
    for (std::size_t k = 0; k < count; ++k) {
        std::memcpy(&code, item + 4 * k, 4);
        end = code < 0x80 ? (*end = static_cast<char>(code), end + 1) : utf8(code, end);
    }
    return {start, static_cast<std::size_t>(end - start)};
}

}  // namespace

Element elementAt(const Operand& operand, const char* place, std::string& scratch) {
    switch (operand.kind) {
        case Operand::Kind::numbers: {
            double value;
            std::memcpy(&value, place, sizeof value);
            return {false, value, {}};
        }
        case Operand::Kind::ucs4Texts:
            return {true, 0, ucs4Text(place, operand.itemSize, scratch)};
        case Operand::Kind::column:
            break;
    }
    const ObjectColumn& column = *operand.column;
    // The place holds an index into the column, not a value; memcpy reads it without assuming
    // alignment.
    std::ptrdiff_t number;
    std::memcpy(&number, place, sizeof number);
    const auto k = static_cast<std::size_t>(number);
    if (column.lengths[k] == ObjectColumn::numberMark) {
        return {false, column.numbers[k], {}};
    }
    return {true, 0, std::string_view(column.bytes).substr(column.starts[k], column.lengths[k])};
}

}  // namespace varnosk::python
