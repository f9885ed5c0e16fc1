/*
 * Walks the arguments as pairs of option and value and writes each number straight into the
 * caller's options, so the last of a repeated option wins, and values read before a rejected
 * argument stay set.
 */
#include "run_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varnosk::reference {

bool parseRunOptions(int argc, char** argv, RunOptions& options) {
    for (int i = 1; i < argc; ++i) {
        // An option in last place has no value and ends in the usage.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--cases") == 0 && hasValue) {
            options.cases = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--show") == 0 && hasValue) {
            options.show = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--cases N] [--seed S] [--show K]\n", argv[0]);
            return false;
        }
    }
    return true;
}

}  // namespace varnosk::reference
