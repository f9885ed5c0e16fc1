// array_path_long_run gps|triangle COUNT SEED: COUNT seeded random elements of a tool, a block of
// a million at a time, through the library's batch call on arrays and through its single-element
// calls; counts the elements whose results (bits) or faults (class, message) differ, and the
// elements the lanes left to the scalar path. Prints the counts and exits with 1 on any
// difference.
//
// The operands mix what data holds (points on the globe, triangles of one scale) with values of
// any magnitude and sign, zeros, subnormals, infinities and NaN, so that the lanes' range edges and
// every fault of the tools come up.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tools/lanes/gps_lanes.h"
#include "tools/lanes/triangle_lanes.h"
#include "varnosk/varnosk.h"

namespace {

class Operands {
  public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    double latitude() { return kind() ? any() : uniform(-90, 90); }
    double longitude() { return kind() ? any() : uniform(-180, 180); }
    double near(double x) {
        return kind() ? any() : x + uniform(-1, 1) * std::pow(10.0, -uniform(0, 9));
    }
    double side() { return kind() ? any() : uniform(0, 1000); }
    double angle() { return kind() ? any() : uniform(-10, 190); }

  private:
    bool kind() { return random_() % 16 == 0; }
    double uniform(double low, double high) {
        return low + (high - low) * (static_cast<double>(random_() >> 11) * 0x1p-53);
    }
    // A double of any bit pattern a third of the time, else one from a list of awkward values.
    double any() {
        static constexpr double awkward[] = {0.0, -0.0, 5e-324, 1e-310, 1e-300, 1e300, 1e20, 6e17,
                                             90,  180,  -90,    1,      -1,     0.5,   360};
        const std::uint64_t pick = random_();
        if (pick % 3 == 0) {
            return std::bit_cast<double>(random_());
        }
        if (pick % 3 == 1) {
            return (pick & 8) != 0 ? std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::quiet_NaN();
        }
        return awkward[(pick >> 8) % std::size(awkward)];
    }
    std::mt19937_64 random_;
};

std::string faultText(const varnosk::Exception& fault) {
    return std::string(varnosk::exceptionClassName(fault)) + ": " + fault.what();
}

std::uint64_t bits(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[1], "gps") != 0 && std::strcmp(argv[1], "triangle") != 0)) {
        std::fputs("usage: array_path_long_run gps|triangle COUNT SEED\n", stderr);
        return 2;
    }
    const bool gps = std::strcmp(argv[1], "gps") == 0;
    const std::uint64_t total = std::strtoull(argv[2], nullptr, 10);
    Operands operands(std::strtoull(argv[3], nullptr, 10));
    constexpr std::size_t block = 1000000;
    const std::size_t columns = gps ? 4 : 3;
    const std::size_t resultColumns = gps ? 2 : 3;
    std::vector<std::vector<double>> in(columns, std::vector<double>(block));
    std::vector<std::vector<double>> array(resultColumns, std::vector<double>(block));
    std::vector<std::vector<double>> loop(resultColumns, std::vector<double>(block));
    std::vector<std::string> arrayFaults(block);
    std::vector<std::string> loopFaults(block);
    std::vector<std::uint8_t> undecided(block);
    std::uint64_t compared = 0;
    std::uint64_t differences = 0;
    std::uint64_t fallbacks = 0;
    const varnosk::Batch batch;
    // Reports are counted on both sides; their order is checked by the tests.
    long reportBalance = 0;
    while (compared < total) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(block, total - compared));
        for (std::size_t i = 0; i < n; ++i) {
            if (gps) {
                in[0][i] = operands.latitude();
                in[1][i] = operands.longitude();
                in[2][i] = operands.near(in[0][i]);
                in[3][i] = operands.near(in[1][i]);
            } else {
                in[0][i] = operands.side();
                in[1][i] = operands.side();
                in[2][i] = operands.angle();
            }
            arrayFaults[i].clear();
            loopFaults[i].clear();
        }
        {
            const varnosk::ScopedDomainErrorCallback count(
                [&](const std::string&) { ++reportBalance; });
            auto record = [&](std::size_t element, const varnosk::Exception& fault) {
                arrayFaults[element] = faultText(fault);
            };
            if (gps) {
                batch.gps(in[0].data(), in[1].data(), in[2].data(), in[3].data(), n,
                          array[0].data(), array[1].data(), record);
                varnosk::lanes::gpsInLanes({in[1].data(), in[0].data(), in[3].data(), in[2].data()},
                                           {loop[0].data(), loop[1].data(), undecided.data()}, n);
            } else {
                batch.triangle(in[0].data(), in[1].data(), in[2].data(), n, array[0].data(),
                               array[1].data(), array[2].data(), record);
                varnosk::lanes::triangleInLanes(
                    {in[0].data(), in[1].data(), in[2].data()},
                    {loop[0].data(), loop[1].data(), loop[2].data(), undecided.data()}, n);
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            fallbacks += undecided[i];
        }
        {
            const varnosk::ScopedDomainErrorCallback count(
                [&](const std::string&) { --reportBalance; });
            for (std::size_t i = 0; i < n; ++i) {
                try {
                    if (gps) {
                        const auto r = batch.gps(in[0][i], in[1][i], in[2][i], in[3][i]);
                        loop[0][i] = r.distance_m;
                        loop[1][i] = r.bearing_deg;
                    } else {
                        const auto r = batch.triangle(in[0][i], in[1][i], in[2][i]);
                        loop[0][i] = r.c;
                        loop[1][i] = r.angle_B;
                        loop[2][i] = r.angle_C;
                    }
                } catch (const varnosk::Exception& fault) {
                    loopFaults[i] = faultText(fault);
                    for (auto& column : loop) {
                        column[i] = std::nan("");
                    }
                }
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            bool same = arrayFaults[i] == loopFaults[i];
            for (std::size_t r = 0; r < resultColumns; ++r) {
                same = same && bits(array[r][i]) == bits(loop[r][i]);
            }
            if (!same) {
                if (differences < 20) {
                    std::printf("difference at %llu:",
                                static_cast<unsigned long long>(compared + i));
                    for (std::size_t c = 0; c < columns; ++c) {
                        std::printf(" %.17g", in[c][i]);
                    }
                    std::printf(" [%s] [%s]\n", arrayFaults[i].c_str(), loopFaults[i].c_str());
                }
                ++differences;
            }
        }
        compared += n;
        if (compared % 50000000 == 0 && compared < total) {
            // Progress, so that a run stopped early still tells how far it got.
            std::printf("%s: %llu elements, %llu differences so far\n", argv[1],
                        static_cast<unsigned long long>(compared),
                        static_cast<unsigned long long>(differences));
            std::fflush(stdout);
        }
    }
    std::printf(
        "%s: %llu elements, %llu differences, %llu left to the scalar path (%.6f), "
        "domain-error reports %s\n",
        argv[1], static_cast<unsigned long long>(compared),
        static_cast<unsigned long long>(differences), static_cast<unsigned long long>(fallbacks),
        static_cast<double>(fallbacks) / static_cast<double>(compared),
        reportBalance == 0 ? "the same count" : "DIFFERENT counts");
    return differences == 0 && reportBalance == 0 ? 0 : 1;
}
