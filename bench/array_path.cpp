// array_path gps|triangle FILE ROUNDS [VARIANT]: the library's batch call on arrays beside its loop
// over the single-element calls, on the cases of FILE (make_cases), the texts read beforehand. The
// array call runs once on each instruction set the processor has (Highway's targets forced in
// turn, the one-lane fallback among them). Each round runs every variant once, in a shuffled
// order, and prints one line a variant: its name and the CPU time per element in nanoseconds.
// Before the rounds, one line gives the fraction of elements the lanes leave to the scalar path.
// With VARIANT ("scalar loop", "array AVX3", ...) only that variant runs, for a profile of it.

#include <hwy/targets.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lanes/gps_lanes.h"
#include "tools/lanes/triangle_lanes.h"
#include "varnosk/varnosk.h"

namespace {

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Variant {
    std::string name;
    std::function<void()> run;
};

}  // namespace

int main(int argc, char** argv) {
    if ((argc != 4 && argc != 5) ||
        (std::strcmp(argv[1], "gps") != 0 && std::strcmp(argv[1], "triangle") != 0)) {
        std::fputs("usage: array_path gps|triangle FILE ROUNDS [VARIANT]\n", stderr);
        return 2;
    }
    const bool gps = std::strcmp(argv[1], "gps") == 0;
    std::ifstream input(argv[2]);
    std::vector<std::vector<double>> operands(gps ? 4 : 3);
    std::string line;
    while (std::getline(input, line)) {
        std::istringstream fields(line);
        for (auto& column : operands) {
            std::string text;
            fields >> text;
            column.push_back(varnosk::parseNumber(text));
        }
    }
    const std::size_t count = operands[0].size();
    std::vector<std::vector<double>> results(gps ? 2 : 3, std::vector<double>(count));
    const auto& in = operands;
    auto& out = results;

    std::vector<std::uint8_t> undecided(count);
    {
        const varnosk::Batch batch;  // the environment the lanes compute in
        if (gps) {
            varnosk::lanes::gpsInLanes({in[1].data(), in[0].data(), in[3].data(), in[2].data()},
                                       {out[0].data(), out[1].data(), undecided.data()}, count);
        } else {
            varnosk::lanes::triangleInLanes(
                {in[0].data(), in[1].data(), in[2].data()},
                {out[0].data(), out[1].data(), out[2].data(), undecided.data()}, count);
        }
    }
    const auto fallbacks = std::count(undecided.begin(), undecided.end(), 1);
    std::printf("fallback %.9f (%ld of %zu)\n", static_cast<double>(fallbacks) / count,
                static_cast<long>(fallbacks), count);

    std::vector<Variant> variants;
    variants.push_back({"scalar loop", [&] {
                            hwy::SetSupportedTargetsForTest(0);
                            const varnosk::Batch batch;
                            for (std::size_t k = 0; k < count; ++k) {
                                if (gps) {
                                    const auto r =
                                        batch.gps(in[0][k], in[1][k], in[2][k], in[3][k]);
                                    out[0][k] = r.distance_m;
                                    out[1][k] = r.bearing_deg;
                                } else {
                                    const auto r = batch.triangle(in[0][k], in[1][k], in[2][k]);
                                    out[0][k] = r.c;
                                    out[1][k] = r.angle_B;
                                    out[2][k] = r.angle_C;
                                }
                            }
                        }});
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        variants.push_back({std::string("array ") + hwy::TargetName(target), [&, target] {
                                hwy::SetSupportedTargetsForTest(target);
                                const varnosk::Batch batch;
                                if (gps) {
                                    batch.gps(in[0], in[1], in[2], in[3], out[0], out[1]);
                                } else {
                                    batch.triangle(in[0], in[1], in[2], out[0], out[1], out[2]);
                                }
                            }});
    }
    if (argc == 5) {
        std::erase_if(variants, [&](const Variant& v) { return v.name != argv[4]; });
    }
    std::mt19937 shuffle(12345);
    for (int round = 0; round < std::atoi(argv[3]); ++round) {
        std::shuffle(variants.begin(), variants.end(), shuffle);
        for (const Variant& variant : variants) {
            const double start = cpuSeconds();
            variant.run();
            const double perElement = (cpuSeconds() - start) / static_cast<double>(count) * 1e9;
            std::printf("%s %.3f\n", variant.name.c_str(), perElement);
        }
        std::fflush(stdout);
    }
    hwy::SetSupportedTargetsForTest(0);
    return 0;
}
