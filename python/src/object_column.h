#pragma once
// An object array's elements taken out while the interpreter is held, so that the computation
// can run without it: another thread of the program may replace an array's objects meanwhile.
// A str is a text (as UTF-8); a real number (float, int, bool, numpy's scalars, Decimal,
// Fraction, anything float() takes) its float64 value, as numpy converts it.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>
#include <string>

#include "operand.h"

namespace varnosk::python {

// An element that is neither a text nor a real number.
struct BadElement {
    std::size_t index;      // in the array's C order
    std::string what;       // "None", "bytes", "complex", the type's name
    bool tooLarge = false;  // an int beyond the float64 range
};

// `objects` is a C-contiguous object array; `refused` a tuple of types that float() would take
// but whose value it would change (complex numbers, times). Returns the column, or the first
// element that cannot be one.
std::optional<BadElement> takeObjectColumn(const pybind11::array& objects,
                                           const pybind11::tuple& refused, ObjectColumn& column);

}  // namespace varnosk::python
