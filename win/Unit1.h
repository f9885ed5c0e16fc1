#pragma once
// The main window on Windows: the GPS tool on the right, the triangle tool on the left, made of
// the system's own controls.
//
// The components, their places, texts and tab order come from the form description that the Qt
// window reads too (resources/Unit1.ui), turned into form_layout.h at build time; the members
// Button1, Edit1, Label1... are filled by name from it.
//
// As in the Qt window, the texts of the edit fields are the whole data model. A command hands the
// texts of its input fields to the command step (tools/tool_command.h), which reads them in a
// fixed order, computes everything and only then gives back the result texts; the window writes
// them into the result fields in a fixed order, so a failure changes no result field.
// The commands catch nothing: the window procedure runs every message through the event guard,
// which hands a failure to the exception report of the window's owner.
//
// The keyboard: Tab and Shift+Tab move through the tab order, a field reached so has its whole
// text selected; the arrow keys move between the components while a button has the focus; Enter
// and Space press the focused button, and Enter in a field presses nothing. The focused button
// carries the default-button frame.

#include <windows.h>

#include <string_view>

#include "dashed_line.h"
#include "exception_reporter.h"
#include "form_layout.h"

namespace varnosk {
struct ToolCommand;
}

class TForm1 : public varnosk::win::TForm1Components {
  public:
    // Builds the window hidden, with every field at its starting text, at its stored place and
    // outer size. `owner` receives the failures of the two commands.
    TForm1(HINSTANCE instance, varnosk::win::ExceptionReporter& owner);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND handle() const { return window_; }

    // The GPS command ("Gps"): Edit1, Edit2, Edit11, Edit12 in; Edit3, Edit4 out.
    void Button1Click();
    // The triangle command ("Angle"): Edit5, Edit6, Edit7 in; Edit8, Edit9, Edit10 out.
    void Button2Click();

    // Longitude first, like the computations they forward to.
    double CalcDistance(double lon1, double lat1, double lon2, double lat2) const;
    double CalcBearing(double lon1, double lat1, double lon2, double lat2) const;

    // The separator that field texts are read and written with: the thread locale's.
    char decimalSeparator() const { return decimalSeparator_; }

    // Shows the window; `showMode` as ShowWindow takes it.
    void show(int showMode);

    // The keys that the window handles itself before the focused control sees them (Tab, the
    // arrows on a button, Enter). True when `message` was such a key and has been handled.
    bool handleDialogKey(const MSG& message);

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void handleCommand(HWND control, WORD notification);
    void drawItem(const DRAWITEMSTRUCT& item) const;
    void drawImage(const DRAWITEMSTRUCT& item) const;

    void createComponents();
    void rescaleForDensity(int density);
    void readDecimalSeparator();

    // Runs `command` on the fields that it names.
    void press(const varnosk::ToolCommand& command);
    // The edit field of that name in the form; an Exception when there is none.
    HWND field(std::string_view name) const;
    void writeField(HWND field, std::string_view text) const;

    // Focus: the component after (or before) `from` in tab order that can take the focus.
    HWND nextInTabOrder(HWND from, bool backwards) const;
    void focusByKeyboard(HWND component);
    void restoreFocus();
    bool isButton(HWND component) const;

    // Scroll bars whenever the client area is smaller than the extent of the components.
    void updateScrollBars();
    void scrollTo(int x, int y);
    void handleScroll(int bar, WORD request);

    varnosk::win::ExceptionReporter& owner_;
    HINSTANCE instance_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    varnosk::win::HyphenRows hyphenRows_{};  // where the font inks its hyphen
    HBITMAP picture_ = nullptr;
    HWND focused_ = nullptr;  // the component that has, or last had, the focus
    SIZE extent_{};           // the largest right and bottom edge of the components
    POINT scrolled_{};        // how far the scroll bars have moved the components
    UINT taskbarCreated_ = 0;
    bool shown_ = false;
    char decimalSeparator_ = '.';
};
