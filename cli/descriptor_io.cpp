#include "descriptor_io.h"

#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace varnosk::cli {

namespace {

#ifdef _WIN32
// The C run-time counts in an unsigned int.
constexpr std::size_t largestCall = std::size_t{1} << 30;
#else
constexpr std::size_t largestCall = SSIZE_MAX;
#endif

long long outcome(long long count) {
    return count >= 0 ? count : -static_cast<long long>(errno);
}

}  // namespace

long long readSome(int descriptor, char* data, std::size_t size) {
    const std::size_t part = size < largestCall ? size : largestCall;
#ifdef _WIN32
    return outcome(_read(descriptor, data, static_cast<unsigned>(part)));
#else
    return outcome(::read(descriptor, data, part));
#endif
}

long long writeSome(int descriptor, const char* data, std::size_t size) {
    const std::size_t part = size < largestCall ? size : largestCall;
#ifdef _WIN32
    return outcome(_write(descriptor, data, static_cast<unsigned>(part)));
#else
    return outcome(::write(descriptor, data, part));
#endif
}

void waitUntil([[maybe_unused]] int descriptor, [[maybe_unused]] Readiness readiness) {
#ifdef _WIN32
    // The C run-time's descriptors block; nothing here gives EAGAIN.
    Sleep(1);
#else
    const short events = readiness == Readiness::readable ? POLLIN : POLLOUT;
    pollfd watched{descriptor, events, 0};
    // An interrupted wait, or one that reports an error or a hang-up, hands back to the call,
    // which then says what it is.
    ::poll(&watched, 1, -1);
#endif
}

}  // namespace varnosk::cli
