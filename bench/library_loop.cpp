// library_loop FILE ROUNDS: the library's own loop over the GPS cases of FILE (make_cases gps),
// as a C++ program that uses the public header computes them: the texts read beforehand, then
// one Batch and CalcDistance + CalcBearing for each case into result arrays. Prints the CPU time
// per case in nanoseconds of each round, for the Python module's figure beside it.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "varnosk/varnosk.h"

namespace {

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: library_loop FILE ROUNDS\n", stderr);
        return 2;
    }
    std::ifstream input(argv[1]);
    std::vector<double> lat1, lon1, lat2, lon2;
    std::string line;
    while (std::getline(input, line)) {
        std::istringstream fields(line);
        std::string a, b, c, d;
        fields >> a >> b >> c >> d;
        lat1.push_back(varnosk::parseNumber(a));
        lon1.push_back(varnosk::parseNumber(b));
        lat2.push_back(varnosk::parseNumber(c));
        lon2.push_back(varnosk::parseNumber(d));
    }
    const std::size_t count = lat1.size();
    std::vector<double> distance(count), bearing(count);
    for (int round = 0; round < std::atoi(argv[2]); ++round) {
        const double start = cpuSeconds();
        {
            const varnosk::Batch batch;
            for (std::size_t k = 0; k < count; ++k) {
                const varnosk::GpsResult result = batch.gps(lat1[k], lon1[k], lat2[k], lon2[k]);
                distance[k] = result.distance_m;
                bearing[k] = result.bearing_deg;
            }
        }
        std::printf("%.3f\n", (cpuSeconds() - start) / static_cast<double>(count) * 1e9);
    }
    return 0;
}
