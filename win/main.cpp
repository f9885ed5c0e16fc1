// varnosk.exe: the window with the GPS and triangle tools, on Windows.
//
// The command line and the entry's arguments are ignored; the show mode comes from the process's
// start-up information. The exit code is 0 however the program ends: after the window is
// closed, or after a failure at start-up has been shown.

#include <windows.h>

#include "application.h"
#include "tools/front_end.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    varnosk::useProgramFloatingPointEnvironment();
    try {
        varnosk::win::Application application(instance);
        application.run();
    } catch (...) {
        // Nothing is left to show it with; the program ends as it always does.
    }
    return 0;
}
