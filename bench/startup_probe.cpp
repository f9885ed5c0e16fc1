// Varnosk's own start-up, timed to its first frame: the application object, TForm1 from its form
// description and resources, shown and run exactly as the program does. The only addition is
// the watcher that reports the first frame and quits.

#include <memory>

#include "application.h"
#include "first_frame.h"
#include "message_boxes.h"

int main(int argc, char** argv) {
    char* qtArgv[] = {argv[0], nullptr};
    int qtArgc = 1;
    static_cast<void>(argc);
    using varnosk::app::Application;
    Application application(qtArgc, qtArgv, std::make_unique<varnosk::app::QtMessageBoxes>());
    application.run([](varnosk::ExceptionReporter& owner) {
        std::unique_ptr<varnosk::ui::TForm1> form = Application::makeForm1(owner);
        varnosk::bench::quitAfterFirstFrame(*form);
        return form;
    });
    return 0;
}
