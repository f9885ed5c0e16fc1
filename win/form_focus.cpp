/*
 * Moves the focus among the components in tabOrder_ and remembers in focused_ which one last had
 * it. Keys come in through handleDialogKey before dispatch, and next() picks the target. The
 * components' own notifications then update focused_, which restore() reads when the window is
 * activated or given the focus. The tab order has to be set before any of this finds a component.
 */
#include "form_focus.h"

#include <string>

namespace varnosk::win {

namespace {

// BS_NOTIFY stays in both styles, because a button without it would stop sending the focus
// notifications that switch the frame.
constexpr DWORD defaultPushButtonStyle = BS_DEFPUSHBUTTON | BS_NOTIFY;

// A class name over 15 characters is cut, which cannot make it equal to "Button" or "Edit".
std::string windowClassOf(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool isButton(HWND component) {
    return component != nullptr && windowClassOf(component) == "Button";
}

}  // namespace

bool FormFocus::handleDialogKey(HWND window, const MSG& message) {
    // Key presses for other windows, such as a message box, are left to normal dispatch.
    if (message.message != WM_KEYDOWN || window == nullptr ||
        (message.hwnd != window && !IsChild(window, message.hwnd))) {
        return false;
    }
    HWND focus = GetFocus();
    switch (message.wParam) {
        case VK_TAB:
            // With Ctrl held Tab does nothing here; Alt+Tab never arrives as a key down.
            if (GetKeyState(VK_CONTROL) >= 0) {
                focusByKeyboard(next(focus, GetKeyState(VK_SHIFT) < 0));
            }
            return true;
        case VK_RETURN:
            if (isButton(focus)) {
                // Sent rather than posted, so the command has finished when this returns, and what
                // follows in the loop sees its results.
                SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                             reinterpret_cast<LPARAM>(focus));
            }
            return true;  // in a field Enter presses nothing
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!isButton(focus)) {
                return false;  // a field moves its caret
            }
            focusByKeyboard(next(focus, message.wParam == VK_LEFT || message.wParam == VK_UP));
            return true;
        default:
            return false;
    }
}

void FormFocus::activated(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) {
            focused_ = focus;
        }
    } else if (HIWORD(wParam) == 0) {  // not minimised
        restore();
    }
}

// Back to the component that had the focus, or at the first activation to the first in tab
// order.
void FormFocus::restore() {
    // Falls back to the first usable component when the remembered one is gone or disabled, since
    // a disabled window cannot take the focus.
    HWND target = focused_;
    if (target == nullptr || !IsWindow(target) || !IsWindowEnabled(target)) {
        target = next(nullptr, false);
    }
    if (target != nullptr) {
        SetFocus(target);
    }
}

void FormFocus::notified(HWND component, WORD notification) {
    switch (notification) {
        case BN_SETFOCUS:
            focused_ = component;
            SendMessageW(component, BM_SETSTYLE, defaultPushButtonStyle, TRUE);
            break;
        case BN_KILLFOCUS:
            SendMessageW(component, BM_SETSTYLE, pushButtonStyle, TRUE);
            break;
        case EN_SETFOCUS:
            focused_ = component;
            break;
        default:
            break;
    }
}

HWND FormFocus::next(HWND from, bool backwards) const {
    const auto count = static_cast<int>(tabOrder_.size());
    // When `from` is not in the list, the search starts just outside it: forwards at index 0,
    // backwards at the last.
    int position = backwards ? count : -1;
    for (int k = 0; k < count; ++k) {
        if (tabOrder_[static_cast<std::size_t>(k)] == from) {
            position = k;
        }
    }
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the index from going negative: with 5 components, backwards from 0
        // gives -1 % 5 = -1, then 4. The last step lands on `from` itself, so a sole usable
        // component keeps the focus.
        const int k = ((position + (backwards ? -step : step)) % count + count) % count;
        HWND candidate = tabOrder_[static_cast<std::size_t>(k)];
        if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

// A field reached by the keyboard has its whole text selected, so that typing replaces it.
void FormFocus::focusByKeyboard(HWND component) {
    if (component == nullptr) {
        return;
    }
    SetFocus(component);
    if (windowClassOf(component) == "Edit") {
        SendMessageW(component, EM_SETSEL, 0, -1);
    }
}

}  // namespace varnosk::win
