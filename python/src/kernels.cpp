/*
 * Ties each tool of the core to two call shapes: one element, as flat arrays of operands and
 * results, and whole columns, through the library's array calls. kernelNamed looks up the fixed
 * record that holds both, with the operand and result counts taken from the tool's table.
 * computeOnNumbers runs one element through such a record, after usableNumber has sorted out
 * missing and infinite operands. The only state that changes is a counter of the elements handed
 * to array calls.
 */
#include "kernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace varnosk::python {

namespace {

// The slots of `in` and `out` must keep the same order as the columns in gpsArrays: an element
// gives distance in result 0 and bearing in result 1 by either path.
void gps(const Batch& batch, const double* in, double* out) {
    const GpsResult result = batch.gps(in[0], in[1], in[2], in[3]);
    out[0] = result.distance_m;
    out[1] = result.bearing_deg;
}

void triangle(const Batch& batch, const double* in, double* out) {
    const TriangleResult result = batch.triangle(in[0], in[1], in[2]);
    out[0] = result.c;
    out[1] = result.angle_B;
    out[2] = result.angle_C;
}

void gpsArrays(const Batch& batch, const double* const* in, std::size_t count, double* const* out,
               const Batch::ElementFaultHandler& onFault) {
    batch.gps(in[0], in[1], in[2], in[3], count, out[0], out[1], onFault);
}

void triangleArrays(const Batch& batch, const double* const* in, std::size_t count,
                    double* const* out, const Batch::ElementFaultHandler& onFault) {
    batch.triangle(in[0], in[1], in[2], count, out[0], out[1], out[2], onFault);
}

// Reading is all: a text was read and stored on its way in, a number is already stored.
void read(const Batch&, const double* in, double* out) {
    out[0] = in[0];
}

}  // namespace

const Kernel* kernelNamed(std::string_view name) {
    // The records are built once, on the first call, and live until the program ends, so callers
    // may keep the pointer.
    static const Kernel gpsKernel{gpsTable().operands.size(), gpsTable().results.size(), gps,
                                  gpsArrays, &gpsTable()};
    static const Kernel triangleKernel{triangleTable().operands.size(),
                                       triangleTable().results.size(), triangle, triangleArrays,
                                       &triangleTable()};
    static const Kernel readKernel{1, 1, read, nullptr, nullptr};
    if (name == gpsTable().name) {
        return &gpsKernel;
    }
    if (name == triangleTable().name) {
        return &triangleKernel;
    }
    if (name == "read") {
        return &readKernel;
    }
    return nullptr;
}

bool usableNumber(double value, bool nanIsMissing) {
    // NaN is tested first; an infinity throws whatever `nanIsMissing` says.
    if (std::isnan(value)) {
        return !nanIsMissing;
    }
    if (std::isinf(value)) {
        throw EOverflow();
    }
    return true;
}

void computeOnNumbers(const Kernel& kernel, const Batch& batch, const double* in, double* out) {
    for (std::size_t op = 0; op < kernel.operands; ++op) {
        // Operands are checked in order, so the first special one decides: (NaN, infinity) fills
        // the results with NaN and returns, while (infinity, NaN) throws EOverflow.
        if (!usableNumber(in[op], true)) {
            std::fill(out, out + kernel.results, std::nan(""));
            return;
        }
    }
    kernel.compute(batch, in, out);
}

namespace {
std::atomic<std::size_t> arrayElements{0};
}  // namespace

std::size_t arrayCallElements() {
    return arrayElements.load(std::memory_order_relaxed);
}

void countArrayCallElements(std::size_t count) {
    // Relaxed order is enough: additions from several threads are not lost, and no other data is
    // published through the count.
    arrayElements.fetch_add(count, std::memory_order_relaxed);
}

}  // namespace varnosk::python
