#pragma once
// The application object: start-up, the event loop, and where failures are shown.
//
// It owns the main window Form1 and the message boxes. A command's failure reaches it through
// the event guard (reportException) and is shown in the error box, captioned with the
// application title; the window then goes on working. Domain errors of the mathematical
// functions reach it through the core's hook and are shown in a box of their own while the
// command goes on. notify() is the last net: nothing thrown while Qt delivers an event leaves it.

#include <QApplication>
#include <functional>
#include <memory>

#include "Unit1.h"
#include "message_boxes.h"
#include "tools/front_end.h"

namespace varnosk::app {

class Application final : public QApplication, public ExceptionReporter {
    Q_OBJECT

  public:
    using FormFactory = std::function<std::unique_ptr<ui::TForm1>(ExceptionReporter& owner)>;

    // Qt is handed `argc` and `argv` as they are: pass only the program name, since the program
    // takes no options and Qt must not read any either. Both must outlive the object.
    Application(int& argc, char** argv, std::unique_ptr<MessageBoxes> boxes);
    ~Application() override;

    // Creates the main window; a failure is shown in the error box and gives false.
    bool createMainWindow(const FormFactory& factory = makeForm1);
    // Creates and shows the main window and runs the event loop until it is closed.
    void run(const FormFactory& factory = makeForm1);

    void reportException(const Exception& failure) override;
    bool notify(QObject* receiver, QEvent* event) override;

    // Derived from the program file's name once, at construction.
    const QString& title() const { return title_; }
    const QString& programFileName() const { return programFileName_; }

    ui::TForm1* Form1() const { return form1_.get(); }
    MessageBoxes& boxes() const { return *boxes_; }

    static std::unique_ptr<ui::TForm1> makeForm1(ExceptionReporter& owner);

  private:
    std::unique_ptr<MessageBoxes> boxes_;
    QString title_;
    QString programFileName_;
    ScopedDomainErrorHook domainErrors_;
    std::unique_ptr<ui::TForm1> form1_;
};

}  // namespace varnosk::app
