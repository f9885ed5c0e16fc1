#pragma once
// The keyboard focus in the main window, moved as in a dialog.
//
// Tab and Shift+Tab go round the tab order, passing over what is hidden or disabled; a field
// reached so has its whole text selected, so that typing replaces it. The arrow keys move on
// from a button in the same way, and move the caret in a field. Enter presses the focused button
// and nothing in a field. The focused button carries the default-button frame. The component that
// had the focus when the window went inactive has it again when the window is active again; at
// the first activation that is the first in tab order ("Gps").

#include <windows.h>

#include <utility>
#include <vector>

namespace varnosk::win {

// A push button that reports when it gains and loses the focus (BN_SETFOCUS, BN_KILLFOCUS), so
// that the focused one can be drawn as the default button.
inline constexpr DWORD pushButtonStyle = BS_PUSHBUTTON | BS_NOTIFY;

class FormFocus {
  public:
    // The window's components in tab order, once they exist.
    void setTabOrder(std::vector<HWND> components) { tabOrder_ = std::move(components); }

    // The keys that `window` handles itself before the focused control sees them: Tab, Enter,
    // and the arrows on a button. True when `message` was such a key and has been handled.
    // Enter presses a button as a click does, by the command notification to `window`.
    bool handleDialogKey(HWND window, const MSG& message);

    // The window's WM_ACTIVATE: going inactive it notes which of its components has the focus;
    // activated (and not minimised) it gives the focus back.
    void activated(HWND window, WPARAM wParam);
    // The window's WM_SETFOCUS: the focus goes on to the component that had it.
    void restore();
    // A component's notification (BN_SETFOCUS, BN_KILLFOCUS, EN_SETFOCUS; others are ignored).
    void notified(HWND component, WORD notification);

  private:
    // The component after (or before) `from` in tab order that can take the focus.
    HWND next(HWND from, bool backwards) const;
    void focusByKeyboard(HWND component);

    std::vector<HWND> tabOrder_;
    HWND focused_ = nullptr;  // the component that has, or last had, the focus
};

}  // namespace varnosk::win
