// A large stream of mostly bad input through varnosk-calc: the command reads it in constant
// memory and answers every line, in order, however long the stream runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bad_lines.h"
#include "calc_path.h"
#include "streamed_process.h"

namespace varnosk::testing {
namespace {

// Input: numbered blocks, each a "# block N" line and then every bad line once.
class BlockSource {
  public:
    explicit BlockSource(unsigned long long bytes) : bytes_(bytes) {
        for (const BadLine& row : badLines()) {
            lines_ += row.line + (row.fails ? "\r\n" : "\n");
        }
    }

    bool operator()(std::string& chunk) {
        if (sent_ >= bytes_) {
            return false;
        }
        while (chunk.size() < 65536) {
            chunk += "# block " + std::to_string(blocks_++) + '\n';
            chunk += lines_;
        }
        sent_ += chunk.size();
        return true;
    }

    unsigned long long blocks() const { return blocks_; }

  private:
    unsigned long long bytes_;
    unsigned long long sent_ = 0;
    unsigned long long blocks_ = 0;
    std::string lines_;
};

// Checks the output line by line as it arrives, pieces split anywhere.
class BlockChecker {
  public:
    BlockChecker() {
        for (const BadLine& row : badLines()) {
            expected_.push_back(row.expected);
        }
    }

    void operator()(std::string_view piece) {
        for (std::size_t newline; (newline = piece.find('\n')) != std::string_view::npos;) {
            partial_.append(piece.substr(0, newline));
            check(partial_);
            partial_.clear();
            piece.remove_prefix(newline + 1);
        }
        partial_.append(piece);
    }

    unsigned long long lines() const { return lines_; }
    const std::string& partial() const { return partial_; }
    const std::string& firstMismatch() const { return firstMismatch_; }

  private:
    void check(const std::string& line) {
        const std::size_t perBlock = expected_.size() + 1;
        const unsigned long long block = lines_ / perBlock;
        const std::size_t k = lines_ % perBlock;
        const std::string want = k == 0 ? "# block " + std::to_string(block) : expected_[k - 1];
        if (line != want && firstMismatch_.empty()) {
            firstMismatch_ = "output line " + std::to_string(lines_ + 1) + " is \"" + line +
                             "\", expected \"" + want + '"';
        }
        ++lines_;
    }

    std::vector<std::string> expected_;
    std::string partial_;
    unsigned long long lines_ = 0;
    std::string firstMismatch_;
};

struct Streamed {
    StreamedRun run;
    unsigned long long inputLines = 0;
    BlockChecker checker;
    unsigned long long errorReports = 0;
};

// Under the address sanitizer, freed memory waits in a quarantine of up to 256 MB before reuse;
// a small one lets the measurement see the command's own memory.
std::vector<std::string> smallQuarantine() {
    if (!instrumented) {
        return {};
    }
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string others = options && *options ? std::string(options) + ":" : "";
    return {"ASAN_OPTIONS=" + others + "quarantine_size_mb=1"};
}

Streamed streamBlocks(unsigned long long bytes) {
    Streamed result;
    BlockSource source(bytes);
    const OutputSink countReports = [&result](std::string_view piece) {
        result.errorReports += std::count(piece.begin(), piece.end(), '\n');
    };
    result.run = runStreamed({calc, "gps"}, smallQuarantine(), std::ref(source),
                             std::ref(result.checker), countReports);
    result.inputLines = source.blocks() * (badLines().size() + 1);
    return result;
}

TEST(LargeStream, EveryLineIsAnsweredInOrderInConstantMemory) {
    // The sanitizers and the emulator make the command several times slower: a shorter stream
    // keeps the test quick and still many times the small one.
    const unsigned long long largeBytes = (instrumented || emulated ? 8ull : 20ull) << 20;
    const Streamed small = streamBlocks(1 << 20);
    const Streamed large = streamBlocks(largeBytes);

    const std::size_t perBlock = badLines().size() + 1;
    std::size_t failingPerBlock = 0;
    for (const BadLine& row : badLines()) {
        failingPerBlock += row.fails;
    }
    for (const Streamed* run : {&small, &large}) {
        const unsigned long long lines = run->checker.lines();
        EXPECT_EQ(lines, run->inputLines);
        EXPECT_EQ(run->checker.firstMismatch(), "");
        EXPECT_EQ(run->checker.partial(), "") << "output ends inside a line";
        EXPECT_EQ(run->errorReports, lines / perBlock * failingPerBlock);
        EXPECT_EQ(run->run.exitCode, 1);
    }
    EXPECT_GE(large.run.inputBytes, largeBytes);

    // Many times the input, the same memory: within a megabyte of the small run.
    EXPECT_LE(large.run.peakMemoryKiB, small.run.peakMemoryKiB + 1024)
        << "small run " << small.run.peakMemoryKiB << " KiB";
    if (!instrumented && !emulated) {
        EXPECT_LT(large.run.peakMemoryKiB, 16 * 1024);
    }
    std::printf("peak memory: %ld KiB for %llu bytes, %ld KiB for %llu bytes\n",
                small.run.peakMemoryKiB, small.run.inputBytes, large.run.peakMemoryKiB,
                large.run.inputBytes);
}

}  // namespace
}  // namespace varnosk::testing
