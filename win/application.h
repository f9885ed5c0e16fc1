#pragma once
// The application object: start-up, the event loop, and where failures are shown.
//
// It owns the main window Form1. A command's failure reaches it through the event guard
// (reportException) and is shown in the error box, captioned with the application title; the
// window then goes on working. Domain errors of the mathematical functions reach it through the
// core's hook and are shown in a box of their own, captioned with the program file's name, while
// the command goes on.

#include <windows.h>

#include <memory>
#include <string>

#include "Unit1.h"
#include "tools/front_end.h"

namespace varnosk::win {

class Application final : public ExceptionReporter {
  public:
    explicit Application(HINSTANCE instance);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the main window and shows it in the show mode the process was started with, then
    // runs the event loop until the window is closed. A failure while the window is being
    // created is shown in the error box, and the function returns at once.
    void run();

    void reportException(const Exception& failure) override;

    // Derived from the program file's path once, at construction.
    const std::string& title() const { return title_; }
    const std::string& programFileName() const { return programFileName_; }

    TForm1* Form1() const { return form1_.get(); }

  private:
    bool createMainWindow();

    HINSTANCE instance_;
    std::string title_;
    std::string programFileName_;
    ScopedDomainErrorHook domainErrors_;
    std::unique_ptr<TForm1> form1_;
};

// The show request the process was started with: the start-up information's when it carries
// one, else SW_SHOWDEFAULT (10).
int startupShowMode();

}  // namespace varnosk::win
