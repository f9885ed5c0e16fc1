#pragma once
// The process's resident memory, read from /proc/self/statm.

#include <unistd.h>

#include <fstream>

namespace varnosk::monkey {

// In bytes; 0 when the figure cannot be read.
inline long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long totalPages = 0;
    long long residentPages = 0;
    if (!(statm >> totalPages >> residentPages)) {
        return 0;
    }
    return residentPages * sysconf(_SC_PAGESIZE);
}

}  // namespace varnosk::monkey
