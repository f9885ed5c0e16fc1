// varnosk: the window with the GPS and triangle tools.
//
// The command line is ignored, and Qt is given none of it. The exit code is 0 however the
// program ends: after the window is closed, or after a failure at start-up has been shown.

#include <memory>

#include "application.h"
#include "message_boxes.h"

int main(int argc, char** argv) {
    static char fallbackName[] = "varnosk";
    char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    try {
        Application application(qtArgc, qtArgv, std::make_unique<QtMessageBoxes>());
        application.run();
    } catch (...) {
        // Nothing is left to show it with; the program ends as it always does.
    }
    return 0;
}
