// The computations, number entry and number display, each timed beside its floor in the same
// binary: the floors are the same work with every check taken out (unchecked.h) or the standard
// library's conversions alone. bench/run turns the pairs into ratios. GeographicLib's spherical
// inverse problem is timed for context only.
//
// Each benchmark walks through the same table of cases, so branches and the argument ranges of
// the mathematical functions vary as they do on real input.

#include <benchmark/benchmark.h>
#include <GeographicLib/Geodesic.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cases.h"
#include "numeric/exceptions.h"
#include "numeric/number_text.h"
#include "tools/gps.h"
#include "tools/triangle.h"
#include "unchecked.h"

namespace {

using namespace varnosk;
using varnosk::bench::Tool;

constexpr std::size_t caseCount = 4096;  // a power of two, so the index wraps with a mask

struct GpsPoints {
    double lat1, lon1, lat2, lon2;
};

struct TriangleSides {
    double a, b, angleA;
};

struct Tables {
    std::vector<GpsPoints> gps;
    std::vector<TriangleSides> triangles;
    std::vector<std::string> texts;  // every operand text of the GPS cases
    std::vector<double> results;     // every GPS result, for display
};

std::vector<std::string_view> splitSpaces(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

[[noreturn]] void floorDisagrees(const char* what, const std::string& line) {
    std::fprintf(stderr, "core_bench: the unchecked %s differs from the product on '%s'\n", what,
                 line.c_str());
    std::exit(1);
}

bool sameBits(double x, double y) {
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// Reads the case tables and makes sure each floor computes exactly what the product computes:
// a floor that did less work, or other work, would make every ratio meaningless.
Tables makeTables() {
    Tables tables;
    for (const std::string& line : bench::caseLines(Tool::gps, caseCount)) {
        const auto fields = splitSpaces(line);
        GpsPoints p{readNumber(fields[0], '.'), readNumber(fields[1], '.'),
                    readNumber(fields[2], '.'), readNumber(fields[3], '.')};
        const double distance = CalcDistance(p.lon1, p.lat1, p.lon2, p.lat2);
        const double bearing = CalcBearing(p.lon1, p.lat1, p.lon2, p.lat2);
        if (!sameBits(distance, bench::uncheckedDistance(p.lon1, p.lat1, p.lon2, p.lat2))) {
            floorDisagrees("distance", line);
        }
        if (!sameBits(bearing, bench::uncheckedBearing(p.lon1, p.lat1, p.lon2, p.lat2))) {
            floorDisagrees("bearing", line);
        }
        tables.gps.push_back(p);
        for (std::string_view field : fields) {
            tables.texts.emplace_back(field);
        }
        tables.results.push_back(distance);
        tables.results.push_back(bearing);
    }
    // Triangles whose solution faults (a sine a hair above 1 at a right angle) are left out:
    // the benchmark times the path that computes.
    for (std::size_t i = 0; tables.triangles.size() < caseCount; ++i) {
        const std::string line = bench::caseLine(Tool::triangle, i);
        const auto fields = splitSpaces(line);
        const TriangleSides t{readNumber(fields[0], '.'), readNumber(fields[1], '.'),
                              readNumber(fields[2], '.')};
        TriangleSolution solved{};
        try {
            solved = SolveTriangle(t.a, t.b, t.angleA);
        } catch (const Exception&) {
            continue;
        }
        const TriangleSolution floor = bench::uncheckedTriangle(t.a, t.b, t.angleA);
        if (!sameBits(solved.c, floor.c) || !sameBits(solved.angleB, floor.angleB) ||
            !sameBits(solved.angleC, floor.angleC)) {
            floorDisagrees("triangle", line);
        }
        tables.triangles.push_back(t);
    }
    return tables;
}

const Tables& tables() {
    static const Tables instance = makeTables();
    return instance;
}

template <typename Compute>
void gpsLoop(benchmark::State& state, Compute compute) {
    const auto& cases = tables().gps;
    std::size_t i = 0;
    for (auto _ : state) {
        const GpsPoints& p = cases[i++ & (caseCount - 1)];
        benchmark::DoNotOptimize(compute(p));
    }
}

void BM_CalcDistance(benchmark::State& state) {
    gpsLoop(state, [](const GpsPoints& p) { return CalcDistance(p.lon1, p.lat1, p.lon2, p.lat2); });
}
void BM_CalcDistanceFloor(benchmark::State& state) {
    gpsLoop(state, [](const GpsPoints& p) {
        return bench::uncheckedDistance(p.lon1, p.lat1, p.lon2, p.lat2);
    });
}
void BM_CalcBearing(benchmark::State& state) {
    gpsLoop(state, [](const GpsPoints& p) { return CalcBearing(p.lon1, p.lat1, p.lon2, p.lat2); });
}
void BM_CalcBearingFloor(benchmark::State& state) {
    gpsLoop(state, [](const GpsPoints& p) {
        return bench::uncheckedBearing(p.lon1, p.lat1, p.lon2, p.lat2);
    });
}
// Both, as one press of "Gps" computes them.
void BM_GpsPair(benchmark::State& state) {
    gpsLoop(state, [](const GpsPoints& p) {
        return CalcDistance(p.lon1, p.lat1, p.lon2, p.lat2) +
               CalcBearing(p.lon1, p.lat1, p.lon2, p.lat2);
    });
}
void BM_GpsPairFloor(benchmark::State& state) {
    gpsLoop(state, [](const GpsPoints& p) {
        return bench::uncheckedDistance(p.lon1, p.lat1, p.lon2, p.lat2) +
               bench::uncheckedBearing(p.lon1, p.lat1, p.lon2, p.lat2);
    });
}
// Context only: the ellipsoidal library's inverse problem on the same sphere.
void BM_GeographicLibSphere(benchmark::State& state) {
    static const GeographicLib::Geodesic sphere(6378137, 0);
    gpsLoop(state, [](const GpsPoints& p) {
        double s12 = 0, azi1 = 0, azi2 = 0;
        sphere.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        return s12 + azi1;
    });
}

template <typename Compute>
void triangleLoop(benchmark::State& state, Compute compute) {
    const auto& cases = tables().triangles;
    std::size_t i = 0;
    for (auto _ : state) {
        const TriangleSides& t = cases[i++ & (caseCount - 1)];
        const TriangleSolution s = compute(t);
        benchmark::DoNotOptimize(s.c);
        benchmark::DoNotOptimize(s.angleB);
        benchmark::DoNotOptimize(s.angleC);
    }
}

void BM_SolveTriangle(benchmark::State& state) {
    triangleLoop(state, [](const TriangleSides& t) { return SolveTriangle(t.a, t.b, t.angleA); });
}
void BM_SolveTriangleFloor(benchmark::State& state) {
    triangleLoop(
        state, [](const TriangleSides& t) { return bench::uncheckedTriangle(t.a, t.b, t.angleA); });
}

void BM_ReadNumber(benchmark::State& state) {
    const auto& texts = tables().texts;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(readNumber(texts[i++ & (4 * caseCount - 1)], '.'));
    }
}
void BM_ReadNumberFloor(benchmark::State& state) {
    const auto& texts = tables().texts;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i++ & (4 * caseCount - 1)];
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}

void BM_FloatToText(benchmark::State& state) {
    const auto& values = tables().results;
    std::size_t i = 0;
    for (auto _ : state) {
        char text[floatTextCapacity];
        const char* const end = floatToText(values[i++ & (2 * caseCount - 1)], '.', text);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(end);
    }
}
void BM_FloatToTextFloor(benchmark::State& state) {
    const auto& values = tables().results;
    std::size_t i = 0;
    for (auto _ : state) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, values[i++ & (2 * caseCount - 1)],
                                       std::chars_format::scientific, 17);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(end.ptr);
    }
}

BENCHMARK(BM_CalcDistance);
BENCHMARK(BM_CalcDistanceFloor);
BENCHMARK(BM_CalcBearing);
BENCHMARK(BM_CalcBearingFloor);
BENCHMARK(BM_GpsPair);
BENCHMARK(BM_GpsPairFloor);
BENCHMARK(BM_SolveTriangle);
BENCHMARK(BM_SolveTriangleFloor);
BENCHMARK(BM_ReadNumber);
BENCHMARK(BM_ReadNumberFloor);
BENCHMARK(BM_FloatToText);
BENCHMARK(BM_FloatToTextFloor);
BENCHMARK(BM_GeographicLibSphere);

}  // namespace

int main(int argc, char** argv) {
    tables();  // build and cross-check the tables before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
