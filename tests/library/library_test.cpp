// The public header as another program uses it: the window's texts and digits, its faults as
// exceptions, domain errors through the callback, and the caller's floating-point environment
// handed back exactly, from any thread.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "varnosk/varnosk.h"

namespace {

// One row serves either tool: four operands run gps, three run triangle. Reports may accompany a
// failure, since a domain error can be reported before the fault is thrown.
struct TextCase {
    const char* what;
    std::vector<std::string> operands;
    std::vector<std::string> results;  // empty where it fails
    std::string failure;               // the window's message
    std::vector<std::string> reports;  // domain errors, in order
};

// Rows as the window's fields hold them and as it shows the results.
const std::vector<TextCase> textCases = {
    {"gps example",
     {"22.53458", "113.920587", "22.5246", "113.92195167"},
     {"1119.7950070891", "172.801392194187"},
     "",
     {}},
    {"gps equal latitudes due west",
     {"22.5", "114.0", "22.5", "113.9"},
     {"10284.579573283", "90"},
     "",
     {}},
    {"gps blanks around",
     {" 0 ", "0", "1 ", " 1"},
     {"157425.534423158", "44.9989099229709"},
     "",
     {}},
    {"gps beyond the cosine's reach",
     {"2e18", "0", "0", "0"},
     {},
     "Invalid floating point operation",
     {"asin: DOMAIN error"}},
    {"gps first bad field wins",
     {"22.5", "abc", "x", "1"},
     {},
     "'abc' is not a valid floating point value",
     {}},
    {"gps bearing overflows", {"1e-300", "0", "0", "1e10"}, {}, "Floating point overflow", {}},
    {"triangle example",
     {"200", "180", "10"},
     {"38.650249457423", "116.030345875717", "53.9696541242827"},
     "",
     {}},
    {"triangle obtuse restored",
     {"100", "99.5", "5"},
     {"8.71639305987656", "90.7853397776765", "84.2146602223235"},
     "",
     {}},
    {"triangle arcsine beyond 1",
     {"2.9", "3.3", "90"},
     {},
     "Invalid floating point operation",
     {"asin: DOMAIN error"}},
    {"triangle side 0", {"0", "180", "10"}, {}, "Invalid floating point operation", {}},
    {"triangle beyond the double range", {"1E400", "180", "10"}, {}, "Floating point overflow", {}},
    {"triangle empty field", {"200", "", "10"}, {}, "'' is not a valid floating point value", {}},
};

// The operand count picks the tool, so a row needs four or three operands; with fewer, the
// indexing would run past the end. The texts come back in the order the rows list them.
std::vector<std::string> computeTexts(const TextCase& row, char separator = '.') {
    const auto& o = row.operands;
    if (o.size() == 4) {
        const varnosk::GpsTexts texts = varnosk::gps(o[0], o[1], o[2], o[3], separator);
        return {texts.distance_m, texts.bearing_deg};
    }
    const varnosk::TriangleTexts texts = varnosk::triangle(o[0], o[1], o[2], separator);
    return {texts.c, texts.angle_B, texts.angle_C};
}

TEST(LibraryTexts, GiveTheWindowsTextsFaultsAndReports) {
    for (const TextCase& row : textCases) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> reports;
        // Registered anew for the row and declared after the vector it writes to, so it is gone
        // before that vector is destroyed.
        const varnosk::ScopedDomainErrorCallback callback(
            [&reports](const std::string& text) { reports.push_back(text); });
        try {
            // A fault leaves before the comparison is made, so a failing row gets here only if it
            // wrongly returns, and then its empty results and its filled failure text both
            // mismatch.
            EXPECT_EQ(computeTexts(row), row.results);
            EXPECT_EQ(row.failure, "");
        } catch (const varnosk::Exception& fault) {
            EXPECT_EQ(fault.message(), row.failure);
            EXPECT_STREQ(fault.what(), row.failure.c_str());
        }
        // Checked on both paths: "gps beyond the cosine's reach" has to report its domain error
        // and still throw.
        EXPECT_EQ(reports, row.reports);
    }
}

TEST(LibraryTexts, FaultsAreTheWindowsClassesAndStandardExceptions) {
    EXPECT_THROW(varnosk::gps("1,5", "0", "0", "0"), varnosk::EConvertError);
    EXPECT_THROW(varnosk::triangle("0", "0", "10"), varnosk::EInvalidOp);
    // The square of 1e300 is 1e600, far beyond a double's largest value of about 1.8e308.
    EXPECT_THROW(varnosk::triangle(1e300, 1e300, 10), varnosk::EOverflow);
    // An exponent takes no further digit once it has reached 500, so 1E5000 is no number at all.
    // 1E400 is one, within the extended range, but rounding it to a double overflows.
    EXPECT_THROW(varnosk::parseNumber("1E5000"), varnosk::EConvertError);
    EXPECT_THROW(varnosk::parseNumber("1E400"), varnosk::EOverflow);
    try {
        varnosk::triangle(2.9, 3.3, 90);
        // Without this a missing fault would pass unnoticed, because the checks stand in the
        // handler.
        ADD_FAILURE() << "no fault";
    } catch (const std::exception& fault) {  // what a program that knows nothing of them catches
        EXPECT_STREQ(fault.what(), "Invalid floating point operation");
        EXPECT_NE(dynamic_cast<const varnosk::EMathError*>(&fault), nullptr);
    }
}

TEST(LibraryTexts, DecimalCommaIsTheSeparatorAskedFor) {
    // The separator governs both directions: "200,5" is read as 200.5 and the result is written
    // with a comma.
    EXPECT_EQ(varnosk::triangle("200,5", "180", "10", ',').c, "38,9464553917147");
    EXPECT_EQ(varnosk::formatNumber(0.5, ','), "0,5");
    EXPECT_EQ(varnosk::parseNumber(" 22,53458 ", ','), 22.53458);
    // The comma replaces the point instead of joining it, so a point is now a conversion error.
    EXPECT_THROW(varnosk::parseNumber("22.53458", ','), varnosk::EConvertError);
}

TEST(LibraryNumbers, AreTheStoredDoublesOfTheTexts) {
    const varnosk::GpsResult gps = varnosk::gps(22.53458, 113.920587, 22.5246, 113.92195167);
    // Compared as bits, because 15 shown digits cannot tell neighbouring doubles apart.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(gps.distance_m), 0x40917F2E16569F29u);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(gps.bearing_deg), 0x406599A5013E29ADu);
    for (const TextCase& row : textCases) {
        // Successful triangle rows go through numbers here: parsing, computing and formatting step
        // by step must end in the texts that the text overload gives.
        if (row.failure.empty() && row.operands.size() == 3) {
            SCOPED_TRACE(row.what);
            const varnosk::TriangleResult r = varnosk::triangle(
                varnosk::parseNumber(row.operands[0]), varnosk::parseNumber(row.operands[1]),
                varnosk::parseNumber(row.operands[2]));
            EXPECT_EQ(std::vector<std::string>({varnosk::formatNumber(r.c),
                                                varnosk::formatNumber(r.angle_B),
                                                varnosk::formatNumber(r.angle_C)}),
                      row.results);
        }
    }
    // The end point lies 1e-16 degrees west of due north, so the bearing is just under 360.
    // Doubles there are about 5.7e-14 apart, and the display has to say 360, not 0.
    EXPECT_EQ(varnosk::formatNumber(varnosk::gps(0, 0, 1, -1e-16).bearing_deg), "360");
    EXPECT_EQ(varnosk::formatNumber(-0.0), "0");
}

TEST(LibraryNumbers, BatchGivesTheSameAsSingleCalls) {
    // The single calls are finished before the batch exists, because a living batch keeps the
    // floating-point registers changed and would lend them its settings.
    std::vector<varnosk::GpsResult> single;
    for (int k = 0; k < 50; ++k) {
        single.push_back(varnosk::gps(k * 1.7, k * -3.1, k * 0.3 + 1, k * 2.9));
    }
    const varnosk::Batch batch;
    for (int k = 0; k < 50; ++k) {
        const varnosk::GpsResult r = batch.gps(k * 1.7, k * -3.1, k * 0.3 + 1, k * 2.9);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.distance_m),
                  std::bit_cast<std::uint64_t>(single[k].distance_m));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.bearing_deg),
                  std::bit_cast<std::uint64_t>(single[k].bearing_deg));
    }
    // The string is built from the buffer and what formatNumber returns, so the check does not
    // rely on a terminating zero.
    char buffer[varnosk::formattedNumberCapacity];
    EXPECT_EQ(std::string(buffer, batch.formatNumber(batch.parseNumber("1E15"), buffer)), "1E15");
    EXPECT_THROW(batch.triangle(0, 0, 0), varnosk::EInvalidOp);
}

#if defined(__x86_64__)
// The registers a caller sees, whole.
struct Registers {
    std::uint32_t mxcsr;
    std::uint16_t x87Control;
    std::uint16_t x87Status;

    static Registers read() {
        Registers r{_mm_getcsr(), 0, 0};
        __asm__ volatile("fnstcw %0" : "=m"(r.x87Control));
        __asm__ volatile("fnstsw %0" : "=m"(r.x87Status));
        r.x87Status &= 0x00FF;  // the flags; the rest is the register stack's state
        return r;
    }
    // The x87 status word is not loaded, so a caller that wants an x87 flag set has to raise it by
    // computing.
    static void load(std::uint32_t mxcsr, std::uint16_t x87Control) {
        _mm_setcsr(mxcsr);
        __asm__ volatile("fldcw %0" : : "m"(x87Control));
    }
    // Compares all three registers, so a sticky flag left behind counts as a change just as a
    // control bit does.
    bool operator==(const Registers&) const = default;
};

// A caller with flush to zero and subnormals read as zero, rounding upwards, a 53-bit x87 and an
// x87 flag of its own, on several threads at once: each gets the window's digits, the domain
// errors of its own computations, and exactly its own registers back, also after a fault.
TEST(LibraryEnvironment, EveryThreadGetsTheWindowsDigitsAndItsOwnRegistersBack) {
    // Leaves the string empty when all is well; a later problem overwrites an earlier one.
    auto caller = [](int seed, std::string& problem) {
        // Odd seeds also set the SSE inexact flag, so both a set and a clear flag have to come
        // back.
        const std::uint32_t mxcsr = 0x1F80 | 0x8000 | 0x0040 | 0x4000 | (seed & 1 ? 0x20 : 0);
        Registers::load(mxcsr, 0x027F);
        // volatile makes the division happen at run time; a folded constant would raise no flag.
        volatile long double third = 1.0L;
        third = third / 3;  // raises the x87's precision flag
        const Registers before = Registers::read();
        std::vector<std::string> reports;
        const varnosk::ScopedDomainErrorCallback callback(
            [&reports](const std::string& text) { reports.push_back(text); });
        for (int round = 0; round < 200; ++round) {
            // 1e-160 sides: the law of cosines stores a subnormal square, which a flush to zero
            // or a read as zero would change wherever double arithmetic touched it.
            const varnosk::TriangleTexts tiny = varnosk::triangle("1e-160", "1e-160", "10");
            const varnosk::GpsTexts example =
                varnosk::gps("22.53458", "113.920587", "22.5246", "113.92195167");
            try {
                varnosk::triangle(2.9, 3.3, 90);
            } catch (const varnosk::EInvalidOp&) {
            }
            // The exact side is about 1.7431E-161. Its square is about 61.5 steps of the smallest
            // subnormal, 4.94E-324, and is stored as 61 steps, whose root is 1.73603E-161. The
            // caller's upward rounding would give 62 steps and other digits.
            if (tiny.c != "1.73603008027845E-161" || example.bearing_deg != "172.801392194187") {
                problem = "digits " + tiny.c + " " + example.bearing_deg;
            }
            if (!(Registers::read() == before)) {
                problem = "the caller's registers changed";
            }
        }
        // One report a round, from the call that throws. A report landing on another thread's
        // callback would upset this count.
        if (reports != std::vector<std::string>(200, "asin: DOMAIN error")) {
            problem = std::to_string(reports.size()) + " domain-error reports";
        }
        Registers::load(0x1F80, 0x037F);
    };
    // One slot a thread, sized before the threads start, so the references stay valid and no lock
    // is needed.
    std::vector<std::string> problems(4);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back(caller, k, std::ref(problems[k]));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(problems, std::vector<std::string>(4));
}

TEST(LibraryEnvironment, BatchHandsTheRegistersBackWhenItEnds) {
    // This test runs on the test program's own thread, so its registers are saved here and loaded
    // again at the end; later tests would otherwise inherit the odd settings.
    const Registers program = Registers::read();
    Registers::load(0x1F80 | 0x8040, 0x027F);
    const Registers before = Registers::read();
    {
        const varnosk::Batch batch;
        // The mask covers flush to zero, the two rounding bits and subnormals read as zero: all
        // must be off while the batch lives.
        EXPECT_EQ(Registers::read().mxcsr & 0xE040, 0u);
        EXPECT_EQ(varnosk::formatNumber(batch.triangle(1e-160, 1e-160, 10).c),
                  "1.73603008027845E-161");
    }
    EXPECT_EQ(Registers::read(), before);
    Registers::load(program.mxcsr, program.x87Control);
}
#endif

}  // namespace
