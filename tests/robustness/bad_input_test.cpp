// varnosk-calc as a process on bad input: every line gives its result or a clear ERROR line, in
// order, and none is lost, whatever the bytes, the line ends or the line lengths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bad_lines.h"
#include "calc_path.h"
#include "streamed_process.h"
#include "support/process.h"

namespace varnosk::testing {
namespace {

const std::string tooLong = "ERROR\tline is longer than 1048576 bytes";
constexpr std::size_t lineLimit = 1048576;

TEST(BadInput, EveryLineGivesItsResultOrItsErrorInOrder) {
    std::string input;
    std::string expectedOut;
    std::string expectedErr;
    int number = 0;
    for (const BadLine& row : badLines()) {
        ++number;
        input += row.line + '\n';
        expectedOut += row.expected + '\n';
        if (row.fails) {
            expectedErr += "line " + std::to_string(number) + ": " + messageOf(row.expected) + '\n';
        }
    }
    const ProcessResult result = runProcess({calc, "gps"}, input);
    EXPECT_EQ(result.out, expectedOut);
    EXPECT_EQ(result.err, expectedErr);
    EXPECT_EQ(result.exitCode, 1);
}

TEST(BadInput, ALastLineWithoutNewlineIsStillALine) {
    const struct {
        std::string input;
        std::string out;
        int exitCode;
    } rows[] = {
        {"", "", 0},
        {"\n", "\n", 0},
        {gpsExample, gpsExampleResults + '\n', 0},
        {"# note\n" + gpsExample + '\r', "# note\n" + gpsExampleResults + '\n', 0},
        {gpsExample + "\n1 2",
         gpsExampleResults + "\nERROR\texpected 4 fields (LAT1 LON1 LAT2 LON2), found 2\n", 1},
        {"x", "ERROR\texpected 4 fields (LAT1 LON1 LAT2 LON2), found 1\n", 1},
    };
    for (const auto& row : rows) {
        const ProcessResult result = runProcess({calc, "gps"}, row.input);
        EXPECT_EQ(result.out, row.out) << row.input;
        EXPECT_EQ(result.exitCode, row.exitCode) << row.input;
    }
}

// The example padded with blanks between its fields to a given length.
std::string paddedExample(std::size_t length) {
    std::string line = gpsExample;
    line.insert(line.find(' '), length - line.size(), ' ');
    return line;
}

TEST(BadInput, LinesUpToTheLimitComputeAndLongerOnesAreRejected) {
    const std::string input = paddedExample(lineLimit) + '\n' +        // at the limit
                              paddedExample(lineLimit) + "\r\n" +      // the "\r" is no part of it
                              paddedExample(lineLimit + 1) + '\n' +    // one byte over
                              paddedExample(lineLimit + 1) + "\r\n" +  // over, with CRLF
                              gpsExample + '\n' + paddedExample(lineLimit + 1);  // over, at the end
    const ProcessResult result = runProcess({calc, "gps"}, input);
    const std::string results = gpsExampleResults + '\n';
    EXPECT_EQ(result.out,
              results + results + tooLong + '\n' + tooLong + '\n' + results + tooLong + '\n');
    EXPECT_EQ(result.err,
              "line 3: line is longer than 1048576 bytes\n"
              "line 4: line is longer than 1048576 bytes\n"
              "line 6: line is longer than 1048576 bytes\n");
    EXPECT_EQ(result.exitCode, 1);
}

// Ten-megabyte lines, of digits and of NUL bytes, the last without its newline: each is one
// ERROR line, the lines around them still compute, and the command never holds such a line.
TEST(BadInput, TenMegabyteLinesAreRejectedWithoutBeingKept) {
    constexpr std::size_t tenMegabytes = 10 * 1024 * 1024;
    const std::string chunkOfDigits(65536, '7');
    const std::string chunkOfNuls(65536, '\0');
    enum class Part { example, digits, newline, example2, nuls, end } part = Part::example;
    std::size_t sent = 0;
    const InputSource input = [&](std::string& chunk) {
        switch (part) {
            case Part::example:
                chunk = gpsExample + '\n';
                part = Part::digits;
                return true;
            case Part::digits:
            case Part::nuls:
                chunk = part == Part::digits ? chunkOfDigits : chunkOfNuls;
                sent += chunk.size();
                if (sent >= tenMegabytes) {
                    sent = 0;
                    part = part == Part::digits ? Part::newline : Part::end;
                }
                return true;
            case Part::newline:
                chunk = "\n" + gpsExample + '\n';
                part = Part::nuls;
                return true;
            default:
                return false;
        }
    };
    std::string out;
    std::string err;
    const StreamedRun run = runStreamed(
        {calc, "gps"}, {}, input, [&](std::string_view piece) { out += piece; },
        [&](std::string_view piece) { err += piece; });
    const std::string results = gpsExampleResults + '\n';
    EXPECT_EQ(out, results + tooLong + '\n' + results + tooLong + '\n');
    EXPECT_EQ(err,
              "line 2: line is longer than 1048576 bytes\n"
              "line 4: line is longer than 1048576 bytes\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.inputBytes, 2 * tenMegabytes + 2 * (gpsExample.size() + 1) + 1);
    // The reader keeps at most one line's worth of text: a megabyte, not ten.
    if (emulated) {
        // The same headroom over a run of short lines as 8 MB gives the program alone. That run
        // lasts long enough to be sampled at its peak, which a run of one line may end before.
        const StreamedRun shortLines = runStreamed(
            {calc, "gps"}, {},
            [sent = 0](std::string& chunk) mutable {
                while (chunk.size() < 65536) {
                    chunk += gpsExample + '\n';
                }
                return ++sent <= 4;
            },
            [](std::string_view) {}, [](std::string_view) {});
        EXPECT_EQ(shortLines.exitCode, 0);
        EXPECT_LT(run.peakMemoryKiB, shortLines.peakMemoryKiB + 5 * 1024)
            << "short lines: " << shortLines.peakMemoryKiB << " KiB";
    } else if (!instrumented) {
        EXPECT_LT(run.peakMemoryKiB, 8 * 1024);
    }
}

}  // namespace
}  // namespace varnosk::testing
