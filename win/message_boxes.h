#pragma once
// The two message boxes of the program: the error box for failures and the domain-error box of
// the mathematical functions. Both show the error icon and one OK button, block every window of
// the program while they are open, and give the focus back where it was when they close.

#include <windows.h>

#include <string>

namespace varnosk::win {

// A failure of a command or of start-up: owned by `owner` (may be null), message-box flags 16.
void showErrorBox(HWND owner, const std::string& caption, const std::string& text);

// A domain error: no owner window, task-modal, brought to the foreground.
void showDomainErrorBox(const std::string& caption, const std::string& text);

}  // namespace varnosk::win
