// The computations, number entry and number display, each timed beside its floor in the same
// binary: the floors are the same work with every check taken out (unchecked.h) or the standard
// library's conversions alone. With the x87 arithmetic the mathematical functions and the
// computations are also timed beside the C library's long double functions (c_library_tools.h).
// bench/run turns the pairs into ratios, and compares the same benchmarks of a build on the
// software extended arithmetic with this one's. GeographicLib's spherical inverse problem is
// timed for context only.
//
// Each benchmark walks through the same table of cases, so branches and the argument ranges of
// the mathematical functions vary as they do on real input.

#include <benchmark/benchmark.h>
#include <GeographicLib/Geodesic.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if !VARNOSK_EXTENDED_IN_SOFTWARE
#include "c_library_tools.h"
#endif
#include "cases.h"
#include "numeric/exceptions.h"
#include "numeric/math_functions.h"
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
    // Arguments for the functions on their own: angles of a turn either way for sine and
    // cosine, the tangent of an angle within a right angle either way (the quotients a bearing
    // takes) for the arctangent, and sines from -1 to 1 for the arcsine.
    std::vector<double> angles;
    std::vector<double> tangents;
    std::vector<double> sines;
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
    for (std::size_t i = 0; i < caseCount; ++i) {
        // A fixed, well-spread sequence in [0, 1): the fractional parts of i times the golden
        // ratio's conjugate.
        const double unit = static_cast<double>(i) * 0.6180339887498949;
        const double u = unit - static_cast<double>(static_cast<long long>(unit));
        tables.angles.push_back((2 * u - 1) * 3.141592653589793);
        tables.tangents.push_back(static_cast<double>(tanl((u - 0.5L) * 3.14159265358979L)));
        tables.sines.push_back(2 * u - 1);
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

#if !VARNOSK_EXTENDED_IN_SOFTWARE
// The same presses with the C library's long double functions in place of ours.
void BM_GpsPairCLibrary(benchmark::State& state) {
    gpsLoop(state, [](const GpsPoints& p) {
        return CalcDistanceWithCLibrary(p.lon1, p.lat1, p.lon2, p.lat2) +
               CalcBearingWithCLibrary(p.lon1, p.lat1, p.lon2, p.lat2);
    });
}

#endif

template <typename Function>
void functionLoop(benchmark::State& state, const std::vector<double>& arguments,
                  Function function) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(arguments[i++ & (caseCount - 1)]));
    }
}

void BM_Sine(benchmark::State& state) {
    functionLoop(state, tables().angles, [](double x) { return math::sin(x); });
}
#if !VARNOSK_EXTENDED_IN_SOFTWARE
void BM_SineCLibrary(benchmark::State& state) {
    functionLoop(state, tables().angles, [](double x) { return sinl(x); });
}
#endif
void BM_Cosine(benchmark::State& state) {
    functionLoop(state, tables().angles, [](double x) { return math::cos(x); });
}
#if !VARNOSK_EXTENDED_IN_SOFTWARE
void BM_CosineCLibrary(benchmark::State& state) {
    functionLoop(state, tables().angles, [](double x) { return cosl(x); });
}
#endif
void BM_Arctangent(benchmark::State& state) {
    functionLoop(state, tables().tangents, [](double x) { return math::atan(x); });
}
#if !VARNOSK_EXTENDED_IN_SOFTWARE
void BM_ArctangentCLibrary(benchmark::State& state) {
    functionLoop(state, tables().tangents, [](double x) { return atanl(x); });
}
#endif
void BM_Arcsine(benchmark::State& state) {
    functionLoop(state, tables().sines, [](double x) { return math::asin(x); });
}
#if !VARNOSK_EXTENDED_IN_SOFTWARE
void BM_ArcsineCLibrary(benchmark::State& state) {
    functionLoop(state, tables().sines, [](double x) { return asinl(x); });
}
#endif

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
#if !VARNOSK_EXTENDED_IN_SOFTWARE
void BM_SolveTriangleCLibrary(benchmark::State& state) {
    triangleLoop(state, [](const TriangleSides& t) {
        return SolveTriangleWithCLibrary(t.a, t.b, t.angleA);
    });
}
#endif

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
BENCHMARK(BM_Sine);
BENCHMARK(BM_Cosine);
BENCHMARK(BM_Arctangent);
BENCHMARK(BM_Arcsine);
// The C library's long double functions are the x87 format only with the x87 arithmetic.
#if !VARNOSK_EXTENDED_IN_SOFTWARE
BENCHMARK(BM_GpsPairCLibrary);
BENCHMARK(BM_SolveTriangleCLibrary);
BENCHMARK(BM_SineCLibrary);
BENCHMARK(BM_CosineCLibrary);
BENCHMARK(BM_ArctangentCLibrary);
BENCHMARK(BM_ArcsineCLibrary);
#endif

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
