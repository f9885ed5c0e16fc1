/*
 * The stream overload hands its descriptor to the other's loop and uses fwrite only without one.
 * The loop drops what each call took, so a retry starts at the first unwritten byte.
 */
#include "checked_output.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "descriptor_io.h"

namespace varnosk::cli {

namespace {

[[noreturn]] void failed(int number) {
    throw OutputError(std::string("write error: ") + std::strerror(number));
}

}  // namespace

void writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const long long result = writeSome(descriptor, bytes.data(), bytes.size());
        if (result > 0) {
            // With 4 of 10 bytes taken, 6 remain.
            bytes.remove_prefix(static_cast<std::size_t>(result));
        } else if (result == -EAGAIN || result == -EWOULDBLOCK) {
            waitUntil(descriptor, Readiness::writable);
        } else if (result != -EINTR) {
            // A write that takes nothing and says no error would repeat for ever.
            failed(result == 0 ? EIO : static_cast<int>(-result));
        }
    }
}

void writeAll(std::FILE* stream, std::string_view bytes) {
    const int descriptor = fileno(stream);
    if (descriptor >= 0) {
        writeAll(descriptor, bytes);
        return;
    }
    // A failure may show only at the flush, which a short fwrite skips, leaving its errno in
    // place.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fflush(stream) != 0) {
        failed(errno != 0 ? errno : EIO);
    }
}

}  // namespace varnosk::cli
