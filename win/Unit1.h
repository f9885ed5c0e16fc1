#pragma once
// The main window on Windows: the GPS tool on the right, the triangle tool on the left, made of
// the system's own controls.
//
// The components, their places, texts and tab order come from the form description that the Qt
// window reads too (resources/Unit1.ui), turned into form_layout.h at build time; the members
// Button1, Edit1, Label1... are filled by name from it.
//
// As in the Qt window, the texts of the edit fields are the whole data model. A command reads
// its input fields in a fixed order, each converted by the number-entry rule and stored as a
// double; computes everything; and only then writes its result fields in a fixed order by the
// number-display rule, so a failure anywhere before the first write changes no result field.
// The commands catch nothing: the window procedure runs every message through the event guard,
// which hands a failure to the exception report of the window's owner.
//
// The keyboard: Tab and Shift+Tab move through the tab order, a field reached so has its whole
// text selected; the arrow keys move between the components while a button has the focus; Enter
// and Space press the focused button, and Enter in a field presses nothing. The focused button
// carries the default-button frame.

#include <windows.h>

#include "dashed_line.h"
#include "exception_reporter.h"
#include "form_layout.h"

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

    double readField(HWND field) const;
    void writeField(HWND field, double value) const;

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
