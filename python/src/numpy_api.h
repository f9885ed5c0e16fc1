#pragma once
// numpy's C interface, shared by the module's files: one table of numpy's functions, imported
// once when the module is (importNumpy), which the files that define NUMPY_API_USER only use.

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL varnosk_python_array_api
#define PY_UFUNC_UNIQUE_SYMBOL varnosk_python_ufunc_api
#ifdef NUMPY_API_USER
#define NO_IMPORT_ARRAY
#define NO_IMPORT_UFUNC
#endif
#include <numpy/arrayobject.h>
#include <numpy/arrayscalars.h>
#include <numpy/ufuncobject.h>
