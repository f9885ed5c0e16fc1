// varnosk-calc when its standard streams fail: a full disk, a closed descriptor, a reader gone,
// a reader that is slow on a non-blocking pipe, an input that cannot be read. Every line arrives
// whole or the run ends with status 1 and says why; a failure is never taken for success.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "support/process.h"

namespace varnosk {
namespace {

using testing::execWithEnvironment;
using testing::runProcess;

constexpr int closed = -1;

// The text in a temporary file, its descriptor at the start.
int fileWith(const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
    const int descriptor = dup(fileno(file));
    std::fclose(file);
    lseek(descriptor, 0, SEEK_SET);
    return descriptor;
}

std::string readAll(int descriptor) {
    std::string text;
    char chunk[65536];
    lseek(descriptor, 0, SEEK_SET);
    ssize_t count;
    while ((count = read(descriptor, chunk, sizeof chunk)) > 0) {
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

// varnosk-calc started with the given descriptors (or none) as standard input and output, and
// standard error into a file.
class Calc {
  public:
    Calc(const std::vector<std::string>& args, int input, int output, bool ignorePipeSignal = false)
        : errors_(fileWith({})) {
        std::vector<std::string> argv{VARNOSK_CALC};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [from, to] : {std::pair{input, 0}, std::pair{output, 1}}) {
                if (from == closed) {
                    close(to);
                } else if (from != to) {
                    dup2(from, to);
                }
            }
            dup2(errors_, 2);
            // Only the three: a pipe's other end held here would keep the pipe open.
            for (int descriptor = 3; descriptor < 1024; ++descriptor) {
                close(descriptor);
            }
            if (ignorePipeSignal) {
                std::signal(SIGPIPE, SIG_IGN);  // as a subprocess of Python or a service has it
            }
            execWithEnvironment(argv, {});
            _exit(127);
        }
    }
    ~Calc() { close(errors_); }

    // The exit status, or -1 when the program did not exit by itself.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string errors() const { return readAll(errors_); }

  private:
    int errors_;
    pid_t pid_ = -1;
};

std::string casesOf(int count) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += std::to_string(k % 90) + " " + std::to_string(k % 7) + " -1.5 " +
                std::to_string(k % 1000) + '\n';
    }
    return text;
}

// Each answer line of the gps batch here is 34 bytes: 1928 of them go past the 64 KiB that the
// command writes at a time by 16 bytes, 1927 lines fall short of it.
const std::string gpsLine = "0 0 1 1\n";
std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += line;
    }
    return text;
}

TEST(StreamFailures, AWriteErrorEndsTheRunWithStatus1AndSaysSo) {
    struct Row {
        std::vector<std::string> args;
        std::string input;
        int output;  // a descriptor, or closed
        std::string err;
    };
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    const std::string noSpace = "varnosk-calc: write error: No space left on device\n";
    const std::string badDescriptor = "varnosk-calc: write error: Bad file descriptor\n";
    for (const Row& row : {
             Row{{"gps"}, repeated(gpsLine, 1928), full, noSpace},
             Row{{"gps"}, repeated(gpsLine, 1927), full, noSpace},
             Row{{"gps"}, repeated(gpsLine, 20000), full, noSpace},
             Row{{"gps"}, gpsLine, full, noSpace},
             Row{{"--json", "triangle"}, "3 4 90\n", full, noSpace},
             Row{{"gps", "0", "0", "1", "1"}, "", full, noSpace},
             Row{{"--help"}, "", full, noSpace},
             Row{{"gps"}, repeated(gpsLine, 1928), closed, badDescriptor},
             Row{{"gps"}, gpsLine, closed, badDescriptor},
             Row{{"triangle", "3", "4", "90"}, "", closed, badDescriptor},
         }) {
        const int input = fileWith(row.input);
        Calc calc(row.args, input, row.output);
        EXPECT_EQ(calc.wait(), 1) << row.args[0] << ' ' << row.input.size();
        EXPECT_EQ(calc.errors(), row.err) << row.args[0] << ' ' << row.input.size();
        close(input);
    }
    close(full);
}

TEST(StreamFailures, AReaderGoneIsAWriteErrorWhereSigpipeIsIgnored) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const int input = fileWith(casesOf(200000));
    Calc calc({"gps"}, input, pipeEnds[1], true);
    close(pipeEnds[1]);
    char first[64];
    ASSERT_GT(read(pipeEnds[0], first, sizeof first), 0);
    close(pipeEnds[0]);
    EXPECT_EQ(calc.wait(), 1);
    EXPECT_EQ(calc.errors(), "varnosk-calc: write error: Broken pipe\n");
    close(input);
}

// A reader that set its end non-blocking for its event loop (the flag is the pipe's, so the
// command's end has it too) and takes a while with each block: the command waits for room.
TEST(StreamFailures, ANonBlockingPipeDrainedSlowlyGetsEveryLineWholeAndInOrder) {
    const std::string cases = casesOf(150000);
    const testing::ProcessResult expected = runProcess({VARNOSK_CALC, "gps"}, cases);
    ASSERT_EQ(expected.exitCode, 0);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(fcntl(pipeEnds[1], F_SETFL, fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK), 0);
    const int input = fileWith(cases);
    Calc calc({"gps"}, input, pipeEnds[1]);
    close(pipeEnds[1]);
    std::string received;
    char chunk[8192];
    ssize_t count;
    while ((count = read(pipeEnds[0], chunk, sizeof chunk)) > 0) {
        received.append(chunk, static_cast<std::size_t>(count));
        usleep(200);
    }
    close(pipeEnds[0]);
    EXPECT_EQ(calc.wait(), 0);
    EXPECT_EQ(calc.errors(), "");
    EXPECT_EQ(received.size(), expected.out.size());
    EXPECT_TRUE(received == expected.out);  // not printed: megabytes
    close(input);
}

// Cases typed into a non-blocking pipe a few at a time: the command waits for each, and only
// the writer's close ends the input.
TEST(StreamFailures, ANonBlockingInputIsWaitedFor) {
    const std::string cases = casesOf(300);
    const testing::ProcessResult expected = runProcess({VARNOSK_CALC, "gps"}, cases);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK), 0);
    const int output = fileWith({});
    Calc calc({"gps"}, pipeEnds[0], output);
    close(pipeEnds[0]);
    for (std::size_t start = 0; start < cases.size(); start += 997) {
        const std::string part = cases.substr(start, 997);
        ASSERT_EQ(write(pipeEnds[1], part.data(), part.size()), static_cast<ssize_t>(part.size()));
        usleep(2000);
    }
    close(pipeEnds[1]);
    EXPECT_EQ(calc.wait(), 0);
    EXPECT_EQ(calc.errors(), "");
    EXPECT_EQ(readAll(output), expected.out);
    close(output);
}

TEST(StreamFailures, AReadErrorIsNoEndOfInput) {
    struct Row {
        const char* what;
        int input;
        std::string err;
    };
    const int directory = open("/", O_RDONLY | O_DIRECTORY);
    const int writeOnly = open("/dev/null", O_WRONLY);
    ASSERT_GE(directory, 0);
    ASSERT_GE(writeOnly, 0);
    for (const Row& row : {
             Row{"a directory", directory, "varnosk-calc: read error: Is a directory\n"},
             Row{"closed", closed, "varnosk-calc: read error: Bad file descriptor\n"},
             Row{"write-only", writeOnly, "varnosk-calc: read error: Bad file descriptor\n"},
         }) {
        const int output = fileWith({});
        Calc calc({"gps"}, row.input, output);
        EXPECT_EQ(calc.wait(), 1) << row.what;
        EXPECT_EQ(calc.errors(), row.err) << row.what;
        EXPECT_EQ(readAll(output), "") << row.what;
        close(output);
    }
    close(directory);
    close(writeOnly);
}

}  // namespace
}  // namespace varnosk
