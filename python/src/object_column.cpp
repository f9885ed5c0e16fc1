/*
 * Sorts the elements of an object array, in one pass, into the plain vectors of an ObjectColumn,
 * which can then be read without touching a Python object. Each element goes through a fixed order
 * of tests, with float() as the last resort, and ends as a text, a number or NaN. The first one
 * that fits nowhere ends the pass, leaving the column partly filled and no Python error pending.
 */
#include "object_column.h"

#include <limits>

namespace varnosk::python {

namespace py = pybind11;

namespace {

// The UTF-8 of a str; a lone surrogate (which strict UTF-8 refuses) as its three bytes, so that
// the text is still shown as it was given when it is refused.
bool appendUtf8(PyObject* text, std::string& bytes, std::size_t& length) {
    Py_ssize_t size = 0;
    // The pointer belongs to the str, which caches its UTF-8, so the bytes are copied out at once.
    if (const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size)) {
        bytes.append(utf8, static_cast<std::size_t>(size));
        length = static_cast<std::size_t>(size);
        return true;
    }
    PyErr_Clear();
    PyObject* encoded = PyUnicode_AsEncodedString(text, "utf-8", "surrogatepass");
    if (encoded == nullptr) {
        PyErr_Clear();
        return false;
    }
    bytes.append(PyBytes_AS_STRING(encoded), static_cast<std::size_t>(PyBytes_GET_SIZE(encoded)));
    length = static_cast<std::size_t>(PyBytes_GET_SIZE(encoded));
    Py_DECREF(encoded);
    return true;
}

// Comparing pointers runs no __eq__, which for pandas.NA would give NA instead of a truth value.
bool isAbsent(PyObject* item, const py::tuple& absent) {
    for (const py::handle marker : absent) {
        if (item == marker.ptr()) {
            return true;
        }
    }
    return false;
}

std::string typeName(PyObject* object) {
    return Py_TYPE(object)->tp_name;
}

}  // namespace

std::optional<BadElement> takeObjectColumn(const py::array& objects, const py::tuple& refused,
                                           const py::tuple& absent, ObjectColumn& column) {
    const auto count = static_cast<std::size_t>(objects.size());
    PyObject* const* items = static_cast<PyObject* const*>(objects.data());
    // Each element starts as a number; only a str replaces its numberMark with a length. For
    // ["12", 3, None], lengths become 2, mark, mark and numbers 0, 3, NaN.
    column.numbers.assign(count, 0.0);
    column.starts.assign(count, 0);
    column.lengths.assign(count, ObjectColumn::numberMark);
    for (std::size_t k = 0; k < count; ++k) {
        PyObject* item = items[k];
        if (item == nullptr || item == Py_None || isAbsent(item, absent)) {
            column.numbers[k] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        if (PyUnicode_Check(item)) {
            std::size_t length = 0;
            column.starts[k] = column.bytes.size();
            if (!appendUtf8(item, column.bytes, length) || length >= ObjectColumn::numberMark) {
                return BadElement{k, "a str that cannot be read"};
            }
            column.lengths[k] = static_cast<std::uint32_t>(length);
            continue;
        }
        // bool is a subclass of int, so without this earlier test True would pass below as 1.0.
        if (PyBool_Check(item)) {
            return BadElement{k, "bool"};
        }
        if (PyFloat_Check(item)) {
            column.numbers[k] = PyFloat_AS_DOUBLE(item);
            continue;
        }
        if (PyLong_Check(item)) {
            column.numbers[k] = PyLong_AsDouble(item);
            // -1.0 is also a valid result, so only a pending error tells 10**400 from -1.
            if (column.numbers[k] == -1.0 && PyErr_Occurred()) {
                PyErr_Clear();
                return BadElement{k, "an int beyond the float64 range", true};
            }
            continue;
        }
        if (PyBytes_Check(item) || PyByteArray_Check(item)) {
            return BadElement{k, "bytes"};
        }
        if (PyComplex_Check(item)) {
            return BadElement{k, "complex"};
        }
        // A failed isinstance check returns -1 and counts as a refusal too.
        const int isRefused = PyObject_IsInstance(item, refused.ptr());
        if (isRefused != 0) {
            PyErr_Clear();
            return BadElement{k, typeName(item)};
        }
        PyObject* number = PyNumber_Float(item);
        if (number == nullptr) {
            PyErr_Clear();
            return BadElement{k, typeName(item)};
        }
        column.numbers[k] = PyFloat_AS_DOUBLE(number);
        Py_DECREF(number);
    }
    return std::nullopt;
}

}  // namespace varnosk::python
