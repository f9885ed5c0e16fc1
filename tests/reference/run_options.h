#pragma once
// The command line the comparison programs share: how many seeded cases, the seed, and how many
// examples of each kind of difference to print.

#include <cstdint>

namespace varnosk::reference {

struct RunOptions {
    std::uint64_t cases = 0;
    std::uint64_t seed = 1;
    int show = 5;  // examples printed of each kind
};

// Reads --cases N, --seed S and --show K over the defaults already in `options`. Anything else
// prints the usage to standard error and gives false.
bool parseRunOptions(int argc, char** argv, RunOptions& options);

}  // namespace varnosk::reference
