// make_cases gps|triangle COUNT: writes COUNT case lines to standard output, the same lines on
// every run, for timing varnosk-calc's batch mode and its floor on files of any size.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cases.h"

int main(int argc, char** argv) {
    using varnosk::bench::Tool;
    if (argc != 3 ||
        (std::string_view(argv[1]) != "gps" && std::string_view(argv[1]) != "triangle")) {
        std::fputs("usage: make_cases gps|triangle COUNT\n", stderr);
        return 2;
    }
    const Tool tool = std::string_view(argv[1]) == "gps" ? Tool::gps : Tool::triangle;
    const unsigned long long count = std::strtoull(argv[2], nullptr, 10);
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    for (unsigned long long i = 0; i < count; ++i) {
        const std::string line = varnosk::bench::caseLine(tool, i);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
