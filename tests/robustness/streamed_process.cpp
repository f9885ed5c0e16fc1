#include "streamed_process.h"

#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace varnosk::testing {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    return {ends[0], ends[1]};
}

void closeIfOpen(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Reads what is there; false at the end of the stream.
bool drain(int fd, const OutputSink& sink) {
    char buffer[65536];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        sink({buffer, static_cast<std::size_t>(count)});
        return true;
    }
    return count < 0 && (errno == EINTR || errno == EAGAIN);
}

// The high-water mark of a process's resident memory; 0 once it has exited.
long residentHighWaterKiB(pid_t process) {
    std::FILE* status = std::fopen(("/proc/" + std::to_string(process) + "/status").c_str(), "r");
    if (status == nullptr) {
        return 0;
    }
    long kib = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) {
            break;
        }
    }
    std::fclose(status);
    return kib;
}

}  // namespace

StreamedRun runStreamed(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment, const InputSource& input,
                        const OutputSink& output, const OutputSink& errors) {
    Pipe in = makePipe();
    Pipe out = makePipe();
    Pipe err = makePipe();
    // Closed by a successful exec: until then the child is a copy of this process, and its
    // memory is not the program's.
    Pipe execDone = makePipe();
    // A child that stops reading must not kill the test with SIGPIPE; the write fails instead.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);

    const pid_t child = fork();
    if (child == 0) {
        dup2(in.read, 0);
        dup2(out.write, 1);
        dup2(err.write, 2);
        signal(SIGPIPE, SIG_DFL);
        execWithEnvironment(argv, environment);
        const char failed = 1;
        [[maybe_unused]] const ssize_t ignored = write(execDone.write, &failed, 1);
        _exit(127);
    }
    closeIfOpen(execDone.write);
    char failed = 0;
    while (read(execDone.read, &failed, 1) < 0 && errno == EINTR) {
    }
    closeIfOpen(execDone.read);
    closeIfOpen(in.read);
    closeIfOpen(out.write);
    closeIfOpen(err.write);
    fcntl(in.write, F_SETFL, O_NONBLOCK);

    StreamedRun run;
    // The high-water mark only grows; reading it after each step of the exchange, and once more
    // at the end, misses at most what the program takes while it exits.
    const auto sampleMemory = [&run, child] {
        run.peakMemoryKiB = std::max(run.peakMemoryKiB, residentHighWaterKiB(child));
    };
    std::string pending;  // input taken from the source, not yet written
    std::size_t written = 0;
    bool inputEnded = false;
    while (out.read >= 0 || err.read >= 0) {
        sampleMemory();
        if (in.write >= 0 && written == pending.size() && !inputEnded) {
            pending.clear();
            written = 0;
            inputEnded = !input(pending);
        }
        if (in.write >= 0 && written == pending.size() && inputEnded) {
            closeIfOpen(in.write);
        }
        pollfd fds[3] = {{in.write, POLLOUT, 0}, {out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error("poll failed");
        }
        if (in.write >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t count =
                write(in.write, pending.data() + written, pending.size() - written);
            if (count > 0) {
                written += static_cast<std::size_t>(count);
                run.inputBytes += static_cast<unsigned long long>(count);
            } else if (count < 0 && errno != EAGAIN && errno != EINTR) {
                closeIfOpen(in.write);  // the child closed its input early
            }
        }
        if (out.read >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) &&
            !drain(out.read, output)) {
            closeIfOpen(out.read);
        }
        if (err.read >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) &&
            !drain(err.read, errors)) {
            closeIfOpen(err.read);
        }
    }
    closeIfOpen(in.write);
    sampleMemory();

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGPIPE, &previous, nullptr);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace varnosk::testing
