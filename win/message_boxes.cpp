#include "message_boxes.h"

namespace varnosk::win {

namespace {

// Runs a message box and then activates the window that was active before it and gives the
// focus back to the control that had it.
void runBox(HWND owner, const std::string& caption, const std::string& text, UINT flags) {
    HWND active = GetActiveWindow();
    HWND focused = GetFocus();
    MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
    if (active != nullptr && IsWindow(active)) {
        SetForegroundWindow(active);
        SetActiveWindow(active);
    }
    if (focused != nullptr && IsWindow(focused)) {
        SetFocus(focused);
    }
}

}  // namespace

void showErrorBox(HWND owner, const std::string& caption, const std::string& text) {
    runBox(owner, caption, text, MB_OK | MB_ICONERROR);
}

void showDomainErrorBox(const std::string& caption, const std::string& text) {
    runBox(nullptr, caption, text, MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace varnosk::win
