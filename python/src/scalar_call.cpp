/*
 * Runs a kernel on a few Python numbers and returns a tuple of numpy float64 scalars. Arguments
 * pass through plainNumber, then computeQuietly, and a refusal by either becomes None with no
 * Python error set, so the caller can fall back to the full call. One template serves the tools,
 * each instantiation bound to its kernel by name.
 */
#include "scalar_call.h"

#define NUMPY_API_USER
#include "numpy_api.h"

#include <string>

#include "kernels.h"

namespace varnosk::python {

namespace {

// A float or an int (not a bool) as a double; false for anything else, and for an int beyond
// the double range.
bool plainNumber(PyObject* object, double& value) {
    // The exact checks turn away subclasses: bool, a subclass of int, and numpy's float64, a
    // subclass of float, both end in None.
    if (PyFloat_CheckExact(object)) {
        value = PyFloat_AS_DOUBLE(object);
        return true;
    }
    if (PyLong_CheckExact(object)) {
        value = PyLong_AsDouble(object);
        if (value == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();
            return false;
        }
        return true;
    }
    return false;
}

PyObject* float64(double value) {
    PyObject* scalar = PyArrayScalar_New(Double);
    if (scalar != nullptr) {
        PyArrayScalar_VAL(scalar, Double) = value;
    }
    return scalar;
}

// Computes an element that faults nowhere; false to leave it to the full call.
bool computeQuietly(const Kernel& kernel, const double* in, double* out) {
    // A fault arrives as an exception, a domain error through the callback; either one discards
    // the results. The callback is in place before the computation starts and is removed on
    // return.
    bool quiet = true;
    const ScopedDomainErrorCallback reports([&quiet](const std::string&) { quiet = false; });
    const Batch batch;
    try {
        computeOnNumbers(kernel, batch, in, out);
    } catch (const Exception&) {
        return false;
    }
    return quiet;
}

template <const char* toolName>
PyObject* scalarCall(PyObject*, PyObject* const* args, Py_ssize_t count) {
    // Looked up once for each instantiation, on its first call.
    static const Kernel& kernel = *kernelNamed(toolName);
    double in[maxOperands];
    double out[maxResults];
    // Checked before the loop, which reads args up to kernel.operands. A wrong count gives None,
    // not a TypeError.
    if (static_cast<std::size_t>(count) != kernel.operands) {
        Py_RETURN_NONE;
    }
    for (std::size_t op = 0; op < kernel.operands; ++op) {
        if (!plainNumber(args[op], in[op])) {
            Py_RETURN_NONE;
        }
    }
    // With the interpreter held: releasing it would cost about as much as the computation.
    if (!computeQuietly(kernel, in, out)) {
        Py_RETURN_NONE;
    }
    PyObject* results = PyTuple_New(static_cast<Py_ssize_t>(kernel.results));
    if (results == nullptr) {
        return nullptr;
    }
    for (std::size_t r = 0; r < kernel.results; ++r) {
        PyObject* value = float64(out[r]);
        if (value == nullptr) {
            // Releasing the tuple also releases the scalars already stored in it, since
            // PyTuple_SET_ITEM took over their references.
            Py_DECREF(results);
            return nullptr;
        }
        PyTuple_SET_ITEM(results, static_cast<Py_ssize_t>(r), value);
    }
    return results;
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char gpsName[] = "gps";
constexpr char triangleName[] = "triangle";

// Each function object keeps a pointer to its entry, so the table must have static lifetime.
PyMethodDef scalarMethods[] = {
    {"gps_scalar",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&scalarCall<gpsName>)),
     METH_FASTCALL, "gps on four plain numbers: (distance_m, bearing_deg), or None."},
    {"triangle_scalar",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&scalarCall<triangleName>)),
     METH_FASTCALL, "triangle on three plain numbers: (c, angle_B, angle_C), or None."},
};

}  // namespace

void addScalarCalls(pybind11::module_& module) {
    for (PyMethodDef& method : scalarMethods) {
        PyObject* function = PyCFunction_NewEx(&method, nullptr, module.attr("__name__").ptr());
        if (function == nullptr) {
            throw pybind11::error_already_set();
        }
        module.add_object(method.ml_name, pybind11::reinterpret_steal<pybind11::object>(function));
    }
}

}  // namespace varnosk::python
