#pragma once
// The tools as numpy ufuncs on float64: gps_ufunc (4 in, 2 out) and triangle_ufunc (3 in, 3
// out). numpy broadcasts, casts, fills out= and where=, and hands masked arrays, pandas Series
// and xarray DataArrays back in their own kind (__array_ufunc__); the loop computes each element
// with the library, without the interpreter. As numpy's own functions do, an element that cannot
// be computed gives NaN and raises the invalid-operation flag, which numpy turns into its
// RuntimeWarning "invalid value encountered" (or an exception under np.errstate); a missing
// operand (NaN) gives NaN quietly.

#include <pybind11/pybind11.h>

namespace varnosk::python {

void addUfuncs(pybind11::module_& module);

}  // namespace varnosk::python
