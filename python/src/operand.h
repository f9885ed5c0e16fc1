#pragma once
// One argument of a call, as the element loop reads it: numbers (float64), texts of a numpy
// string array (UCS-4), or an object array whose texts and numbers were taken out beforehand,
// while the interpreter was held (object_column.h). numpy's iterator gives each element's place
// (element_positions.h), so a broadcast argument is never copied.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnosk::python {

// The texts and numbers of an object array, in C order: element k is the text
// bytes[starts[k], starts[k] + lengths[k]) or, where lengths[k] is numberMark, numbers[k].
struct ObjectColumn {
    static constexpr std::uint32_t numberMark = UINT32_MAX;

    std::vector<double> numbers;
    std::vector<std::uint64_t> starts;
    std::vector<std::uint32_t> lengths;
    std::string bytes;  // UTF-8; lone surrogates as their three bytes
};

struct Operand {
    enum class Kind { numbers, ucs4Texts, column };

    Kind kind = Kind::numbers;
    std::size_t itemSize = 0;  // ucs4Texts: bytes a text, 4 a character
    // column: the iterator walks an array of element numbers in it.
    const ObjectColumn* column = nullptr;
};

// An element as the number-entry rule sees it: a double to take as it is, or a text to read.
struct Element {
    bool isText;
    double number;
    std::string_view text;
};

// The element whose first byte is at `place` (for a column: its element number); a UCS-4 text
// is written out as UTF-8 into `scratch`, its trailing NUL characters dropped as numpy drops
// them.
Element elementAt(const Operand& operand, const char* place, std::string& scratch);

}  // namespace varnosk::python
