#pragma once
// Runs a program with its standard input, output and error all connected through pipes at once,
// so that an input far larger than memory can stream through while its output is read back, and
// reports the program's peak resident memory.
//
// The peak is the kernel's high-water mark of the program's own memory (VmHWM), read while it
// runs. wait4's ru_maxrss would not do: it also counts the memory of the forked test process
// before the program replaced it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace varnosk::testing {

struct StreamedRun {
    int exitCode = -1;       // -1: did not exit normally
    long peakMemoryKiB = 0;  // the program's peak resident set size
    unsigned long long inputBytes = 0;
};

// Fills `chunk` with the next piece of input; false when the input has ended.
using InputSource = std::function<bool(std::string& chunk)>;
// Takes each piece of output as it arrives, in order.
using OutputSink = std::function<void(std::string_view piece)>;

// `environment` is applied as runProcess applies it, on top of an environment without locale.
StreamedRun runStreamed(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment, const InputSource& input,
                        const OutputSink& output, const OutputSink& errors);

}  // namespace varnosk::testing
