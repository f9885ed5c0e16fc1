#include <emscripten/emscripten.h>

#include "standard_streams.h"

namespace {

// The C library's isatty sees every standard stream as a terminal under Node; Node itself knows.
// clang-format off
EM_JS(int, nodeStandardInputIsTerminal, (), {
    return require("tty").isatty(0) ? 1 : 0;
});
// clang-format on

}  // namespace

namespace varnosk::cli {

bool standardInputIsTerminal() {
    return nodeStandardInputIsTerminal() == 1;
}

}  // namespace varnosk::cli
