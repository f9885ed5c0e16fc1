#include "kernels.h"

#include <algorithm>
#include <cmath>

namespace varnosk::python {

namespace {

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

// Reading is all: a text was read and stored on its way in, a number is already stored.
void read(const Batch&, const double* in, double* out) {
    out[0] = in[0];
}

}  // namespace

const Kernel* kernelNamed(std::string_view name) {
    static const Kernel gpsKernel{gpsTable().operands.size(), gpsTable().results.size(), gps,
                                  &gpsTable()};
    static const Kernel triangleKernel{triangleTable().operands.size(),
                                       triangleTable().results.size(), triangle, &triangleTable()};
    static const Kernel readKernel{1, 1, read, nullptr};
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
        if (!usableNumber(in[op], true)) {
            std::fill(out, out + kernel.results, std::nan(""));
            return;
        }
    }
    kernel.compute(batch, in, out);
}

}  // namespace varnosk::python
