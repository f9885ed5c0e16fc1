#pragma once
// Every byte varnosk-calc writes, to standard output and to standard error, goes through here:
// whatever the descriptor does, the text arrives whole or the run ends with the reason.
//
// A short write is continued where it stopped, a descriptor that is not ready (EAGAIN, a
// non-blocking pipe whose reader is slow) is waited for, an interrupted call is made again. Any
// other failure, a full disk, a closed descriptor, a reader gone (EPIPE, where SIGPIPE is
// ignored), throws OutputError, "write error: " and the system's words for it, and the caller
// ends the run: nothing after the failed write is written, so no line is ever cut short but the
// last one of a run that failed.

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace varnosk::cli {

class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes all of `bytes` to the descriptor of `stream`, past the stream's own buffer (which must
// hold nothing), or to the stream itself when it has no descriptor (a stream over memory).
void writeAll(std::FILE* stream, std::string_view bytes);

// The same for a descriptor.
void writeAll(int descriptor, std::string_view bytes);

}  // namespace varnosk::cli
