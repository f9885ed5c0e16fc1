#pragma once
// The main window on Windows: the GPS tool on the right, the triangle tool on the left, made of
// the system's own controls.
//
// The components, their places, texts and tab order come from the form description that the Qt
// window reads too (resources/Unit1.ui), turned into form_layout.h at build time; the members
// Button1, Edit1, Label1... are filled by name from it.
//
// As in the Qt window, the texts of the edit fields are the whole data model, and a command is
// the same press on them (tools/window_press.h): the texts of its input fields go to the command
// step, which reads them in a fixed order, computes everything and only then gives back the
// result texts, which are written into the result fields in a fixed order, so a failure changes
// no result field. The commands catch nothing: the window procedure runs every message through
// the event guard, which hands a failure to the exception report of the window's owner.
//
// The keyboard focus moves as in a dialog (form_focus.h); Space presses the focused button, as
// the system's button does. When the components outgrow the window, scroll bars appear
// (scroll_bars.h).

#include <windows.h>

#include <string_view>

#include "dashed_line.h"
#include "form/window_press.h"
#include "form_focus.h"
#include "form_layout.h"
#include "scroll_bars.h"
#include "tools/front_end.h"

namespace varnosk::win {

class TForm1 : public TForm1Components {
  public:
    // Builds the window hidden, with every field at its starting text, at its stored place and
    // outer size. `owner` receives the failures of the two commands.
    TForm1(HINSTANCE instance, ExceptionReporter& owner);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND handle() const { return window_; }

    // The GPS command ("Gps"): Edit1, Edit2, Edit11, Edit12 in; Edit3, Edit4 out.
    void Button1Click();
    // The triangle command ("Angle"): Edit5, Edit6, Edit7 in; Edit8, Edit9, Edit10 out.
    void Button2Click();

    // The separator that field texts are read and written with: the thread locale's.
    char decimalSeparator() const { return decimalSeparator_; }

    // Shows the window; `showMode` as ShowWindow takes it.
    void show(int showMode);

    // The keys that the window handles itself before the focused control sees them (Tab, the
    // arrows on a button, Enter). True when `message` was such a key and has been handled.
    bool handleDialogKey(const MSG& message) { return focus_.handleDialogKey(window_, message); }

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

    // Runs the tool bound to the button of that name on the fields bound to it.
    void press(std::string_view button);
    // The edit field of that name in the form; an Exception when there is none.
    HWND field(std::string_view name) const;
    void writeField(HWND field, std::string_view text) const;

    ExceptionReporter& owner_;
    HINSTANCE instance_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    HyphenRows hyphenRows_{};  // where the font inks its hyphen
    HBITMAP picture_ = nullptr;
    FormFocus focus_;
    ScrollBars scrollBars_;
    UINT taskbarCreated_ = 0;
    bool shown_ = false;
    char decimalSeparator_ = '.';
};

}  // namespace varnosk::win
