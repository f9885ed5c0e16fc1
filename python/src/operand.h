#pragma once
// One argument of a call, as the element loop reads it: numbers (float64), texts of a numpy
// string array (UCS-4), or an object array whose texts and numbers were taken out beforehand,
// while the interpreter was held (object_column.h). Each is addressed by element offsets with
// the strides of numpy's broadcasting, so a broadcast argument is never copied.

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
    // numbers, ucs4Texts: the first element's bytes; offsets are in bytes from it.
    const char* data = nullptr;
    std::size_t itemSize = 0;  // ucs4Texts: bytes a text, 4 a character
    // column: offsets are element numbers in it.
    const ObjectColumn* column = nullptr;
    // The argument's own shape and strides (bytes; for a column, elements).
    std::vector<std::ptrdiff_t> shape;
    std::vector<std::ptrdiff_t> strides;
};

// Strides that walk `operand` over the broadcast `shape` (numpy's rules: dimensions aligned at
// the right, a dimension of 1 or a missing one repeated with stride 0). The caller has checked
// that the shapes broadcast.
std::vector<std::ptrdiff_t> broadcastStrides(const Operand& operand,
                                             const std::vector<std::ptrdiff_t>& shape);

// An element as the number-entry rule sees it: a double to take as it is, or a text to read.
struct Element {
    bool isText;
    double number;
    std::string_view text;
};

// The element at `offset`; a UCS-4 text is written out as UTF-8 into `scratch`, its trailing
// NUL characters dropped as numpy drops them.
Element elementAt(const Operand& operand, std::ptrdiff_t offset, std::string& scratch);

}  // namespace varnosk::python
