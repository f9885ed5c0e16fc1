// calc_floor gps|triangle: the least a batch calculator must do, for timing varnosk-calc against.
// It reads standard input in large blocks, splits each line at spaces, reads the fields with
// std::from_chars, runs the unchecked computation, writes the results with std::to_chars and
// sends the output in large blocks. It checks nothing: no syntax, no field count, no faults.

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "unchecked.h"

namespace {

constexpr std::size_t blockSize = 64 * 1024;

class Output {
  public:
    ~Output() { flush(); }
    void number(double value) {
        end_ =
            std::to_chars(end_, buffer_ + sizeof buffer_, value, std::chars_format::scientific, 17)
                .ptr;
    }
    void put(char c) { *end_++ = c; }
    void endLine() {
        put('\n');
        if (end_ - buffer_ >= static_cast<std::ptrdiff_t>(blockSize)) {
            flush();
        }
    }

  private:
    void flush() {
        const char* from = buffer_;
        while (from < end_) {
            const ssize_t written =
                ::write(STDOUT_FILENO, from, static_cast<std::size_t>(end_ - from));
            if (written <= 0) {
                break;
            }
            from += written;
        }
        end_ = buffer_;
    }
    char buffer_[blockSize + 1024];
    char* end_ = buffer_;
};

// Up to four numbers of one line, separated by spaces.
int readFields(std::string_view line, double (&fields)[4]) {
    int count = 0;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end && count < 4) {
        while (p < end && *p == ' ') {
            ++p;
        }
        if (p == end) {
            break;
        }
        p = std::from_chars(p, end, fields[count++]).ptr;
        while (p < end && *p != ' ') {
            ++p;
        }
    }
    return count;
}

void computeLine(bool gps, std::string_view line, Output& out) {
    double f[4] = {0, 0, 0, 0};
    readFields(line, f);
    if (gps) {
        // Fields in reading order: lat1 lon1 lat2 lon2; the computations take longitude first.
        out.number(varnosk::bench::uncheckedDistance(f[1], f[0], f[3], f[2]));
        out.put('\t');
        out.number(varnosk::bench::uncheckedBearing(f[1], f[0], f[3], f[2]));
    } else {
        const varnosk::TriangleSolution s = varnosk::bench::uncheckedTriangle(f[0], f[1], f[2]);
        out.number(s.c);
        out.put('\t');
        out.number(s.angleB);
        out.put('\t');
        out.number(s.angleC);
    }
    out.endLine();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "gps") != 0 && std::strcmp(argv[1], "triangle") != 0)) {
        std::fputs("usage: calc_floor gps|triangle < cases\n", stderr);
        return 2;
    }
    const bool gps = std::strcmp(argv[1], "gps") == 0;
    static char input[blockSize * 2];
    static Output out;
    std::size_t kept = 0;  // bytes of an unfinished line at the start of `input`
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, input + kept, sizeof input - kept);
        if (got <= 0) {
            if (kept > 0) {
                computeLine(gps, {input, kept}, out);
            }
            break;
        }
        const char* p = input;
        const char* end = input + kept + static_cast<std::size_t>(got);
        while (const auto* newline = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
            computeLine(gps, {p, static_cast<std::size_t>(newline - p)}, out);
            p = newline + 1;
        }
        kept = static_cast<std::size_t>(end - p);
        std::memmove(input, p, kept);
    }
    return 0;
}
