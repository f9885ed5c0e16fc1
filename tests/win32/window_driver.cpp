// Drives varnosk.exe as a user does, with the keyboard, and reads back what the user sees through
// window messages (WM_GETTEXT, EM_GETSEL, the window's place and state): a Windows program of
// its own that runs beside varnosk.exe under Wine.
//
// usage: window_driver check VARNOSK_EXE          the window, its keyboard, the boxes, the end
//        window_driver show-mode N VARNOSK_EXE    started with show mode 3 (maximised) or 7
//        window_driver comma VARNOSK_EXE          with "," as the user's decimal symbol
//        window_driver density VARNOSK_EXE        on a screen of 120 pixels per inch
//        window_driver smoke VARNOSK_EXE          starts, Enter gives the distance, closes
//        window_driver screenshot VARNOSK_EXE OUT.bmp   the window after "Gps" and "Angle"
//        window_driver hold                       keeps Wine's desktop up until it is ended
//
// Each check prints "ok" or "FAIL" and what it saw; the exit code is 1 when any failed. The
// components are found by their control ids, looked up by name in the layout generated from the
// form description; what they must show is written out here, from the window's own table.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "form_layout.h"

namespace {

using namespace std::string_literals;
using varnosk::win::form1Components;

// Raised only by check(), and read by run() after the program has been closed, so a failure noted
// before the start, such as a registry value that could not be set, still makes the exit code 1.
int failures = 0;

// A failed check is counted and the scenario goes on, so later checks work with whatever state it
// left. The flush after each line keeps the output complete up to that point if the driver is
// ended from outside.
void check(bool passed, const std::string& what) {
    std::printf("%s %s\n", passed ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!passed) {
        ++failures;
    }
}

std::string quoted(const std::string& text) {
    return "\""s + text + "\"";
}

// Tries the condition before it looks at the clock, so it is tested at least once whatever the
// time limit. Several callers let the condition store what it found in a captured variable, and
// many ignore the result, because the check that follows reads the state again and prints what it
// saw.
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds = 10000) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (GetTickCount64() > deadline) {
            return false;
        }
        Sleep(20);
    }
}

// Reads the text with messages because GetWindowText cannot fetch the text of a control in another
// process. The timeouts keep a hung program from hanging the driver too: a length request that is
// not answered gives "<no answer>", which then shows up in the failed check.
std::string textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
        return "<no answer>";
    }
    // One character more than the length, because WM_GETTEXT counts the terminating null in the
    // buffer size but not in its result. For "abc" the buffer has 4 characters and 3 are reported
    // copied.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    // Cuts off the null and whatever was not filled, so a text that became shorter between the two
    // messages still comes out right.
    text.resize(copied);
    return std::string(text.begin(), text.end());
}

// SendMessage returns only after the field has handled the message, so a caller can read the new
// text at once without waiting. The focus stays where it is, which the keyboard scenarios rely on.
void setText(HWND window, const char* text) {
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::string classOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// ----- the keyboard -----

void sendKey(WORD key, bool down) {
    // SendInput feeds the system's input, not a chosen window: the key goes to whatever has the
    // keyboard focus at that moment. The program's window or its box must therefore be in the
    // foreground.
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

// Presses `key` with the modifiers held, and lets the window take it in.
void press(WORD key, std::initializer_list<WORD> modifiers = {}) {
    // Modifiers go down before the key and come up after it, so the program sees them held for the
    // whole stroke. One left down would change the meaning of the keys that follow.
    for (WORD modifier : modifiers) {
        sendKey(modifier, true);
    }
    sendKey(key, true);
    sendKey(key, false);
    for (WORD modifier : modifiers) {
        sendKey(modifier, false);
    }
    // The input is handled by the other process in its own time. Without this pause a focus or
    // text read directly afterwards could still be the one from before the key.
    Sleep(150);
}

void type(const std::string& text) {
    for (char c : text) {
        // The low byte is the virtual key and bit 0 of the high byte means Shift. With a US layout
        // "A" gives 0x0141, that is Shift with key 0x41, and "a" gives 0x0041.
        const SHORT mapped = VkKeyScanA(c);
        if ((mapped >> 8) & 1) {
            press(LOBYTE(mapped), {VK_SHIFT});
        } else {
            press(LOBYTE(mapped));
        }
    }
}

// ----- the program -----

struct Program {
    // Filled by CreateProcess in start(). The struct has no destructor and may be copied;
    // closeAndCheckExit() is what closes the two handles, so it must be called once for a program
    // that opened its window.
    PROCESS_INFORMATION process{};
    HWND window = nullptr;

    // Goes from the name to the control id and from there to the window on each call, so nothing
    // is cached. A name that is not in the form's table gives nullptr.
    HWND component(const char* name) const {
        for (const auto& c : form1Components) {
            if (std::strcmp(c.name, name) == 0) {
                return GetDlgItem(window, c.controlId);
            }
        }
        return nullptr;
    }
    std::string text(const char* name) const { return textOf(component(name)); }
    HWND focus() const {
        // GetFocus would answer only for the driver's own thread, so the focus is asked of the
        // program's main thread. The structure's size must be set before the call, and the zeroed
        // start leaves a null focus if the call fails.
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(process.dwThreadId, &info);
        return info.hwndFocus;
    }
    // Translates the focused window back into a component name by comparing handles. The two
    // phrases at the end match no component name, so a comparison with an expected name fails and
    // the message tells where the focus was.
    std::string focusName() const {
        const HWND focused = focus();
        for (const auto& c : form1Components) {
            if (component(c.name) == focused) {
                return c.name;
            }
        }
        return focused == window ? "the window itself" : "nothing of the window";
    }
};

// Carries the search through EnumWindows, which passes its callback a single value: the first
// three members are the filter, the last is the result.
struct TopLevelSearch {
    DWORD processId;
    std::string windowClass;
    std::string caption;  // empty: any
    HWND found;
};

// The order of the tests matters: process, visibility and class come first, so only a window that
// passes them is sent a message for its caption. Windows of other programs are never asked and
// cannot delay the search.
BOOL CALLBACK matchTopLevel(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<TopLevelSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window) &&
        classOf(window) == search->windowClass &&
        (search->caption.empty() || textOf(window) == search->caption)) {
        // Returning FALSE ends the enumeration, so the first match wins.
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND findTopLevel(DWORD processId, const std::string& windowClass, const std::string& caption) {
    TopLevelSearch search{processId, windowClass, caption, nullptr};
    EnumWindows(matchTopLevel, reinterpret_cast<LPARAM>(&search));
    // Still nullptr when nothing matched. The result of EnumWindows is no help here, as it is
    // FALSE both for a failure and for a search stopped at a match.
    return search.found;
}

// A path as Wine's programs name it: the build tree's Unix paths lie on drive Z:.
std::string windowsPath(const char* path) {
    // "/build/varnosk.exe" becomes "Z:\build\varnosk.exe". A path that does not begin with a slash
    // gets no drive, only its slashes turned.
    std::string converted = path[0] == '/' ? "Z:" : "";
    converted.append(path);
    for (char& c : converted) {
        if (c == '/') {
            c = '\\';
        }
    }
    return converted;
}

// Starts the program with show mode `showMode` (none: -1) and waits for its window.
Program start(const char* unixOrWindowsPath, int showMode = -1) {
    // This string has to stay alive for the whole function, because `path` points into it.
    const std::string file = windowsPath(unixOrWindowsPath);
    const char* path = file.c_str();
    Program program;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // 0 is a show mode of its own, which is why "none" is -1. The system looks at wShowWindow only
    // when the flag is set, so without a mode the program starts with its default.
    if (showMode >= 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(showMode);
    }
    // Kept in a string of its own because CreateProcess takes the command line as a writable
    // buffer. The quotes hold a path with spaces together as one argument.
    std::string commandLine = quoted(path);
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program.process)) {
        // The returned program has a null window, which run() takes as the sign not to go on.
        check(false, std::string("start ") + path + ": error "s + std::to_string(GetLastError()));
        return program;
    }
    // Returns once the program waits for input or the time is up. Neither proves that the window
    // is visible, hence the search that follows.
    WaitForInputIdle(program.process.hProcess, 30000);
    waitFor(
        [&] {
            program.window = findTopLevel(program.process.dwProcessId, "TForm1", "");
            return program.window != nullptr;
        },
        30000);
    check(program.window != nullptr, "the window opens");
    if (program.window == nullptr) {
        // Nothing may outlive the test: the program holds the test's output.
        TerminateProcess(program.process.hProcess, 1);
        // TerminateProcess only starts the ending, so this waits until the process is really gone.
        WaitForSingleObject(program.process.hProcess, 5000);
    }
    // Gives the new window time to settle before a scenario reads it or sends keys.
    Sleep(300);
    return program;
}

// Closes the window as its close button does and checks that the program ends with 0.
void closeAndCheckExit(Program& program) {
    // Posted, not sent, so that a program stuck in its own code cannot hold the driver here; the
    // wait below has a limit.
    PostMessageW(program.window, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(program.process.hProcess, 10000) == WAIT_OBJECT_0;
    // A value other than 0, so a failed query cannot pass for a clean end. A process still running
    // reports 259 (STILL_ACTIVE), which fails as well.
    DWORD code = 1234;
    GetExitCodeProcess(program.process.hProcess, &code);
    check(ended && code == 0, "closing the window ends the program with exit code 0 (ended "s +
                                  std::to_string(ended) + ", code "s + std::to_string(code) + ")");
    // The failure is already counted; a program that will not close is ended by force so that it
    // does not outlive the driver.
    if (!ended) {
        TerminateProcess(program.process.hProcess, 1);
    }
    CloseHandle(program.process.hProcess);
    CloseHandle(program.process.hThread);
}

// ----- message boxes -----

struct Box {
    // A copy of what the box showed while it was open, so the checks can still use it after the
    // box is closed. If no box came, the window is null and the other members keep their empty
    // values, which makes the checks fail instead of crash.
    HWND window = nullptr;
    std::string caption;
    std::string text;
    int buttons = 0;
    HWND owner = nullptr;
};

// A message box may also hold a static control for its icon. Only a static with text is taken as
// the message, so the icon does not overwrite it with an empty string. Returning TRUE goes on to
// the next child.
BOOL CALLBACK readBoxChild(HWND child, LPARAM parameter) {
    auto* box = reinterpret_cast<Box*>(parameter);
    const std::string kind = classOf(child);
    if (kind == "Button") {
        ++box->buttons;
    } else if (kind == "Static" && !textOf(child).empty()) {
        box->text = textOf(child);
    }
    return TRUE;
}

// "#32770" is the system's window class for dialogs, message boxes included. The caption is
// compared as a whole, so waiting for "varnosk" does not pick up a box called "varnosk.exe", and
// the two kinds of box can be told apart.
Box waitForBox(const Program& program, const std::string& caption, DWORD milliseconds = 10000) {
    Box box;
    waitFor(
        [&] {
            box.window = findTopLevel(program.process.dwProcessId, "#32770", caption);
            return box.window != nullptr;
        },
        milliseconds);
    if (box.window != nullptr) {
        // The box can be visible before its contents are complete; the pause comes before its
        // children are read.
        Sleep(200);
        box.caption = textOf(box.window);
        box.owner = GetWindow(box.window, GW_OWNER);
        EnumChildWindows(box.window, readBoxChild, reinterpret_cast<LPARAM>(&box));
    }
    return box;
}

// Closes the box with Enter, as a user would, and waits until it is gone.
bool closeBox(const Box& box) {
    // A box that never came counts as not closed, and no stray Enter is sent to the program, where
    // it could press a button.
    if (box.window == nullptr) {
        return false;
    }
    // Enter goes to the foreground window, so the box has to be there first.
    SetForegroundWindow(box.window);
    press(VK_RETURN);
    // A destroyed box and a hidden one both count as closed.
    return waitFor([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); });
}

// ----- scenarios -----

struct Expected {
    const char* name;
    RECT bounds;  // left, top, right, bottom in client coordinates
    // Not owned: it points to a literal or into `dashes`, both of which last as long as the
    // program.
    const char* text;
};

// A RECT is two POINTs in memory, so both corners are converted in one call. A null source window
// stands for screen coordinates, which is what GetWindowRect gives.
RECT clientBoundsOf(HWND component, HWND window) {
    RECT bounds{};
    GetWindowRect(component, &bounds);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + ","s + std::to_string(r.top) + " "s +
           std::to_string(r.right - r.left) + "x"s + std::to_string(r.bottom - r.top);
}

// Turns a position and size into the edges a RECT holds: at(304, 8, 121, 21) is 304, 8, 425, 29.
RECT at(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// Must stay above `layout`, which keeps a pointer into this string: objects of one source file are
// initialised in the order they are written.
const std::string dashes(138, '-');

// Positions and starting texts at the design density, with a text height of 13 pixels;
// checkDensity() scales the same table. checkScrollBars() takes Edit1 by its index 1, so new
// entries belong after it.
const std::vector<Expected> layout = {
    {"Label1", at(272, 16, 23, 13), "sNS:"},       {"Edit1", at(304, 8, 121, 21), "22.53458"},
    {"Label2", at(272, 40, 26, 13), "sEW:"},       {"Edit2", at(304, 32, 121, 21), "113.920587"},
    {"Label12", at(272, 64, 24, 13), "eNS:"},      {"Edit11", at(304, 56, 121, 21), "22.5246"},
    {"Label13", at(272, 88, 27, 13), "eEW:"},      {"Edit12", at(304, 80, 121, 21), "113.92195167"},
    {"Label3", at(272, 128, 45, 13), "Distance:"}, {"Edit3", at(320, 120, 105, 21), "?"},
    {"Label4", at(272, 152, 30, 13), "Angle:"},    {"Edit4", at(320, 144, 105, 21), "?"},
    {"Button1", at(344, 200, 75, 25), "Gps"},      {"Label5", at(8, 32, 9, 13), "a:"},
    {"Edit5", at(48, 24, 65, 21), "200"},          {"Label6", at(8, 56, 9, 13), "b:"},
    {"Edit6", at(48, 48, 65, 21), "180"},          {"Label7", at(8, 88, 37, 13), "Angle A"},
    {"Edit7", at(48, 80, 65, 21), "10"},           {"Label8", at(8, 128, 9, 13), "c:"},
    {"Edit8", at(48, 120, 105, 21), "?"},          {"Label9", at(8, 152, 37, 13), "Angle B"},
    {"Edit9", at(48, 144, 105, 21), "?"},          {"Label10", at(8, 176, 37, 13), "Angle C"},
    {"Edit10", at(48, 168, 105, 21), "?"},         {"Image1", at(120, 24, 137, 81), ""},
    {"Button2", at(40, 200, 75, 25), "Angle"},     {"Label11", at(8, 104, 414, 13), dashes.c_str()},
};

// One full round: it starts and ends with Button1, so its 15 names stand for 14 stops and also
// check that Tab wraps from the last component to the first.
const char* const tabOrder[] = {"Button1", "Button2", "Edit1",  "Edit2",  "Edit3",
                                "Edit4",   "Edit5",   "Edit6",  "Edit7",  "Edit8",
                                "Edit9",   "Edit10",  "Edit11", "Edit12", "Button1"};

// The button type takes up only the low bits of the style. Without the mask, bits such as visible
// and tab stop would make the comparison fail.
bool isDefaultButton(HWND button) {
    return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// Compares the window with the tables in this file, including the "?" in the result fields, so it
// has to run before any command has been pressed.
void checkWindowAndLayout(const Program& program) {
    RECT outer{};
    GetWindowRect(program.window, &outer);
    check(outer.left == 508 && outer.top == 219 && outer.right - outer.left == 447 &&
              outer.bottom - outer.top == 259,
          "outer size 447 x 259 at 508,219 (seen "s + describe(outer) + ")");
    check(textOf(program.window) == "Varnosk V1.0",
          "caption \"Varnosk V1.0\" (seen "s + quoted(textOf(program.window)) + ")");
    const LONG style = GetWindowLongW(program.window, GWL_STYLE);
    // WS_OVERLAPPEDWINDOW is several bits together; a test for "not zero" would pass with just one
    // of them.
    check((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW,
          "a sizeable frame with system menu, minimise and maximise buttons");
    int components = 0;
    // Walks the direct children, so a component missing from `layout` is noticed through the count
    // even though the loop below would not look for it.
    for (HWND child = GetWindow(program.window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ++components;
    }
    check(components == 28, "28 components (seen "s + std::to_string(components) + ")");
    for (const Expected& expected : layout) {
        HWND component = program.component(expected.name);
        const RECT bounds = clientBoundsOf(component, program.window);
        // Only the first 24 characters of a text go into the message, which keeps the 138 dashes
        // of Label11 from filling the line; the comparison itself uses the whole text.
        check(component != nullptr && EqualRect(&bounds, &expected.bounds) &&
                  textOf(component) == expected.text,
              std::string(expected.name) + " at "s + describe(expected.bounds) + " showing "s +
                  quoted(expected.text).substr(0, 24) + " (seen "s + describe(bounds) + " "s +
                  quoted(textOf(component)).substr(0, 24) + ")");
    }
    for (const auto& c : form1Components) {
        if (c.kind != varnosk::win::ComponentKind::edit) {
            continue;
        }
        HWND field = program.component(c.name);
        const LONG fieldStyle = GetWindowLongW(field, GWL_STYLE);
        const LONG extended = GetWindowLongW(field, GWL_EXSTYLE);
        const LRESULT limit = SendMessageW(field, EM_GETLIMITTEXT, 0, 0);
        check(classOf(field) == "Edit" && (extended & WS_EX_CLIENTEDGE) &&
                  !(fieldStyle & ES_NOHIDESEL) && !(fieldStyle & ES_READONLY) &&
                  (fieldStyle & WS_TABSTOP) && limit == 0x7FFFFFFE,
              std::string(c.name) +
                  ": a system edit field, sunken border, editable, selection hidden without "
                  "focus, no length limit (limit "s +
                  std::to_string(limit) + ")");
    }
}

// The pixels of `bounds` on the screen, top row first, as the screen shows them.
std::vector<COLORREF> screenPixels(const RECT& bounds) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so pixel (x, y) is at y * width + x. At 32 bits
    // per pixel the rows have no padding, which lets the copy below run straight through.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
    // GDI may hold drawing calls back in a batch. The bits are read directly from memory below, so
    // the BitBlt must be finished first.
    GdiFlush();
    std::vector<COLORREF> pixels;
    const auto* row = static_cast<const DWORD*>(bits);
    for (int k = 0; k < width * height; ++k) {
        // 0x00RRGGBB in the bitmap, 0x00BBGGRR in a COLORREF.
        pixels.push_back(RGB((row[k] >> 16) & 0xFF, (row[k] >> 8) & 0xFF, row[k] & 0xFF));
    }
    // The bitmap has to leave the device context before it can be deleted, and its bits go with
    // it; by now `pixels` holds a copy. The screen's context is released, not deleted, because it
    // came from GetDC.
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The separator as the screen shows it, drawn as the Linux window draws it whatever the font:
// 138 dashes in the text colour, each 2 pixels wide and 3 pixels from the next, the window's
// colour between them and above and below. Each row that is not all background, as # for the
// text colour, . for the window's and ? for anything else.
void checkSeparator(const Program& program) {
    RECT bounds{};
    GetWindowRect(program.component("Label11"), &bounds);
    const int width = bounds.right - bounds.left;
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // 138 times 3 is 414 characters, the width of Label11 in `layout`. A row is compared as a
    // whole, so a separator of another width cannot match.
    const std::string dashed = [] {
        std::string row;
        for (int k = 0; k < 138; ++k) {
            row += "##.";
        }
        return row;
    }();
    std::vector<std::string> rows;
    // Painting can lag behind the window's appearance, so the picture is taken anew until it is
    // right or the time is up. The rows are cleared on each try, so the report shows the last
    // picture only.
    const bool drawn = waitFor([&] {
        const std::vector<COLORREF> pixels = screenPixels(bounds);
        rows.clear();
        for (std::size_t start = 0; start < pixels.size(); start += width) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                const COLORREF pixel = pixels[start + x];
                row += pixel == ink ? '#' : pixel == face ? '.' : '?';
            }
            // Rows that are all background are dropped here, which allows space above and below
            // the dashes without fixing how much.
            if (row != std::string(width, '.')) {
                rows.push_back(row);
            }
        }
        // all_of is true for an empty list, so without the first test a separator that was not
        // drawn at all would pass.
        return !rows.empty() && std::all_of(rows.begin(), rows.end(),
                                            [&](const std::string& row) { return row == dashed; });
    });
    std::string seen;
    for (const std::string& row : rows) {
        seen += "\n     "s + row;
    }
    check(drawn, "the separator: "s + std::to_string(rows.size()) +
                     " row(s) of 138 dashes 3 pixels apart, nothing else"s + (drawn ? "" : seen));
}

// One long sequence in which each step starts from the focus the step before left. It begins and
// ends with the focus on Button1, and it leaves the distance in Edit3; checkErrorBoxes() builds on
// both.
void checkKeyboard(const Program& program) {
    check(program.focusName() == "Button1",
          "\"Gps\" has the focus at start (seen "s + program.focusName() + ")");
    check(isDefaultButton(program.component("Button1")) &&
              !isDefaultButton(program.component("Button2")),
          "\"Gps\" carries the default-button frame");

    press(VK_RETURN);
    // The key is handled in the other process, so the "?" of the start is used as the sign that
    // the result has not been written yet.
    waitFor([&] { return program.text("Edit4") != "?"; });
    check(program.text("Edit3") == "1119.7950070891" && program.text("Edit4") == "172.801392194187",
          "Enter at start gives 1119.7950070891 and 172.801392194187 (seen "s +
              quoted(program.text("Edit3")) + ", "s + quoted(program.text("Edit4")) + ")");

    std::string visited = program.focusName();
    // The starting focus and 14 Tabs give 15 names, as many as `tabOrder` has.
    for (int k = 1; k < 15; ++k) {
        press(VK_TAB);
        visited += " "s + program.focusName();
        if (program.focusName() == "Edit1" && k == 2) {
            // Without pointers EM_GETSEL packs the start into the low word and the end into the
            // high word. With "22.53458" fully selected that is 0 and 8.
            const DWORD selection =
                static_cast<DWORD>(SendMessageW(program.focus(), EM_GETSEL, 0, 0));
            check(LOWORD(selection) == 0 && HIWORD(selection) == program.text("Edit1").size(),
                  "Tab into a field selects its whole text");
            check(!isDefaultButton(program.component("Button1")) &&
                      !isDefaultButton(program.component("Button2")),
                  "with a field focused no button carries the default frame");
        }
        if (program.focusName() == "Button2") {
            check(isDefaultButton(program.component("Button2")) &&
                      !isDefaultButton(program.component("Button1")),
                  "the default-button frame follows the focus to \"Angle\"");
        }
    }
    std::string expected;
    for (const char* name : tabOrder) {
        if (!expected.empty()) {
            expected += ' ';
        }
        expected += name;
    }
    check(visited == expected, "Tab order "s + expected + " (seen "s + visited + ")");
    // The round ended on Button1, so going back wraps to Edit12, the last stop.
    press(VK_TAB, {VK_SHIFT});
    check(program.focusName() == "Edit12",
          "Shift+Tab goes back (seen "s + program.focusName() + ")");
    press(VK_TAB, {VK_CONTROL});
    check(program.focusName() == "Edit12",
          "Ctrl+Tab does nothing (seen "s + program.focusName() + ")");
    // From Edit12 this wraps to Button1 again, where the arrow keys are tried next.
    press(VK_TAB);

    press(VK_RIGHT);
    check(program.focusName() == "Button2",
          "Right on \"Gps\" goes to \"Angle\" (seen "s + program.focusName() + ")");
    press(VK_DOWN);
    check(program.focusName() == "Edit1",
          "Down on \"Angle\" goes to Edit1 (seen "s + program.focusName() + ")");
    press(VK_LEFT);
    check(program.focusName() == "Edit1",
          "Left in a field moves its caret, not the focus (seen "s + program.focusName() + ")");
    // "x" is a marker: had Enter run the command, the distance would have replaced it.
    setText(program.component("Edit3"), "x");
    press(VK_RETURN);
    check(program.text("Edit3") == "x",
          "Enter in a field presses nothing (Edit3 "s + quoted(program.text("Edit3")) + ")");
    press(VK_ESCAPE);
    check(program.focusName() == "Edit1" && program.text("Edit3") == "x", "Esc does nothing");
    // From Edit1 back over Button2 to Button1.
    press(VK_TAB, {VK_SHIFT});
    press(VK_TAB, {VK_SHIFT});
    check(program.focusName() == "Button1",
          "Shift+Tab twice from Edit1 reaches \"Gps\" (seen "s + program.focusName() + ")");
    press(VK_SPACE);
    // The marker "x" is still in Edit3, so its disappearance shows that Space has run the command.
    waitFor([&] { return program.text("Edit3") != "x"; });
    check(program.text("Edit3") == "1119.7950070891", "Space presses the focused button");
}

// Works through messages alone and does not move the focus. Both fields get their earlier texts
// back, because checkErrorBoxes() expects them.
void checkFieldEditing(const Program& program) {
    HWND field = program.component("Edit5");
    SendMessageW(field, EM_SETSEL, 0, -1);
    // TRUE asks the field to keep the replacement undoable; with FALSE there would be nothing for
    // EM_UNDO to take back.
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"7"));
    const bool canUndo = SendMessageW(field, EM_CANUNDO, 0, 0) != 0;
    SendMessageW(field, EM_UNDO, 0, 0);
    check(canUndo && program.text("Edit5") == "200",
          "a field undoes its last change (seen "s + quoted(program.text("Edit5")) + ")");
    const std::string longText(40000, '1');
    setText(program.component("Edit3"), longText.c_str());
    check(program.text("Edit3").size() == longText.size(), "a field holds 40,000 characters");
    // Puts back the distance that checkErrorBoxes() later expects a failed command to leave alone.
    setText(program.component("Edit3"), "1119.7950070891");
}

// Needs the state the earlier checks leave: the focus on Button1, the distance in Edit3, and "?"
// in the three result fields of the triangle, whose command has not succeeded yet.
void checkErrorBoxes(const Program& program) {
    // "abc" typed into the start latitude, then "Gps".
    press(VK_TAB);
    press(VK_TAB);
    check(program.focusName() == "Edit1", "Tab Tab from \"Gps\" reaches Edit1");
    // Tab has selected the field's whole text, so the first letter replaces it and no deleting is
    // needed.
    type("abc");
    check(program.text("Edit1") == "abc",
          "typing replaces the selected text (seen "s + quoted(program.text("Edit1")) + ")");
    press(VK_TAB, {VK_SHIFT});
    press(VK_TAB, {VK_SHIFT});
    // Another marker: together with the distance in Edit3 it shows whether the failed command
    // wrote either result.
    setText(program.component("Edit4"), "kept");
    press(VK_RETURN);
    Box box = waitForBox(program, "varnosk");
    check(box.window != nullptr, "an error box captioned \"varnosk\" opens");
    check(
        box.text == "'abc' is not a valid floating point value.",
        "it says \"'abc' is not a valid floating point value.\" (seen "s + quoted(box.text) + ")");
    check(box.buttons == 1, "with one button (seen "s + std::to_string(box.buttons) + ")");
    check(box.owner == program.window && !IsWindowEnabled(program.window),
          "owned by the window, which takes no input meanwhile");
    check(closeBox(box), "Enter closes it");
    // The window is enabled again and gets its focus back a little after the box has gone, so both
    // are waited for before the check.
    waitFor([&] {
        return IsWindowEnabled(program.window) != FALSE && program.focusName() == "Button1";
    });
    check(IsWindowEnabled(program.window) && program.focusName() == "Button1",
          "the window works again, the focus back on \"Gps\" (seen "s + program.focusName() + ")");
    check(program.text("Edit3") == "1119.7950070891" && program.text("Edit4") == "kept",
          "a failed command changes no result field");
    setText(program.component("Edit1"), "22.53458");

    // 2.9, 3.3, 90: a domain error of the arcsine, then an invalid operation.
    setText(program.component("Edit5"), "2.9");
    setText(program.component("Edit6"), "3.3");
    setText(program.component("Edit7"), "90");
    press(VK_TAB);
    check(program.focusName() == "Button2", "Tab from \"Gps\" reaches \"Angle\"");
    press(VK_RETURN);
    // This one press leads to two boxes in turn. The first carries the file name as its caption,
    // and the second opens only after the first has been closed.
    box = waitForBox(program, "varnosk.exe");
    check(box.window != nullptr, "a domain-error box captioned \"varnosk.exe\" opens");
    check(box.text == "asin: DOMAIN error",
          "it says \"asin: DOMAIN error\" (seen "s + quoted(box.text) + ")");
    // With no owner, the box itself says nothing about the window; that the window is disabled has
    // to be asked separately.
    check(box.owner == nullptr && !IsWindowEnabled(program.window) && box.buttons == 1,
          "without an owner, one button, every window of the program disabled (task-modal)");
    check(GetForegroundWindow() == box.window, "brought to the foreground");
    check(closeBox(box), "Enter closes it");
    box = waitForBox(program, "varnosk");
    check(box.text == "Invalid floating point operation.",
          "then the error box says \"Invalid floating point operation.\" (seen "s +
              quoted(box.text) + ")");
    check(closeBox(box), "Enter closes it");
    waitFor([&] { return IsWindowEnabled(program.window) != FALSE; });
    check(program.text("Edit8") == "?" && program.text("Edit9") == "?" &&
              program.text("Edit10") == "?",
          "no result field of the triangle changed");
    check(program.focusName() == "Button2",
          "the focus is back on \"Angle\" (seen "s + program.focusName() + ")");
    // Valid numbers again, to show that the command still works after a failure. The result fields
    // still hold "?", so the wait below has something to wait for.
    setText(program.component("Edit5"), "200");
    setText(program.component("Edit6"), "180");
    setText(program.component("Edit7"), "10");
    press(VK_RETURN);
    waitFor([&] { return program.text("Edit8") != "?"; });
    check(program.text("Edit8") == "38.650249457423" &&
              program.text("Edit9") == "116.030345875717" &&
              program.text("Edit10") == "53.9696541242827",
          "the triangle of the starting texts afterwards (seen "s + quoted(program.text("Edit8")) +
              " "s + quoted(program.text("Edit9")) + " "s + quoted(program.text("Edit10")) + ")");
}

void checkScrollBars(const Program& program) {
    // The components reach to 425 across and 225 down, so an outer size of 300 x 200 cannot show
    // them in either direction.
    SetWindowPos(program.window, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(300);
    LONG style = GetWindowLongW(program.window, GWL_STYLE);
    const RECT edit1 = clientBoundsOf(program.component("Edit1"), program.window);
    // `layout[1]` is Edit1. It must lie where it was at the start, since a smaller window is to
    // add scroll bars and not rearrange anything.
    check((style & WS_HSCROLL) && (style & WS_VSCROLL) && EqualRect(&edit1, &layout[1].bounds),
          "a window smaller than the components gets both scroll bars; nothing moves");
    // 447 x 259 is the outer size the window opened with.
    SetWindowPos(program.window, nullptr, 0, 0, 447, 259, SWP_NOMOVE | SWP_NOZORDER);
    Sleep(300);
    style = GetWindowLongW(program.window, GWL_STYLE);
    check(!(style & WS_HSCROLL) && !(style & WS_VSCROLL), "back at its size, no scroll bars");
}

// Starts the program, runs `scenario` on its window, closes it; the exit code of the driver.
int run(const char* path, int showMode, const std::function<void(Program&)>& scenario) {
    Program program = start(path, showMode);
    // start() has already reported the failure, and has ended the process if there was one, so
    // there is nothing to close.
    if (program.window == nullptr) {
        return 1;
    }
    scenario(program);
    closeAndCheckExit(program);
    return failures == 0 ? 0 : 1;
}

// The order is part of the test: the layout is read before any command changes a text, and the
// error boxes rely on the focus and the texts that the keyboard and field checks leave behind.
void checkAll(Program& program) {
    checkWindowAndLayout(program);
    checkSeparator(program);
    checkKeyboard(program);
    checkFieldEditing(program);
    checkErrorBoxes(program);
    checkScrollBars(program);
}

// Modes other than 3 and 7 are expected to give a window that is neither maximised nor minimised.
void checkShowMode(int mode, Program& program) {
    if (mode == SW_SHOWMAXIMIZED) {
        check(IsZoomed(program.window) != FALSE, "show mode 3 opens the window maximised");
    } else if (mode == SW_SHOWMINNOACTIVE) {
        check(IsIconic(program.window) != FALSE, "show mode 7 opens the window minimised");
    } else {
        check(!IsZoomed(program.window) && !IsIconic(program.window),
              "show mode "s + std::to_string(mode) + " opens the window in its normal state");
    }
}

// The user's decimal symbol, set as the Region settings set it, for the programs started while
// this object lives; "." again afterwards.
class DecimalSymbol {
  public:
    // The program must be started after this, while the object lives, as run() does within the
    // same block of main().
    explicit DecimalSymbol(const char* symbol) { set(symbol); }
    // The registry value would outlast the driver, so it is put back here. This happens after
    // run() has returned, when the program is no longer running.
    ~DecimalSymbol() { set("."); }
    // A copy would set the symbol back to "." when it was destroyed, possibly while the program
    // under test still needed the other one.
    DecimalSymbol(const DecimalSymbol&) = delete;
    DecimalSymbol& operator=(const DecimalSymbol&) = delete;

  private:
    static void set(const char* symbol) {
        HKEY key = nullptr;
        // The value is written only if the key could be opened. The size of a REG_SZ includes its
        // terminating null, so "," is stored as 2 bytes.
        const bool set =
            RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS &&
            RegSetValueExA(key, "sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(symbol),
                           static_cast<DWORD>(std::strlen(symbol) + 1)) == ERROR_SUCCESS;
        if (key != nullptr) {
            RegCloseKey(key);
        }
        check(set, "the user's decimal symbol is now "s + quoted(symbol));
    }
};

// The screen density that programs started while this object lives see; 96 again afterwards.
class ScreenDensity {
  public:
    // As with the decimal symbol, the value has to be in the registry before the program starts,
    // and the destructor puts 96 back once run() has returned.
    explicit ScreenDensity(DWORD density) { set(density); }
    ~ScreenDensity() { set(96); }
    ScreenDensity(const ScreenDensity&) = delete;
    ScreenDensity& operator=(const ScreenDensity&) = delete;

  private:
    static void set(DWORD density) {
        HKEY key = nullptr;
        // A REG_DWORD is stored as the four bytes of the number itself, so no text conversion
        // takes place.
        const bool set =
            RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                            KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS &&
            RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&density),
                           sizeof density) == ERROR_SUCCESS;
        if (key != nullptr) {
            RegCloseKey(key);
        }
        check(set, "the screen density is now "s + std::to_string(density) + " pixels per inch");
    }
};

// At 120 pixels per inch the font grows with the density, and when the height of its text
// differs from 13 every component moves and grows by that ratio (edges rounded), fields as high
// as their text plus 8, labels sized to their text; the outer size stays, scroll bars show what
// no longer fits. The text height is read off a field, the rest must agree with it.
void checkDensity(Program& program) {
    RECT outer{};
    GetWindowRect(program.window, &outer);
    check(outer.right - outer.left == 447 && outer.bottom - outer.top == 259,
          "the outer size stays 447 x 259 (seen "s + describe(outer) + ")");
    const RECT field = clientBoundsOf(program.component("Edit1"), program.window);
    // A field is as high as its text plus 8. At the design density that is 21 - 8 = 13.
    const int text = field.bottom - field.top - 8;
    check(text > 13, "the text is higher than 13 pixels ("s + std::to_string(text) + ")");
    // Edges are scaled, not widths, and the two can differ by a pixel. With a text height of 16,
    // Button1 goes from 344..419 to 423..516 and is 93 wide, while its width of 75 alone would
    // scale to 92.
    const auto scaled = [text](int value) { return MulDiv(value, text, 13); };
    for (const Expected& expected : layout) {
        const std::string name = expected.name;
        const RECT bounds = clientBoundsOf(program.component(expected.name), program.window);
        RECT wanted{scaled(expected.bounds.left), scaled(expected.bounds.top),
                    scaled(expected.bounds.right), scaled(expected.bounds.bottom)};
        if (name.rfind("Edit", 0) == 0) {
            // The height follows from the text, not from the scaled bottom edge. With a text
            // height of 16, Edit1 has its top at 10 and its bottom at 34, where scaling 29 would
            // give 36.
            wanted.bottom = wanted.top + text + 8;
        } else if (name == "Label11") {
            // the dashed line: its scaled width, whatever the width of its text
            wanted.bottom = wanted.top + text;
        } else if (name.rfind("Label", 0) == 0) {
            // sized to its text: only the corner and the height follow from the ratio
            wanted.right = wanted.left + (bounds.right - bounds.left);
            wanted.bottom = wanted.top + text;
        }
        check(EqualRect(&bounds, &wanted),
              name + " at "s + describe(wanted) + " (seen "s + describe(bounds) + ")");
    }
    const RECT separator = clientBoundsOf(program.component("Label11"), program.window);
    RECT client{};
    GetClientRect(program.window, &client);
    const LONG style = GetWindowLongW(program.window, GWL_STYLE);
    // 414 is the separator's width at the design density.
    check(separator.right - separator.left > 414 && (style & WS_VSCROLL) != 0,
          "the separator grew with the density, and a vertical scroll bar shows the rest");
}

// With a decimal comma: the starting text "22.53458" is no number there, and numbers typed with
// a comma are read and shown with it.
void checkComma(Program& program) {
    // The focus is on "Gps" at the start, so Enter runs that command with the texts the window
    // opened with.
    press(VK_RETURN);
    Box box = waitForBox(program, "varnosk");
    check(box.text == "'22.53458' is not a valid floating point value.",
          "with a decimal comma the starting text 22.53458 is no number (seen "s +
              quoted(box.text) + ")");
    closeBox(box);
    // A disabled window would not take the Enter that is sent below.
    waitFor([&] { return IsWindowEnabled(program.window) != FALSE; });
    setText(program.component("Edit1"), "22,53458");
    setText(program.component("Edit2"), "113,920587");
    setText(program.component("Edit11"), "22,5246");
    setText(program.component("Edit12"), "113,92195167");
    press(VK_RETURN);
    // The failed press left "?" in Edit4, so any other text means that the second press has
    // worked.
    waitFor([&] { return program.text("Edit4") != "?"; });
    check(program.text("Edit3") == "1119,7950070891" && program.text("Edit4") == "172,801392194187",
          "the results with a comma (seen "s + quoted(program.text("Edit3")) + ", "s +
              quoted(program.text("Edit4")) + ")");
}

// The shortest run through the program: it opens, calculates once and is closed by run().
void smoke(Program& program) {
    check(textOf(program.window) == "Varnosk V1.0", "caption \"Varnosk V1.0\"");
    press(VK_RETURN);
    waitFor([&] { return program.text("Edit4") != "?"; });
    check(program.text("Edit3") == "1119.7950070891", "Enter gives the distance");
}

// The window with its frame, as the screen shows it, into a 24-bit BMP file.
bool writeScreenshot(HWND window, const char* path) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const std::vector<COLORREF> pixels = screenPixels(bounds);
    // Rows bottom first, blue, green, red, each row padded to a multiple of 4 bytes.
    const DWORD rowSize = (static_cast<DWORD>(width) * 3 + 3) / 4 * 4;
    // Zeroed, so the padding bytes are 0. A window 447 pixels wide needs 1341 bytes a row, which
    // is padded to 1344.
    std::vector<BYTE> rows(rowSize * static_cast<DWORD>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Turns the picture upside down: row 0 of the file is the lowest row on the screen,
            // matching the positive height in the header.
            const COLORREF pixel = pixels[static_cast<std::size_t>((height - 1 - y) * width + x)];
            BYTE* out = &rows[y * rowSize + 3 * static_cast<DWORD>(x)];
            out[0] = GetBValue(pixel);
            out[1] = GetGValue(pixel);
            out[2] = GetRValue(pixel);
        }
    }
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    // The pixels follow directly after the two headers, 14 + 40 = 54 bytes into the file. For 447
    // x 259 the file size is 54 + 1344 * 259 = 348150.
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(rows.size());
    bool written = false;
    if (std::FILE* out = std::fopen(path, "wb")) {
        written = std::fwrite(&header, sizeof header, 1, out) == 1 &&
                  std::fwrite(&info, sizeof info, 1, out) == 1 &&
                  std::fwrite(rows.data(), 1, rows.size(), out) == rows.size();
        // fclose stands first so that the file is closed even after a failed write. Its own result
        // counts too, because buffered data may only reach the disk here.
        written = std::fclose(out) == 0 && written;
    }
    return written;
}

void screenshot(Program& program, const char* output) {
    // Enter on "Gps", Tab to "Angle", Enter again: both groups of results are filled before the
    // picture is taken.
    press(VK_RETURN);
    press(VK_TAB);
    press(VK_RETURN);
    waitFor([&] { return program.text("Edit8") != "?"; });
    // The text of a field can change before it is repainted, and the picture is taken from the
    // screen.
    Sleep(500);
    check(writeScreenshot(program.window, output), std::string("the window into ") + output);
}

}  // namespace

// Each command needs its exact number of arguments; anything else falls through to the usage text
// and exit code 2, which keeps a wrong call apart from a failed check with 1.
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "hold" && argc == 2) {
        GetDesktopWindow();  // attaches this process to the desktop, which stays while it lives
        // Does not return: the process has to be ended from outside.
        for (;;) {
            Sleep(INFINITE);
        }
    }
    if (command == "check" && argc == 3) {
        return run(argv[2], -1, checkAll);
    }
    if (command == "show-mode" && argc == 4) {
        const int mode = std::atoi(argv[2]);
        return run(argv[3], mode, [mode](Program& program) { checkShowMode(mode, program); });
    }
    if (command == "comma" && argc == 3) {
        // Lives until the end of this block, so the program starts, runs and ends with the comma
        // in force.
        const DecimalSymbol comma(",");
        return run(argv[2], -1, checkComma);
    }
    if (command == "density" && argc == 3) {
        const ScreenDensity density(120);
        return run(argv[2], -1, checkDensity);
    }
    if (command == "smoke" && argc == 3) {
        return run(argv[2], -1, smoke);
    }
    if (command == "screenshot" && argc == 4) {
        const char* output = argv[3];
        // The pointer goes into argv, which stays valid for the whole run, so capturing it by
        // value is enough.
        return run(argv[2], -1, [output](Program& program) { screenshot(program, output); });
    }
    std::fprintf(stderr,
                 "usage: %s check|comma|density|smoke VARNOSK_EXE\n"
                 "       %s show-mode N VARNOSK_EXE\n"
                 "       %s screenshot VARNOSK_EXE OUTPUT.bmp\n",
                 argv[0], argv[0], argv[0]);
    return 2;
}
