// Presses whose shown digits depend on the last bit of one function value: in each, glibc's
// long double function (named in the row) misses the correctly rounded value by one unit in
// the last place, and with it the digits shown here. The product computes its functions
// itself, correctly rounded, so it must show the reference's digits on every C library.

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
    const char* cLibraryFunction;               // the glibc function that misses here
};

TEST(LastBitCases, ShowTheCorrectlyRoundedDigits) {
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
        SCOPED_TRACE(row.fields[0] + " " + row.fields[1] + " " + row.fields[2] + " (" +
                     row.cLibraryFunction + ")");
        const auto& f = row.fields;
        MathFunctions functions;
        const Outcome reference = row.isGps ? gpsOutcome({f[0], f[1], f[2], f[3]}, '.', functions)
                                            : triangleOutcome({f[0], f[1], f[2]}, '.', functions);
        const Outcome product = row.isGps ? productGpsOutcome({f[0], f[1], f[2], f[3]}, '.')
                                          : productTriangleOutcome({f[0], f[1], f[2]}, '.');
        EXPECT_EQ(reference.results, row.correctlyRounded);
        EXPECT_EQ(product, reference);
    }
}

}  // namespace
}  // namespace varnosk::reference
