/*
 * Turns each outcome of a read into a byte count or an InputError; only a wait or an interruption
 * goes round the loop again.
 */
#include "checked_input.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "descriptor_io.h"

namespace varnosk::cli {

namespace {

[[noreturn]] void failed(int number) {
    throw InputError(std::string("read error: ") + std::strerror(number));
}

}  // namespace

std::size_t readAvailable(std::FILE* stream, char* data, std::size_t size) {
    const int descriptor = fileno(stream);
    if (descriptor < 0) {
        const std::size_t count = std::fread(data, 1, size, stream);
        // Bytes that came before an error are still returned; only a read that gives none throws.
        if (count == 0 && std::ferror(stream)) {
            failed(errno != 0 ? errno : EIO);
        }
        return count;
    }
    for (;;) {
        const long long result = readSome(descriptor, data, size);
        if (result >= 0) {
            return static_cast<std::size_t>(result);
        }
        if (result == -EAGAIN || result == -EWOULDBLOCK) {
            waitUntil(descriptor, Readiness::readable);
        } else if (result != -EINTR) {
            // readSome gives minus the errno; strerror needs it positive.
            failed(static_cast<int>(-result));
        }
    }
}

}  // namespace varnosk::cli
