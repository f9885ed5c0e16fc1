#include <emscripten/emscripten.h>

#include <array>
#include <cerrno>
#include <string>

#include "descriptor_io.h"

namespace varnosk::cli {

namespace {

// Node reports a failure by the name of its error code; these are the ones a standard stream
// gives, each with its errno of the C library, so that the message reads as on Linux.
struct NodeError {
    const char* code;
    int number;
};
constexpr std::array nodeErrors{
    NodeError{"EAGAIN", EAGAIN}, NodeError{"EINTR", EINTR},           NodeError{"EPIPE", EPIPE},
    NodeError{"ENOSPC", ENOSPC}, NodeError{"EBADF", EBADF},           NodeError{"EISDIR", EISDIR},
    NodeError{"EIO", EIO},       NodeError{"EINVAL", EINVAL},         NodeError{"EFBIG", EFBIG},
    NodeError{"EDQUOT", EDQUOT}, NodeError{"ENXIO", ENXIO},           NodeError{"EACCES", EACCES},
    NodeError{"EPERM", EPERM},   NodeError{"ECONNRESET", ECONNRESET},
};

// clang-format off
// A count, or minus one plus minus the code's place in `codes` (minus the list's length for a
// code not in it). `codes` is the list of names, separated by commas.
EM_JS(double, nodeTransfer, (int writing, int descriptor, char* data, double size,
                             const char* codes), {
    const fs = require("fs");
    try {
        return writing ? fs.writeSync(descriptor, HEAPU8, data, size)
                       : fs.readSync(descriptor, HEAPU8, data, size, null);
    } catch (error) {
        const known = UTF8ToString(codes).split(",");
        const place = known.indexOf(error.code);
        return -1 - (place < 0 ? known.length : place);
    }
});

// Node cannot wait for one descriptor without its event loop, which a synchronous program does
// not give back: a short sleep instead, and then the call is tried again.
EM_JS(void, nodePause, (), {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 5);
});
// clang-format on

const char* codeList() {
    static const std::string list = [] {
        std::string names;
        for (const NodeError& error : nodeErrors) {
            names += names.empty() ? "" : ",";
            names += error.code;
        }
        return names;
    }();
    return list.c_str();
}

long long transfer(bool writing, int descriptor, char* data, std::size_t size) {
    const double result =
        nodeTransfer(writing ? 1 : 0, descriptor, data, static_cast<double>(size), codeList());
    if (result >= 0) {
        return static_cast<long long>(result);
    }
    const auto place = static_cast<std::size_t>(-1 - result);
    return -static_cast<long long>(place < nodeErrors.size() ? nodeErrors[place].number : EIO);
}

}  // namespace

long long readSome(int descriptor, char* data, std::size_t size) {
    return transfer(false, descriptor, data, size);
}

long long writeSome(int descriptor, const char* data, std::size_t size) {
    // Node only reads from the buffer it is given.
    return transfer(true, descriptor, const_cast<char*>(data), size);
}

void waitUntil(int, Readiness) {
    nodePause();
}

}  // namespace varnosk::cli
