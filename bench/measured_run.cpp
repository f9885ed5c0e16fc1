// measured_run [--until-line] REPORT PROGRAM ARG...: runs PROGRAM and writes to the file REPORT
// "<milliseconds> <peak resident kilobytes> <CPU milliseconds>".
//
// The milliseconds run from just before the fork to the program's exit, or with --until-line to
// the end of its first line of standard output (which is then read and dropped). The CPU time is
// the program's user and system time: on a busy machine it stays near what the program needs
// while the elapsed time grows with the load. The peak memory
// is the program's own: Linux counts what a child held before its exec as part of its peak, so
// the fork happens here, in a process that holds next to nothing, and not in the interpreter
// that drives the benchmarks.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool untilLine = argc > 1 && std::strcmp(argv[1], "--until-line") == 0;
    first += untilLine ? 1 : 0;
    if (argc - first < 2) {
        std::fputs("usage: measured_run [--until-line] REPORT PROGRAM ARG...\n", stderr);
        return 2;
    }
    const char* report = argv[first];
    char** program = argv + first + 1;

    int lines[2] = {-1, -1};
    if (untilLine && pipe(lines) != 0) {
        std::perror("measured_run: pipe");
        return 2;
    }
    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        if (untilLine) {
            dup2(lines[1], STDOUT_FILENO);
            close(lines[0]);
            close(lines[1]);
        }
        execvp(program[0], program);
        std::perror("measured_run: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("measured_run: fork");
        return 2;
    }
    double end = 0;
    if (untilLine) {
        close(lines[1]);
        char c = 0;
        while (read(lines[0], &c, 1) == 1 && c != '\n') {
        }
        end = now();
        char rest[4096];
        while (read(lines[0], rest, sizeof rest) > 0) {
        }
        close(lines[0]);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("measured_run: wait");
        return 2;
    }
    if (!untilLine) {
        end = now();
    }
    if (std::FILE* out = std::fopen(report, "w")) {
        const double cpu = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
        std::fprintf(out, "%.3f %ld %.3f\n", end - start, usage.ru_maxrss, cpu);
        std::fclose(out);
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
