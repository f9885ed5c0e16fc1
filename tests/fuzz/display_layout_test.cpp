// The fuzzers' reader of display texts must reject what breaks the layout, or the display
// fuzzer could not fail.

#include "display_layout.h"

#include <gtest/gtest.h>

namespace varnosk::fuzz {
namespace {

TEST(DisplayLayout, AcceptsEveryFormOfTheDisplay) {
    struct Row {
        const char* text;
        char separator;
        DisplayKind kind;
        bool negative;
        const char* digits;
        int exponent;
    };
    // Several rows sit on either side of a switch of notation: 100000000000000 (exponent 15)
    // against 1E15 (16), and 0,0001 (-3) against 1E-5 (-4). The expected exponent is one more than
    // the power after "E", so E-324 is listed with -323.
    const Row rows[] = {
        {"0", '.', DisplayKind::zero, false, "", 0},
        {"NAN", '.', DisplayKind::notANumber, false, "", 0},
        {"-INF", '.', DisplayKind::infinity, true, "", 0},
        {"200", '.', DisplayKind::finite, false, "2", 3},
        {"100000000000000", '.', DisplayKind::finite, false, "1", 15},
        {"1E15", '.', DisplayKind::finite, false, "1", 16},
        {"-190.78784028339", '.', DisplayKind::finite, true, "19078784028339", 3},
        {"0,0001", ',', DisplayKind::finite, false, "1", -3},
        {"1E-5", '.', DisplayKind::finite, false, "1", -4},
        {"1,23456789012346E17", ',', DisplayKind::finite, false, "123456789012346", 18},
        {"4.94065645841247E-324", '.', DisplayKind::finite, false, "494065645841247", -323},
    };
    for (const Row& row : rows) {
        DisplayedNumber number;
        // EXPECT lets the loop go on after a failure, and the streamed text tells which row
        // failed.
        EXPECT_EQ(readDisplay(row.text, row.separator, number), "") << row.text;
        EXPECT_EQ(number.kind, row.kind) << row.text;
        EXPECT_EQ(number.negative, row.negative) << row.text;
        EXPECT_EQ(number.digits, row.digits) << row.text;
        EXPECT_EQ(number.exponent, row.exponent) << row.text;
    }
}

// Only the refusal is checked, not its reason. "1.234567890123456" reaches the limit on digits,
// but "1234567890123456E20" fails earlier, because its first digit is followed by neither a
// separator nor "E". "1,5" is refused for its separator alone, as the row asks for ".".
TEST(DisplayLayout, RejectsTextsOutsideTheLayout) {
    const struct {
        const char* text;
        char separator;
    } rows[] = {
        {"", '.'},
        {"-0", '.'},
        {"0.0", '.'},
        {"1.50", '.'},
        {"01", '.'},
        {"1.", '.'},
        {".5", '.'},
        {"1,5", '.'},
        {"0.00001", '.'},            // exponent -4 belongs to the exponent form
        {"10000000000000000", '.'},  // so does 10^16
        {"1E5", '.'},                // and 10^5 to fixed notation
        {"1E+20", '.'},
        {"1E020", '.'},
        {"1.0E20", '.'},
        {"0.5E20", '.'},
        {"1.234567890123456", '.'},  // 16 significant digits
        {"1234567890123456E20", '.'},
        {"nan", '.'},
        {"+INF", '.'},
        {"1 ", '.'},
        {"--1", '.'},
    };
    for (const auto& row : rows) {
        DisplayedNumber number;
        EXPECT_NE(readDisplay(row.text, row.separator, number), "") << row.text;
    }
}

}  // namespace
}  // namespace varnosk::fuzz
