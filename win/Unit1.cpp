/*
 * Builds a Win32 window and its child controls from the table form1Description, then turns its
 * messages into button presses, drawing, scrolling and focus changes. The constructor registers
 * the class, creates the window at the form's own pixel sizes and rescales it if the screen's
 * density differs; show() comes afterwards. Messages reach windowProcedure, which finds the object
 * stored with the window and runs handleMessage inside a guard that reports failures to the owner.
 * A press reads operands from the edit fields by name and writes results back the same way.
 * Component k of the table and members[k] must name the same control, since creation, rescaling
 * and lookup share that index.
 */
#include "Unit1.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "system_error.h"
#include "window_font.h"

namespace varnosk::win {

namespace {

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
    // A class that is already registered counts as success, so a second form can be constructed in
    // the same process.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        failWithSystemError("Cannot register the window class");
    }
}

// The buffer has one byte more than the reported length because GetWindowTextA also writes a
// terminating null. For "12.5" the length is 4, the buffer 5 bytes and the count copied 4, so the
// resize drops the null. An empty field, or a call that fails, gives an empty string.
std::string textOf(HWND field) {
    const int length = GetWindowTextLengthA(field);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(field, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, ExceptionReporter& owner) : owner_(owner), instance_(instance) {
    registerWindowClass(instance, windowProcedure);
    readDecimalSeparator();
    // The number must be known before CreateWindowExW, which already sends messages to
    // handleMessage, where each one without a case of its own is compared with it.
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    const Bounds& outer = form1Description.bounds;
    // The stored place and outer size, caption bar and frame included, whatever the screen.
    CreateWindowExW(0, form1Description.className, form1Description.caption, WS_OVERLAPPEDWINDOW,
                    outer.left, outer.top, outer.width, outer.height, nullptr, nullptr, instance,
                    this);
    // The handle is taken from window_, not from the call's result: windowProcedure stores it at
    // WM_NCCREATE, and WM_NCDESTROY clears it again if creation is abandoned later.
    if (window_ == nullptr) {
        failWithSystemError("Cannot create the window");
    }
    // C++ runs no destructor for an object whose constructor throws, so the window is destroyed
    // here, while the members that its last messages use still exist.
    try {
        createComponents();
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
}

// The window goes first, because its controls draw with the font and the picture until they are
// destroyed. If the user has already closed it, WM_NCDESTROY has set window_ to null and only the
// two GDI objects remain to be deleted.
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

// Creates the controls in table order at the form's design sizes, and gathers the extent that the
// scroll bars must cover. Rescaling comes last because it moves controls that must already exist.
void TForm1::createComponents() {
    font_ = createWindowFont(designCharacterHeight);
    hyphenRows_ = hyphenRowsOf(font_);
    const std::span<const ComponentDescription> components = form1Description.components;
    SIZE extent{};
    for (std::size_t k = 0; k < components.size(); ++k) {
        const ComponentDescription& component = components[k];
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD extendedStyle = 0;
        const wchar_t* windowClass = L"STATIC";
        switch (component.kind) {
            case ComponentKind::label:
                // The two styles are alternative types of a static control, not flags to be
                // combined, so a label gets one or the other. SS_NOPREFIX shows an "&" as itself
                // instead of underlining the next character.
                style |= (isRunOfDashes(component.text) ? SS_OWNERDRAW : SS_LEFTNOWORDWRAP) |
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
                style |= WS_TABSTOP | pushButtonStyle;
                break;
        }
        const Bounds& at = component.bounds;
        // For a child window the menu argument carries the control's identifier, hence the cast
        // from a number to HMENU.
        HWND control = CreateWindowExW(
            extendedStyle, windowClass, component.text, style, at.left, at.top, at.width, at.height,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(component.controlId)), instance_,
            nullptr);
        if (control == nullptr) {
            failWithSystemError("Cannot create the component " + std::string(component.name));
        }
        this->*members[k] = control;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (component.kind == ComponentKind::edit) {
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0);  // no length limit
        }
        if (component.picture != nullptr) {
            // With both sizes 0 and no LR_DEFAULTSIZE the bitmap keeps the size it has in the
            // resource, which drawImage relies on when it copies pixel for pixel.
            picture_ = static_cast<HBITMAP>(
                LoadImageW(instance_, component.picture, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            if (picture_ == nullptr) {
                const std::wstring name = component.picture;
                throw Exception("Resource " + std::string(name.begin(), name.end()) + " not found");
            }
        }
        // The extent is the furthest right and bottom edge so far: a control at left 10 with width
        // 50 raises cx to at least 60.
        extent.cx = std::max<LONG>(extent.cx, at.left + at.width);
        extent.cy = std::max<LONG>(extent.cy, at.top + at.height);
    }
    scrollBars_.setExtent(extent);
    std::vector<HWND> tabOrder;
    for (const int k : form1Description.tabOrder) {
        tabOrder.push_back(this->*members[static_cast<std::size_t>(k)]);
    }
    focus_.setTabOrder(std::move(tabOrder));
    // Every field that a command reads or writes must exist before the window is shown.
    forEachToolField([this](std::string_view name) { field(name); });
    const int density = screenDensity();
    if (density != designDensity) {
        rescaleForDensity(density);
    }
}

// The font and the layout at another density than the form's, as resources/form_density.h gives
// them.
void TForm1::rescaleForDensity(int density) {
    const int characterHeight = characterHeightAt(density, japaneseDefaultCharacterSet());
    HFONT font = createWindowFont(characterHeight);
    DeleteObject(font_);
    font_ = font;
    hyphenRows_ = hyphenRowsOf(font_);
    const SIZE zero = textExtentOf(font_, L"0");
    const std::span<const ComponentDescription> components = form1Description.components;
    for (std::size_t k = 0; k < components.size(); ++k) {
        // A control keeps using the font handle it was last sent, so each one has to be given the
        // new font, even when the layout stays as it is.
        SendMessageW(this->*members[k], WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    // Positions scale by the height of "0" over the design's text height. When the two are equal
    // the factor is 1, and the places and extent set by createComponents still hold.
    if (zero.cy == designTextHeight) {
        return;
    }
    SIZE extent{};
    for (std::size_t k = 0; k < components.size(); ++k) {
        const ComponentDescription& component = components[k];
        const Bounds& designed = component.bounds;
        form::Edges at =
            form::rescaled({designed.left, designed.top, designed.left + designed.width,
                            designed.top + designed.height},
                           zero.cy, designTextHeight);
        if (component.kind == ComponentKind::edit) {
            // A field's height follows from the new text height and not from its scaled bottom
            // edge, so only its top, left and right come from the scaling.
            at.bottom = at.top + form::fieldHeight(zero.cy);
        } else if (component.kind == ComponentKind::label) {
            // Labels size themselves to their text; the dashed line keeps its scaled width.
            const SIZE text = textExtentOf(font_, component.text);
            if (!isRunOfDashes(component.text)) {
                at.right = at.left + text.cx;
            }
            at.bottom = at.top + text.cy;
        }
        MoveWindow(this->*members[k], at.left, at.top, at.right - at.left, at.bottom - at.top,
                   TRUE);
        // Taken after the adjustments above, so the scroll range matches where the controls really
        // end.
        extent.cx = std::max<LONG>(extent.cx, at.right);
        extent.cy = std::max<LONG>(extent.cy, at.bottom);
    }
    scrollBars_.setExtent(extent);
}

void TForm1::Button1Click() {
    press("Button1");
}

void TForm1::Button2Click() {
    press("Button2");
}

// Each operand field's whole text goes to the step as bytes in the system's ANSI code page,
// exactly as shown.
void TForm1::press(std::string_view button) {
    // The step reaches the window only through these two functions. A name without an edit field
    // makes field() throw, which ends the press and reaches the guard in windowProcedure.
    pressToolButton(
        button,
        {[this](std::string_view name) { return textOf(field(name)); },
         [this](std::string_view name, std::string_view text) { writeField(field(name), text); }},
        decimalSeparator_);
}

// Only edit controls are searched, so a label or button of the same name is not found. A missing
// name throws, and callers need not test for null.
HWND TForm1::field(std::string_view name) const {
    const std::span<const ComponentDescription> components = form1Description.components;
    for (std::size_t k = 0; k < components.size(); ++k) {
        if (components[k].kind == ComponentKind::edit && components[k].name == name) {
            return this->*members[k];
        }
    }
    throw Exception("The form has no field " + std::string(name));
}

// A field that already shows the text is left alone, so its caret, selection and undo step
// survive a command that changes nothing.
void TForm1::writeField(HWND field, std::string_view text) const {
    if (textOf(field) != text) {
        // A string_view need not end in a null, which SetWindowTextA requires, so the text is
        // copied into a string first.
        SetWindowTextA(field, std::string(text).c_str());
    }
}

// The first character of the thread locale's decimal separator; the call fails for a separator
// of more than one character, and then "." serves.
void TForm1::readDecimalSeparator() {
    // Room for one character and its null: "," fills both bytes. An empty separator also falls
    // back to ".".
    char separator[2] = {};
    const bool read =
        GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, separator, sizeof separator) != 0 &&
        separator[0] != '\0';
    decimalSeparator_ = read ? separator[0] : '.';
}

// Only the maximized and the minimized, inactive start are honoured; other modes, SW_HIDE among
// them, show the window normally. The flag shown_ is what lets WM_DESTROY end the program.
void TForm1::show(int showMode) {
    int command = SW_SHOWNORMAL;
    if (showMode == SW_SHOWMAXIMIZED || showMode == SW_SHOWMINNOACTIVE) {
        command = showMode;
    }
    shown_ = true;
    ShowWindow(window_, command);
    UpdateWindow(window_);
}

// Messages that arrive before WM_NCCREATE find no stored object and get the default handling.
// WM_NCCREATE brings the pointer that the constructor passed as the last argument of
// CreateWindowExW, and storing it before the lookup lets the form handle that very message too.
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
    // An exception must not travel through the system's call into this procedure, so the handler
    // runs guarded; if it fails, the message is answered with 0.
    LRESULT result = 0;
    runGuarded(form->owner_, [&] { result = form->handleMessage(message, wParam, lParam); });
    return result;
}

// Cases that return have dealt with the message completely; those that break also pass it on to
// the default procedure.
LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            handleCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return 0;
        case WM_DRAWITEM:
            drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_ACTIVATE:
            focus_.activated(window_, wParam);
            return 0;
        case WM_SETFOCUS:
            focus_.restore();
            return 0;
        case WM_SIZE:
            scrollBars_.update(window_);
            return 0;
        case WM_HSCROLL:
        case WM_VSCROLL:
            if (lParam == 0) {  // the window's own scroll bars
                scrollBars_.scroll(window_, message == WM_HSCROLL ? SB_HORZ : SB_VERT,
                                   LOWORD(wParam));
                return 0;
            }
            break;
        case WM_SETTINGCHANGE:
            // Settings changed, perhaps the user's locale: the thread follows it again.
            SetThreadLocale(GetUserDefaultLCID());
            // This must follow the call above, because the separator is read from the thread's
            // locale.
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
            // The number is assigned at run time and so cannot be a case label. It is 0 if
            // registration failed, and the second test keeps message 0 (WM_NULL) from matching
            // then.
            if (message == taskbarCreated_ && message != 0) {
                SetThreadLocale(GetUserDefaultLCID());
                readDecimalSeparator();
            }
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// A null control means the command came from a menu or an accelerator, and is ignored.
// Notifications other than a click go to the focus handling; clicks are told apart by the
// control's handle.
void TForm1::handleCommand(HWND control, WORD notification) {
    if (control == nullptr) {
        return;
    }
    if (notification != BN_CLICKED) {
        focus_.notified(control, notification);
    } else if (control == Button1) {
        Button1Click();
    } else if (control == Button2) {
        Button2Click();
    }
}

// The owner-drawn components: the diagram and the dashed separator.
void TForm1::drawItem(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem == Image1) {
        drawImage(item);
    } else {
        // Image1 aside, only labels that are runs of dashes are created owner-drawn, so the length
        // of the text is the number of dashes to draw.
        drawDashedLine(item.hDC, item.rcItem, GetWindowTextLengthW(item.hwndItem), hyphenRows_);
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
    // The picture must be selected out before the memory context is deleted, since a bitmap can be
    // in only one context at a time and the next repaint selects it again.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

}  // namespace varnosk::win
