#pragma once
// One read or one write of a descriptor as the system does it, retrying nothing: the checked
// reader and writer (checked_input.h, checked_output.h) decide what each outcome means. Linux and
// Windows go through read(2) and write(2) (the C run-time's on Windows, which also turns "\n"
// into CRLF on a text-mode stream); the Node command through Node's own file system calls,
// since the WebAssembly's C library would take a descriptor that is not ready for its end.

#include <cstddef>

namespace varnosk::cli {

// The bytes moved (0 from a read: the end of the input), or minus the errno of the failure.
long long readSome(int descriptor, char* data, std::size_t size);
long long writeSome(int descriptor, const char* data, std::size_t size);

enum class Readiness { readable, writable };

// Returns once the descriptor may take the next read or write without EAGAIN, or once that call
// would fail with an error of its own; where the system cannot watch a descriptor (Node), after
// a moment.
void waitUntil(int descriptor, Readiness readiness);

}  // namespace varnosk::cli
