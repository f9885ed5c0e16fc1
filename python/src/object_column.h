#pragma once
// An object array's elements taken out while the interpreter is held, so that the computation
// can run without it: another thread of the program may replace an array's objects meanwhile.
// A str is a text (as UTF-8); a real number (float, int, numpy's scalars, anything float()
// takes but a bool and the caller's refused types) its float64 value, as numpy converts it.
// None and the caller's markers of a missing value (pandas.NA) are NaN, the missing value of
// numbers.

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
// but whose value it would change (complex numbers, times); `absent` the objects that stand for
// a missing value, compared by identity. Returns the column, or the first element that cannot
// be one.
std::optional<BadElement> takeObjectColumn(const pybind11::array& objects,
                                           const pybind11::tuple& refused,
                                           const pybind11::tuple& absent, ObjectColumn& column);

}  // namespace varnosk::python
