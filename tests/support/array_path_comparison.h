#pragma once
// The batch calls on arrays against a loop over the single-element calls: each element's results
// bit for bit, and the faults (element, class, message) and the domain-error reports in the
// order both give them. Used by the library's tests and over the reference comparison's cases.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "varnosk/varnosk.h"

namespace varnosk::testing {

struct GpsArrays {
    std::vector<double> lat1, lon1, lat2, lon2;
    void add(double a, double b, double c, double d) {
        lat1.push_back(a);
        lon1.push_back(b);
        lat2.push_back(c);
        lon2.push_back(d);
    }
};

struct TriangleArrays {
    std::vector<double> a, b, angleA;
    void add(double x, double y, double z) {
        a.push_back(x);
        b.push_back(y);
        angleA.push_back(z);
    }
};

// What a run gives: results, then faults and reports as one event list in call order, each
// event naming its element.
struct ArrayRun {
    std::vector<std::vector<double>> results;
    std::vector<std::string> events;
};

inline std::string faultEvent(std::size_t element, const Exception& fault) {
    return std::to_string(element) + " " + exceptionClassName(fault) + ": " + fault.what();
}

// The scalar loop: each element alone, a fault giving NaN results and the loop going on.
template <class Compute>
ArrayRun elementLoop(std::size_t count, std::size_t resultCount, Compute compute) {
    ArrayRun run;
    run.results.assign(resultCount, std::vector<double>(count));
    std::size_t current = 0;
    const ScopedDomainErrorCallback reports([&](const std::string& text) {
        run.events.push_back(std::to_string(current) + " " + text);
    });
    for (current = 0; current < count; ++current) {
        try {
            const std::vector<double> results = compute(current);
            for (std::size_t r = 0; r < resultCount; ++r) {
                run.results[r][current] = results[r];
            }
        } catch (const Exception& fault) {
            run.events.push_back(faultEvent(current, fault));
            for (std::size_t r = 0; r < resultCount; ++r) {
                run.results[r][current] = std::nan("");
            }
        }
    }
    return run;
}

// The array call, its handler recording each fault and letting the call go on. The domain-error
// callback cannot know the element it reports for, so reports are compared by text and order,
// faults by their element too.
template <class Compute>
ArrayRun arrayCall(std::size_t count, std::size_t resultCount, Compute compute) {
    ArrayRun run;
    run.results.assign(resultCount, std::vector<double>(count, 12345.0));
    const ScopedDomainErrorCallback reports(
        [&](const std::string& text) { run.events.push_back("? " + text); });
    compute(run.results, [&](std::size_t element, const Exception& fault) {
        run.events.push_back(faultEvent(element, fault));
    });
    return run;
}

inline void expectSameRuns(const ArrayRun& loop, const ArrayRun& array) {
    ASSERT_EQ(loop.results.size(), array.results.size());
    for (std::size_t r = 0; r < loop.results.size(); ++r) {
        for (std::size_t i = 0; i < loop.results[r].size(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(loop.results[r][i]),
                      std::bit_cast<std::uint64_t>(array.results[r][i]))
                << "result " << r << " of element " << i;
        }
    }
    // The array call's reports do not know their element; the loop's do, and the order of both
    // must agree.
    ASSERT_EQ(loop.events.size(), array.events.size());
    for (std::size_t e = 0; e < loop.events.size(); ++e) {
        const std::string& expected = loop.events[e];
        const std::string& got = array.events[e];
        if (got.rfind("? ", 0) == 0) {
            EXPECT_EQ(expected.substr(expected.find(' ') + 1), got.substr(2)) << "event " << e;
        } else {
            EXPECT_EQ(expected, got) << "event " << e;
        }
    }
}

inline void expectGpsArraysMatchTheLoop(const GpsArrays& in) {
    const std::size_t n = in.lat1.size();
    const Batch batch;
    const ArrayRun loop = elementLoop(n, 2, [&](std::size_t i) {
        const GpsResult r = batch.gps(in.lat1[i], in.lon1[i], in.lat2[i], in.lon2[i]);
        return std::vector<double>{r.distance_m, r.bearing_deg};
    });
    const ArrayRun array = arrayCall(n, 2, [&](auto& out, const auto& handler) {
        batch.gps(in.lat1, in.lon1, in.lat2, in.lon2, out[0], out[1], handler);
    });
    expectSameRuns(loop, array);
}

inline void expectTriangleArraysMatchTheLoop(const TriangleArrays& in) {
    const std::size_t n = in.a.size();
    const Batch batch;
    const ArrayRun loop = elementLoop(n, 3, [&](std::size_t i) {
        const TriangleResult r = batch.triangle(in.a[i], in.b[i], in.angleA[i]);
        return std::vector<double>{r.c, r.angle_B, r.angle_C};
    });
    const ArrayRun array = arrayCall(n, 3, [&](auto& out, const auto& handler) {
        batch.triangle(in.a, in.b, in.angleA, out[0], out[1], out[2], handler);
    });
    expectSameRuns(loop, array);
}

}  // namespace varnosk::testing
