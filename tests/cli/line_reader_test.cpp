// The batch line reader: every line comes out once, whatever the bytes and the read boundaries.

#include "line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace varnosk::cli {
namespace {

// Holds its own copy of a line's text, so the lines read earlier stay valid while the reader goes
// on.
struct ReadLine {
    std::string text;
    bool tooLong;
    bool operator==(const ReadLine&) const = default;
};

std::vector<ReadLine> readAll(const std::string& input, std::size_t maxLength) {
    // The stream reads the string's own bytes, so input must outlive it; mode "r" never writes
    // through the cast pointer.
    std::FILE* stream = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    // POSIX lets fmemopen fail for a size of zero, so empty input comes from an empty temporary
    // file.
    if (input.empty()) {
        stream = std::tmpfile();
    }
    LineReader reader(stream, maxLength);
    std::vector<ReadLine> lines;
    Line line;
    while (reader.next(line)) {
        // The same Line is passed to every call of next, so its text is copied out before the
        // following call.
        lines.push_back({std::string(line.text), line.tooLong});
    }
    std::fclose(stream);
    return lines;
}

TEST(LineReader, SplitsOnNewlinesAndDropsTheCarriageReturnOfCrlf) {
    using Lines = std::vector<ReadLine>;
    // No bytes give no line, but a lone newline gives one empty line.
    EXPECT_EQ(readAll("", 100), Lines{});
    EXPECT_EQ(readAll("\n", 100), (Lines{{"", false}}));
    EXPECT_EQ(readAll("a\nb", 100), (Lines{{"a", false}, {"b", false}}));
    EXPECT_EQ(readAll("a\r\n\r\nb\r", 100), (Lines{{"a", false}, {"", false}, {"b", false}}));
    EXPECT_EQ(readAll("a\rb\n", 100), (Lines{{"a\rb", false}}));
    // The length 4 is given because a plain C string would end at the zero byte.
    EXPECT_EQ(readAll(std::string("x\0y\n", 4), 100), (Lines{{std::string("x\0y", 3), false}}));
}

TEST(LineReader, ReportsLinesOverTheLimitWithoutKeepingThem) {
    using Lines = std::vector<ReadLine>;
    // An overlong line comes out empty with its flag set, and the line after it is read whole.
    EXPECT_EQ(readAll("12345\n123456\n1234\r\n7", 5),
              (Lines{{"12345", false}, {"", true}, {"1234", false}, {"7", false}}));
    // Lines that straddle many reads of the buffer, long and short.
    const std::string big(200000, '9');
    EXPECT_EQ(readAll(big + "\n" + big + "9\r\n" + big, 200000),
              (Lines{{big, false}, {"", true}, {big, false}}));
    // The carriage return does not count towards the limit: 200001 bytes precede the newline, yet
    // the line fits.
    EXPECT_EQ(readAll(big + "\r\n", 200000), (Lines{{big, false}}));
}

TEST(LineReader, GivesEveryLineOfALargeInput) {
    std::string input;
    for (int k = 0; k < 50000; ++k) {
        input += std::to_string(k) + (k % 3 == 0 ? "\r\n" : "\n");
    }
    const std::vector<ReadLine> lines = readAll(input, 100);
    // A lost or doubled line changes the count, and stopping here keeps the indexing below in
    // range.
    ASSERT_EQ(lines.size(), 50000u);
    for (int k = 0; k < 50000; k += 997) {
        EXPECT_EQ(lines[k].text, std::to_string(k));
    }
}

}  // namespace
}  // namespace varnosk::cli
