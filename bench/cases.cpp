/*
 * Hashes a case's number into its operands and prints them as text; no generator state is carried
 * from one case to the next.
 */
#include "cases.h"

#include <cstdio>

namespace varnosk::bench {

namespace {

// splitmix64: a well-mixed 64-bit value from a counter, identical on every platform.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

// A uniform value in [low, high) from the `slot`-th draw of case `index`.
double uniform(std::uint64_t index, int slot, double low, double high) {
    // Each case has eight counters of its own, so slots 0 to 7 never overlap a neighbour's: case
    // 2, slot 3 mixes 19.
    const std::uint64_t bits = mix(index * 8 + static_cast<std::uint64_t>(slot));
    // The top 53 bits fit a double exactly, which keeps unit below 1.
    const double unit = static_cast<double>(bits >> 11) * 0x1.0p-53;
    return low + unit * (high - low);
}

}  // namespace

CaseLine caseLine(Tool tool, std::uint64_t index) {
    char text[96];
    if (tool == Tool::gps) {
        const double lat1 = uniform(index, 0, -89, 89);
        const double lon1 = uniform(index, 1, -180, 180);
        // A start within 89 degrees keeps the end within 90; the end's longitude may pass 180, up
        // to 181.
        const double lat2 = lat1 + uniform(index, 2, -1, 1);
        const double lon2 = lon1 + uniform(index, 3, -1, 1);
        std::snprintf(text, sizeof text, "%.6f %.6f %.6f %.6f", lat1, lon1, lat2, lon2);
    } else {
        const double a = uniform(index, 0, 1, 1000);
        const double b = uniform(index, 1, 1, 1000);
        const double angle = uniform(index, 2, 1, 179);
        std::snprintf(text, sizeof text, "%.3f %.3f %.4f", a, b, angle);
    }
    return text;
}

std::vector<CaseLine> caseLines(Tool tool, std::size_t count) {
    std::vector<CaseLine> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back(caseLine(tool, i));
    }
    return lines;
}

}  // namespace varnosk::bench
