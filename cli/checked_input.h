#pragma once
// Every byte varnosk-calc reads from standard input comes through here. The end of the input is
// a read that gives nothing and says no error, and only that: a read that fails (standard input
// a directory, a closed or write-only descriptor, an I/O error) throws InputError, "read error: "
// and the system's words for it, so that a failure is never taken for the end of the cases. A
// descriptor with nothing yet to read (EAGAIN, a non-blocking pipe) is waited for, an
// interrupted read is made again.

#include <cstddef>
#include <cstdio>
#include <stdexcept>

namespace varnosk::cli {

class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What has arrived, up to `size` bytes, read from the descriptor of `stream` with one read(2),
// which returns without waiting for a full buffer (someone typing cases at a terminal gets each
// answer at once); a stream without a descriptor (over memory) is read with fread. 0 at the end.
std::size_t readAvailable(std::FILE* stream, char* data, std::size_t size);

}  // namespace varnosk::cli
