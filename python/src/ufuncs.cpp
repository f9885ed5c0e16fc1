#include "ufuncs.h"

#include "numpy_api.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <string>

#include "kernels.h"

namespace varnosk::python {

namespace py = pybind11;

namespace {

double load(const char* at) {
    double value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void store(char* at, double value) {
    std::memcpy(at, &value, sizeof value);
}

// One of numpy's inner loops: `count` elements, each argument at its own step in bytes.
void toolLoop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* data) {
    const Kernel& kernel = *static_cast<const Kernel*>(data);
    const npy_intp count = dimensions[0];
    bool invalid = false;
    {
        // A domain error is an invalid value to numpy, as sqrt(-1) is to its own sqrt.
        const ScopedDomainErrorCallback reports([&invalid](const std::string&) { invalid = true; });
        const Batch batch;
        double in[maxOperands];
        double out[maxResults];
        for (npy_intp i = 0; i < count; ++i) {
            try {
                for (std::size_t op = 0; op < kernel.operands; ++op) {
                    in[op] = load(args[op] + i * steps[op]);
                }
                computeOnNumbers(kernel, batch, in, out);
            } catch (const Exception&) {
                invalid = true;
                std::fill(out, out + kernel.results, std::nan(""));
            }
            for (std::size_t r = 0; r < kernel.results; ++r) {
                const std::size_t arg = kernel.operands + r;
                store(args[arg] + i * steps[arg], out[r]);
            }
        }
    }
    // After the batch has handed the caller's environment back, where numpy looks for it.
    if (invalid) {
        std::feraiseexcept(FE_INVALID);
    }
}

PyUFuncGenericFunction loops[] = {toolLoop};

py::object ufuncOf(const char* toolName, const char* name, const char* doc) {
    const Kernel* kernel = kernelNamed(toolName);
    // numpy keeps these pointers for the ufunc's life, which is the module's.
    static void* gpsData[1];
    static void* triangleData[1];
    static char types[maxOperands + maxResults];
    std::fill(std::begin(types), std::end(types), static_cast<char>(NPY_DOUBLE));
    void** data = std::string_view(toolName) == "gps" ? gpsData : triangleData;
    data[0] = const_cast<Kernel*>(kernel);
    PyObject* ufunc =
        PyUFunc_FromFuncAndData(loops, data, types, 1, static_cast<int>(kernel->operands),
                                static_cast<int>(kernel->results), PyUFunc_None, name, doc, 0);
    if (ufunc == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::object>(ufunc);
}

}  // namespace

void addUfuncs(py::module_& module) {
    if (_import_array() < 0 || _import_umath() < 0) {
        throw py::error_already_set();
    }
    module.attr("gps_ufunc") =
        ufuncOf("gps", "gps_ufunc",
                "gps_ufunc(lat1, lon1, lat2, lon2, /, out=None, *, where=True, ...)\n\n"
                "varnosk.gps as a numpy ufunc on float64: (distance_m, bearing_deg).");
    module.attr("triangle_ufunc") =
        ufuncOf("triangle", "triangle_ufunc",
                "triangle_ufunc(a, b, angle, /, out=None, *, where=True, ...)\n\n"
                "varnosk.triangle as a numpy ufunc on float64: (c, angle_B, angle_C).");
}

}  // namespace varnosk::python
