#include "ufuncs.h"

#include "numpy_api.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <string>

#include "array_runs.h"
#include "kernels.h"

namespace varnosk::python {

namespace py = pybind11;

namespace {

// Elements of an inner loop a block: the copies of a block's columns, where they cannot be used
// in place, are on the stack (a few kilobytes), so that the loop allocates nothing and nothing
// can fail in it but the elements themselves.
constexpr std::size_t blockLength = 256;

struct LoopColumns {
    double operands[maxOperands * blockLength];
    double results[maxResults * blockLength];
    // The elements that go into the array call, where some of the block do not.
    double packed[maxOperands * blockLength];
    double packedResults[maxResults * blockLength];
    std::size_t places[blockLength];
};

// Whether an operand's column shares memory with a result's (out= one of the operands): then
// the operands are copied before anything is written.
bool operandsMeetResults(char** args, const npy_intp* steps, const Kernel& kernel,
                         std::size_t count) {
    for (std::size_t op = 0; op < kernel.operands; ++op) {
        for (std::size_t r = 0; r < kernel.results; ++r) {
            const std::size_t arg = kernel.operands + r;
            if (overlap(args[op], steps[op], args[arg], steps[arg], count)) {
                return true;
            }
        }
    }
    return false;
}

// Elements `first` to `first + count` of one of numpy's inner loops, through one array call.
// `invalid` says whether any element faulted or reported a domain error.
void computeBlock(const Kernel& kernel, const Batch& batch, char** args, const npy_intp* steps,
                  std::size_t first, std::size_t count, LoopColumns& copies, bool& invalid) {
    const bool copyOperands = operandsMeetResults(args, steps, kernel, count);
    const double* in[maxOperands];
    for (std::size_t op = 0; op < kernel.operands; ++op) {
        const char* place = args[op] + static_cast<npy_intp>(first) * steps[op];
        double* copy = copies.operands + op * blockLength;
        in[op] = copyOperands ? copiedColumn(place, steps[op], count, copy)
                              : columnAt(place, steps[op], count, copy);
    }
    double* out[maxResults];
    char* outPlace[maxResults];
    for (std::size_t r = 0; r < kernel.results; ++r) {
        const std::size_t arg = kernel.operands + r;
        outPlace[r] = args[arg] + static_cast<npy_intp>(first) * steps[arg];
        out[r] = isArray(outPlace[r], steps[arg]) ? reinterpret_cast<double*>(outPlace[r])
                                                  : copies.results + r * blockLength;
    }
    // One array call for the block: the elements with a missing or infinite operand are left
    // out of it, which changes nothing for the others, as each element is computed for itself.
    std::size_t ready = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (arrayReady(in, kernel.operands, k, true)) {
            for (std::size_t op = 0; op < kernel.operands; ++op) {
                copies.packed[op * blockLength + ready] = in[op][k];
            }
            copies.places[ready++] = k;
            continue;
        }
        // A missing operand gives NaN quietly; an infinite one is the window's overflow.
        try {
            for (std::size_t op = 0; op < kernel.operands; ++op) {
                if (!usableNumber(in[op][k], true)) {
                    break;
                }
            }
        } catch (const Exception&) {
            invalid = true;
        }
        for (std::size_t r = 0; r < kernel.results; ++r) {
            out[r][k] = std::nan("");
        }
    }
    const bool packed = ready != count;
    const double* operands[maxOperands];
    double* results[maxResults];
    for (std::size_t op = 0; op < kernel.operands; ++op) {
        operands[op] = packed ? copies.packed + op * blockLength : in[op];
    }
    for (std::size_t r = 0; r < kernel.results; ++r) {
        results[r] = packed ? copies.packedResults + r * blockLength : out[r];
    }
    if (ready > 0) {
        kernel.computeArrays(batch, operands, ready, results,
                             [&invalid](std::size_t, const Exception&) { invalid = true; });
        countArrayCallElements(ready);
    }
    if (packed) {
        for (std::size_t k = 0; k < ready; ++k) {
            for (std::size_t r = 0; r < kernel.results; ++r) {
                out[r][copies.places[k]] = results[r][k];
            }
        }
    }
    for (std::size_t r = 0; r < kernel.results; ++r) {
        const std::size_t arg = kernel.operands + r;
        if (out[r] != reinterpret_cast<double*>(outPlace[r])) {
            storeColumn(out[r], outPlace[r], steps[arg], count);
        }
    }
}

// One of numpy's inner loops: `count` elements, each argument at its own step in bytes.
void toolLoop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* data) {
    const Kernel& kernel = *static_cast<const Kernel*>(data);
    const auto count = static_cast<std::size_t>(dimensions[0]);
    bool invalid = false;
    {
        // A domain error is an invalid value to numpy, as sqrt(-1) is to its own sqrt.
        const ScopedDomainErrorCallback reports([&invalid](const std::string&) { invalid = true; });
        const Batch batch;
        LoopColumns copies;
        for (std::size_t first = 0; first < count; first += blockLength) {
            computeBlock(kernel, batch, args, steps, first, std::min(blockLength, count - first),
                         copies, invalid);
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
