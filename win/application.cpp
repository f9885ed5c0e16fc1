/*
 * Builds the main window and then pumps its messages, both under the event guard, so a failure
 * ends in reportException rather than leaving the loop. If construction fails, run() returns
 * before any message is fetched.
 */
#include "application.h"

#include "message_boxes.h"
#include "program_names.h"

namespace varnosk::win {

Application::Application(HINSTANCE instance)
    : instance_(instance),
      title_(applicationTitleOf(programFilePath())),
      programFileName_(programFileNameOf(programFilePath())),
      domainErrors_(
          [this](const std::string& text) { showDomainErrorBox(programFileName_, text); }) {}

Application::~Application() = default;

bool Application::createMainWindow() {
    bool created = false;
    runGuarded(*this, [&] {
        form1_ = std::make_unique<TForm1>(instance_, *this);
        // Reached only if the constructor did not throw; the guard keeps the exception, so this
        // flag is how run() learns the outcome.
        created = true;
    });
    return created;
}

void Application::run() {
    if (!createMainWindow()) {
        return;
    }
    form1_->show(startupShowMode());
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        runGuarded(*this, [&] {
            if (!form1_->handleDialogKey(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        });
    }
}

void Application::reportException(const Exception& failure) {
    // No button may stay pressed behind the box.
    if (HWND captured = GetCapture()) {
        SendMessageW(captured, WM_CANCELMODE, 0, 0);
    }
    // During construction form1_ is still null, so a start-up failure gets a box without an owner.
    showErrorBox(form1_ ? form1_->handle() : nullptr, title_, windowErrorBoxText(failure));
}

int startupShowMode() {
    STARTUPINFOW information{};
    information.cb = sizeof information;
    GetStartupInfoW(&information);
    // Without the flag, wShowWindow carries no request and must be ignored.
    return (information.dwFlags & STARTF_USESHOWWINDOW) != 0 ? information.wShowWindow
                                                             : SW_SHOWDEFAULT;
}

}  // namespace varnosk::win
