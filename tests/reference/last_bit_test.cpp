// Cases from the long comparison run where the C library's long double functions miss the
// correctly rounded value by one unit in the last place, and that last bit reaches the shown
// digits. They pin how a difference against the correctly rounded reference is explained: the
// product agrees digit for digit with the reference fed the C library's values, and every
// function value that changed is an adjacent extended number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "product_runner.h"

namespace varnosk::reference {
namespace {

struct LastBitRow {
    bool isGps;
    std::vector<std::string> fields;
    std::vector<std::string> correctlyRounded;  // the results with correctly rounded functions
    const char* function;                       // the C library function that misses
};

Outcome run(const LastBitRow& row, MathFunctions* functions) {
    const auto& f = row.fields;
    if (row.isGps) {
        const GpsFields fields{f[0], f[1], f[2], f[3]};
        return functions != nullptr ? gpsOutcome(fields, '.', *functions)
                                    : productGpsOutcome(fields, '.');
    }
    const TriangleFields fields{f[0], f[1], f[2]};
    return functions != nullptr ? triangleOutcome(fields, '.', *functions)
                                : productTriangleOutcome(fields, '.');
}

TEST(LastBitDifferences, AreExplainedByTheCLibrarysValues) {
    const std::vector<LastBitRow> rows = {
        {false,
         {"919.60681190", "9.1990599678900571E+02", "5.1133234E+01"},
         {"793.86061455676", "64.413904070772", "64.4528619292277"},
         "asinl"},
        {true,
         {"19.831553770685829", "128.9", "5e+01 ", "-147.265747219"},
         {"7908666.89080734", "277.588311307198"},
         "asinl"},
        {true,
         {"-90", "-50", "-89.9997969799", "175.93118252860518"},
         {"22.8901904046652", "63.1060261300518"},
         "cosl"},
        {true,
         {"-16.013713078112801", "-179.113256454", "-17.969185821976197", "179.99082144"},
         {"237659.179395319", "90.3262354920505"},
         "atanl"},
        {true,
         {"-9.616114325325833e-284", "-7.575E+17", "0", "33668252.2187821"},
         {"936455.822034267", "90.0000015352345"},
         "sinl"},
    };
    for (const LastBitRow& row : rows) {
        SCOPED_TRACE(row.fields[0] + " " + row.fields[1] + " " + row.fields[2]);
        MathFunctions correctlyRounded(FunctionValues::correctlyRounded);
        EXPECT_EQ(run(row, &correctlyRounded).results, row.correctlyRounded);

        MathFunctions traced(FunctionValues::cLibrary, true);
        const Outcome withCLibrary = run(row, &traced);
        const Outcome product = run(row, nullptr);
        EXPECT_EQ(product, withCLibrary);
        if (traced.differingCalls().empty()) {
            // A C library that rounds these calls correctly shows the reference's digits.
            EXPECT_EQ(product.results, row.correctlyRounded);
            continue;
        }
        EXPECT_NE(product.results, row.correctlyRounded);
        bool named = false;
        for (const DifferingCall& call : traced.differingCalls()) {
            EXPECT_TRUE(call.neighbours) << call.function << "(" << call.argument << ")";
            named = named || call.function == row.function;
        }
        EXPECT_TRUE(named) << row.function;
    }
}

}  // namespace
}  // namespace varnosk::reference
