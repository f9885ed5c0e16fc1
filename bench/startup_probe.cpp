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
    Application application(qtArgc, qtArgv, std::make_unique<QtMessageBoxes>());
    application.run([](ExceptionReporter& owner) {
        std::unique_ptr<TForm1> form = Application::makeForm1(owner);
        varnosk::bench::quitAfterFirstFrame(*form);
        return form;
    });
    return 0;
}
