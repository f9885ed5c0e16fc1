#include "Unit1.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "dashed_line.h"
#include "numeric/number_text.h"
#include "system_error.h"
#include "tools/gps.h"
#include "tools/tool_command.h"
#include "window_font.h"

namespace {

using varnosk::win::ComponentDescription;
using varnosk::win::ComponentKind;
using varnosk::win::form1Description;

// A scroll bar's arrow moves the components by this many pixels.
constexpr int scrollLine = 8;

// The styles of a push button that reports when it gains and loses the focus; the focused one
// is drawn as the default button.
constexpr DWORD pushButton = BS_PUSHBUTTON | BS_NOTIFY;
constexpr DWORD defaultPushButton = BS_DEFPUSHBUTTON | BS_NOTIFY;

void registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The application's icon, for the caption bar and the taskbar.
    windowClass.hIcon =
        static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    // The window's colour is the system's colour for 3-D faces.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = form1Description.className;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        varnosk::win::failWithSystemError("Cannot register the window class");
    }
}

std::string textOf(HWND field) {
    const int length = GetWindowTextLengthA(field);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(field, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

std::string windowClassOf(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, varnosk::win::ExceptionReporter& owner)
    : owner_(owner), instance_(instance) {
    registerWindowClass(instance, windowProcedure);
    readDecimalSeparator();
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    const varnosk::win::Bounds& outer = form1Description.bounds;
    // The stored place and outer size, caption bar and frame included, whatever the screen.
    CreateWindowExW(0, form1Description.className, form1Description.caption, WS_OVERLAPPEDWINDOW,
                    outer.left, outer.top, outer.width, outer.height, nullptr, nullptr, instance,
                    this);
    if (window_ == nullptr) {
        varnosk::win::failWithSystemError("Cannot create the window");
    }
    try {
        createComponents();
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    if (picture_ != nullptr) {
        DeleteObject(picture_);
    }
}

void TForm1::createComponents() {
    font_ = varnosk::win::createWindowFont(varnosk::win::designCharacterHeight);
    hyphenRows_ = varnosk::win::hyphenRowsOf(font_);
    const std::span<const ComponentDescription> components = form1Description.components;
    for (std::size_t k = 0; k < components.size(); ++k) {
        const ComponentDescription& component = components[k];
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD extendedStyle = 0;
        const wchar_t* windowClass = L"STATIC";
        switch (component.kind) {
            case ComponentKind::label:
                style |= (varnosk::win::isRunOfDashes(component.text) ? SS_OWNERDRAW
                                                                      : SS_LEFTNOWORDWRAP) |
                         SS_NOPREFIX;
                break;
            case ComponentKind::image:
                style |= SS_OWNERDRAW;
                break;
            case ComponentKind::edit:
                // A sunken 3-D border; the selection is hidden while the field has no focus.
                windowClass = L"EDIT";
                style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
                extendedStyle = WS_EX_CLIENTEDGE;
                break;
            case ComponentKind::button:
                windowClass = L"BUTTON";
                style |= WS_TABSTOP | pushButton;
                break;
        }
        const varnosk::win::Bounds& at = component.bounds;
        HWND control = CreateWindowExW(
            extendedStyle, windowClass, component.text, style, at.left, at.top, at.width, at.height,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(component.controlId)), instance_,
            nullptr);
        if (control == nullptr) {
            varnosk::win::failWithSystemError("Cannot create the component " +
                                              std::string(component.name));
        }
        this->*members[k] = control;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (component.kind == ComponentKind::edit) {
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
        }
        if (component.picture != nullptr) {
            picture_ = static_cast<HBITMAP>(
                LoadImageW(instance_, component.picture, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            if (picture_ == nullptr) {
                const std::wstring name = component.picture;
                throw varnosk::Exception("Resource " + std::string(name.begin(), name.end()) +
                                         " not found");
            }
        }
        extent_.cx = std::max<LONG>(extent_.cx, at.left + at.width);
        extent_.cy = std::max<LONG>(extent_.cy, at.top + at.height);
    }
    // Every field that a command reads or writes must exist before the window is shown.
    for (const varnosk::ToolCommand& command : varnosk::toolCommands()) {
        for (const auto names : {command.operandFields, command.resultFields}) {
            for (const std::string_view name : names) {
                field(name);
            }
        }
    }
    const int density = varnosk::win::screenDensity();
    if (density != varnosk::win::designDensity) {
        rescaleForDensity(density);
    }
}

// Everything is laid out for 96 pixels per inch. At another density the font follows the
// density, and when its text height changes every component moves and grows by the same ratio;
// the outer size stays, so the window may need its scroll bars.
void TForm1::rescaleForDensity(int density) {
    const int characterHeight =
        varnosk::win::characterHeightAt(density, varnosk::win::japaneseDefaultCharacterSet());
    HFONT font = varnosk::win::createWindowFont(characterHeight);
    DeleteObject(font_);
    font_ = font;
    hyphenRows_ = varnosk::win::hyphenRowsOf(font_);
    const SIZE zero = varnosk::win::textExtentOf(font_, L"0");
    const std::span<const ComponentDescription> components = form1Description.components;
    for (std::size_t k = 0; k < components.size(); ++k) {
        SendMessageW(this->*members[k], WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    if (zero.cy == varnosk::win::designTextHeight) {
        return;
    }
    extent_ = {};
    for (std::size_t k = 0; k < components.size(); ++k) {
        const ComponentDescription& component = components[k];
        const varnosk::win::Bounds& at = component.bounds;
        const auto scaled = [&](int value) {
            return MulDiv(value, zero.cy, varnosk::win::designTextHeight);
        };
        const int left = scaled(at.left);
        const int top = scaled(at.top);
        int right = scaled(at.left + at.width);
        int bottom = scaled(at.top + at.height);
        if (component.kind == ComponentKind::edit) {
            bottom = top + zero.cy + varnosk::win::fieldBorderHeight;
        } else if (component.kind == ComponentKind::label) {
            // Labels size themselves to their text; the dashed line keeps its scaled width.
            const SIZE text = varnosk::win::textExtentOf(font_, component.text);
            if (!varnosk::win::isRunOfDashes(component.text)) {
                right = left + text.cx;
            }
            bottom = top + text.cy;
        }
        MoveWindow(this->*members[k], left, top, right - left, bottom - top, TRUE);
        extent_.cx = std::max<LONG>(extent_.cx, right);
        extent_.cy = std::max<LONG>(extent_.cy, bottom);
    }
}

void TForm1::Button1Click() {
    press(varnosk::gpsCommand());
}

void TForm1::Button2Click() {
    press(varnosk::triangleCommand());
}

double TForm1::CalcDistance(double lon1, double lat1, double lon2, double lat2) const {
    return varnosk::CalcDistance(lon1, lat1, lon2, lat2);
}

double TForm1::CalcBearing(double lon1, double lat1, double lon2, double lat2) const {
    return varnosk::CalcBearing(lon1, lat1, lon2, lat2);
}

// Each operand field's whole text, as bytes in the system's ANSI code page, exactly as shown,
// goes to the command step; the result texts come back only when the whole step has succeeded,
// so a failure changes no field.
void TForm1::press(const varnosk::ToolCommand& command) {
    std::vector<std::string> texts;
    for (const std::string_view name : command.operandFields) {
        texts.push_back(textOf(field(name)));
    }
    const std::vector<std::string_view> operandTexts(texts.begin(), texts.end());
    const varnosk::ResultTexts results =
        varnosk::runToolCommand(command, operandTexts, decimalSeparator_);
    for (std::size_t k = 0; k < results.size(); ++k) {
        writeField(field(command.resultFields[k]), results[k]);
    }
}

HWND TForm1::field(std::string_view name) const {
    const std::span<const ComponentDescription> components = form1Description.components;
    for (std::size_t k = 0; k < components.size(); ++k) {
        if (components[k].kind == ComponentKind::edit && components[k].name == name) {
            return this->*members[k];
        }
    }
    throw varnosk::Exception("The form has no field " + std::string(name));
}

// A field that already shows the text is left alone, so its caret, selection and undo step
// survive a command that changes nothing.
void TForm1::writeField(HWND field, std::string_view text) const {
    if (textOf(field) != text) {
        SetWindowTextA(field, std::string(text).c_str());
    }
}

// The first character of the thread locale's decimal separator; the call fails for a separator
// of more than one character, and then "." serves.
void TForm1::readDecimalSeparator() {
    char separator[2] = {};
    const bool read =
        GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, separator, sizeof separator) != 0 &&
        separator[0] != '\0';
    decimalSeparator_ = read ? separator[0] : '.';
}

void TForm1::show(int showMode) {
    int command = SW_SHOWNORMAL;
    if (showMode == SW_SHOWMAXIMIZED || showMode == SW_SHOWMINNOACTIVE) {
        command = showMode;
    }
    shown_ = true;
    ShowWindow(window_, command);
    UpdateWindow(window_);
}

LRESULT CALLBACK TForm1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created =
            static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    runGuarded(form->owner_, [&] { result = form->handleMessage(message, wParam, lParam); });
    return result;
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            handleCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_DRAWITEM:
            drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window_, focus)) {
                    focused_ = focus;
                }
            } else if (HIWORD(wParam) == 0) {  // not minimised
                restoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            restoreFocus();
            return 0;
        case WM_SIZE:
            updateScrollBars();
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lParam == 0) {  // the window's own scroll bars
                handleScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
                return 0;
            }
            break;
        case WM_SETTINGCHANGE:
            // Settings changed, perhaps the user's locale: the thread follows it again.
            SetThreadLocale(GetUserDefaultLCID());
            readDecimalSeparator();
            break;
        case WM_DESTROY:
            // Closing the shown window ends the program; a window that failed while it was being
            // built must not end the error box that reports the failure.
            if (shown_) {
                PostQuitMessage(0);
            }
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            break;
        default:
            if (message == taskbarCreated_ && message != 0) {
                SetThreadLocale(GetUserDefaultLCID());
                readDecimalSeparator();
            }
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TForm1::handleCommand(HWND control, WORD notification) {
    if (control == nullptr) {
        return;
    }
    switch (notification) {
        case BN_CLICKED:
            if (control == Button1) {
                Button1Click();
            } else if (control == Button2) {
                Button2Click();
            }
            break;
        case BN_SETFOCUS:
            focused_ = control;
            SendMessageW(control, BM_SETSTYLE, defaultPushButton, TRUE);
            break;
        case BN_KILLFOCUS:
            SendMessageW(control, BM_SETSTYLE, pushButton, TRUE);
            break;
        case EN_SETFOCUS:
            focused_ = control;
            break;
        default:
            break;
    }
}

// The owner-drawn components: the diagram and the dashed separator.
void TForm1::drawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem == Image1) {
        drawImage(item);
    } else {
        varnosk::win::drawDashedLine(item.hDC, item.rcItem, GetWindowTextLengthW(item.hwndItem),
                                     hyphenRows_);
    }
}

// The picture at its own size at the top-left corner; the rest of the area in the window's
// colour.
void TForm1::drawImage(const DRAWITEMSTRUCT& item) const {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    if (picture_ == nullptr) {
        return;
    }
    BITMAP size{};
    GetObjectW(picture_, sizeof size, &size);
    HDC memory = CreateCompatibleDC(item.hDC);
    HGDIOBJ previous = SelectObject(memory, picture_);
    BitBlt(item.hDC, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

bool TForm1::handleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || window_ == nullptr ||
        (message.hwnd != window_ && !IsChild(window_, message.hwnd))) {
        return false;
    }
    HWND focus = GetFocus();
    switch (message.wParam) {
        case VK_TAB:
            // With Ctrl held Tab does nothing here; Alt+Tab never arrives as a key down.
            if (GetKeyState(VK_CONTROL) >= 0) {
                focusByKeyboard(nextInTabOrder(focus, GetKeyState(VK_SHIFT) < 0));
            }
            return true;
        case VK_RETURN:
            if (isButton(focus)) {
                SendMessageW(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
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
            focusByKeyboard(
                nextInTabOrder(focus, message.wParam == VK_LEFT || message.wParam == VK_UP));
            return true;
        default:
            return false;
    }
}

bool TForm1::isButton(HWND component) const {
    return component != nullptr && (component == Button1 || component == Button2);
}

HWND TForm1::nextInTabOrder(HWND from, bool backwards) const {
    const std::span<const int> order = form1Description.tabOrder;
    const auto count = static_cast<int>(order.size());
    int position = backwards ? count : -1;
    for (int k = 0; k < count; ++k) {
        if (this->*members[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] == from) {
            position = k;
        }
    }
    for (int step = 1; step <= count; ++step) {
        const int k = ((position + (backwards ? -step : step)) % count + count) % count;
        HWND candidate =
            this->*members[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        if (IsWindowVisible(candidate) && IsWindowEnabled(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

// A field reached by the keyboard has its whole text selected, so that typing replaces it.
void TForm1::focusByKeyboard(HWND component) {
    if (component == nullptr) {
        return;
    }
    SetFocus(component);
    if (windowClassOf(component) == "Edit") {
        SendMessageW(component, EM_SETSEL, 0, -1);
    }
}

// Back to the component that had the focus, or at the first activation to the first in tab
// order ("Gps").
void TForm1::restoreFocus() {
    HWND target = focused_;
    if (target == nullptr || !IsWindow(target) || !IsWindowEnabled(target)) {
        target = nextInTabOrder(nullptr, false);
    }
    if (target != nullptr) {
        SetFocus(target);
    }
}

// Which bars are needed is decided on the client area as it would be without them, since a bar
// takes room from the other direction; otherwise a bar, once shown, would keep itself.
void TForm1::updateScrollBars() {
    RECT client{};
    GetClientRect(window_, &client);
    const LONG style = GetWindowLongW(window_, GWL_STYLE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    int width = client.right + ((style & WS_VSCROLL) != 0 ? barWidth : 0);
    int height = client.bottom + ((style & WS_HSCROLL) != 0 ? barHeight : 0);
    bool horizontal = width < extent_.cx;
    bool vertical = height < extent_.cy;
    if (horizontal) {
        height -= barHeight;
        vertical = height < extent_.cy;
    }
    if (vertical) {
        width -= barWidth;
        if (!horizontal && width < extent_.cx) {
            horizontal = true;
            height -= barHeight;
        }
    }
    const int bars[] = {SB_HORZ, SB_VERT};
    const LONG extents[] = {extent_.cx, extent_.cy};
    const int pages[] = {width, height};
    const bool needed[] = {horizontal, vertical};
    for (int k = 0; k < 2; ++k) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMax = needed[k] ? extents[k] - 1 : 0;
        info.nPage = needed[k] ? static_cast<UINT>(std::max(pages[k], 1)) : 1;
        SetScrollInfo(window_, bars[k], &info, TRUE);
    }
    // Growing the window may leave the components scrolled further than the bars now allow.
    scrollTo(GetScrollPos(window_, SB_HORZ), GetScrollPos(window_, SB_VERT));
}

void TForm1::handleScroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    int position = info.nPos;
    switch (request) {
        case SB_LINEUP:
            position -= scrollLine;
            break;
        case SB_LINEDOWN:
            position += scrollLine;
            break;
        case SB_PAGEUP:
            position -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            position += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = info.nMin;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        default:
            return;
    }
    const int last = std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1);
    position = std::clamp(position, info.nMin, last);
    if (bar == SB_HORZ) {
        scrollTo(position, scrolled_.y);
    } else {
        scrollTo(scrolled_.x, position);
    }
}

// The scroll bars move the components, not the window.
void TForm1::scrollTo(int x, int y) {
    if (x == scrolled_.x && y == scrolled_.y) {
        return;
    }
    ScrollWindowEx(window_, scrolled_.x - x, scrolled_.y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    scrolled_ = {x, y};
    SetScrollPos(window_, SB_HORZ, x, TRUE);
    SetScrollPos(window_, SB_VERT, y, TRUE);
}
