// varnosk: the window with the GPS and triangle tools.
//
// The command line is ignored, and Qt is given none of it. The exit code is 0 however the
// program ends: after the window is closed, or after a failure at start-up has been shown.
// The one exception is a machine with no display at all: there is nothing to show a box on,
// and Qt would abort, so the program says so in one line and exits 1.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application.h"
#include "message_boxes.h"
#include "tools/front_end.h"

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int main(int argc, char** argv) {
    varnosk::useProgramFloatingPointEnvironment();
    if (!isSet("QT_QPA_PLATFORM") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        std::fputs("varnosk: no display to open the window on; varnosk-calc computes without one\n",
                   stderr);
        return 1;
    }
    static char fallbackName[] = "varnosk";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    try {
        varnosk::app::Application application(qtArgc, qtArgv,
                                              std::make_unique<varnosk::app::QtMessageBoxes>());
        application.run();
    } catch (...) {
        // Nothing is left to show it with; the program ends as it always does.
    }
    return 0;
}
