#pragma once
// A tool on plain Python numbers at the cost of little more than the computation: no arrays, no
// element loop. It gives numpy float64 scalars as the full call does, or None where that call
// has something to say (a fault, a domain error, an infinity, an argument of another kind), and
// the full call then runs.

#include <pybind11/pybind11.h>

namespace varnosk::python {

// Adds gps_scalar(lat1, lon1, lat2, lon2) and triangle_scalar(a, b, angle). Call after numpy's
// interface is imported.
void addScalarCalls(pybind11::module_& module);

}  // namespace varnosk::python
