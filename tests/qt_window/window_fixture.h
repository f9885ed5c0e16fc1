#pragma once
// What the window tests share: an application object whose message boxes are recorded instead
// of shown, and a fresh main window for each test function.

#include <QLineEdit>
#include <QTest>
#include <memory>
#include <vector>

#include "application.h"
#include "message_boxes.h"
#include "numeric/exceptions.h"

namespace varnosk::testing {

using app::Application;
using app::MessageBoxes;
using ui::TForm1;

struct ShownBox {
    enum Kind { Error, DomainError };
    Kind kind;
    QString caption;
    QString text;
};

// Records each box it is asked to show, in order, and returns at once as if OK was pressed.
class RecordingBoxes final : public MessageBoxes {
  public:
    void showErrorBox(const QString& caption, const QString& text) override {
        shown.push_back({ShownBox::Error, caption, text});
    }
    void showDomainErrorBox(const QString& caption, const QString& text) override {
        shown.push_back({ShownBox::DomainError, caption, text});
    }

    std::vector<ShownBox> shown;
};

inline Application& application() {
    return *static_cast<Application*>(QCoreApplication::instance());
}

inline RecordingBoxes& recordedBoxes() {
    return static_cast<RecordingBoxes&>(application().boxes());
}

// A run of the tests for one set of fonts names the family that the window must choose from it
// (VARNOSK_TEST_FONT_FAMILY), so that no run passes in a font other than the one it stands for.
inline void expectChosenFontFamily(const QWidget& form) {
    const QString wanted = qEnvironmentVariable("VARNOSK_TEST_FONT_FAMILY");
    const QString chosen = QFontInfo(form.font()).family();
    if (!wanted.isEmpty() && chosen != wanted) {
        qFatal("the window chose the font family %s, not %s", qPrintable(chosen),
               qPrintable(wanted));
    }
}

// Makes a new main window in place of the last one, shows it and makes it the active window.
inline TForm1& freshMainWindow() {
    recordedBoxes().shown.clear();
    if (!application().createMainWindow()) {
        qFatal("the main window could not be created");
    }
    TForm1& form = *application().Form1();
    expectChosenFontFamily(form);
    form.showAtStoredGeometry();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        qFatal("the main window did not become active");
    }
    return form;
}

// The boxes shown so far, one line each, in the order they were shown.
inline QString describe(const ShownBox& box) {
    const QString kind = box.kind == ShownBox::Error ? QStringLiteral("error box")
                                                     : QStringLiteral("domain-error box");
    return QStringLiteral("%1 [%2] %3").arg(kind, box.caption, box.text);
}

inline QStringList shownBoxes() {
    QStringList lines;
    for (const ShownBox& box : recordedBoxes().shown) {
        lines << describe(box);
    }
    return lines;
}

// The line of a box as a failure of a command shows it.
inline QString errorBox(const QString& text) {
    return describe({ShownBox::Error, application().title(), text});
}

inline QString domainErrorBox(const QString& text) {
    return describe({ShownBox::DomainError, application().programFileName(), text});
}

// Throws when it receives a user event, as a broken event handler would.
class ThrowingObject : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw varnosk::EOverflow();
        }
        return QObject::event(event);
    }
};

}  // namespace varnosk::testing

// The test's main(): the real application object with recorded boxes. Qt Test's own options
// reach Qt Test; the program itself takes none.
#define VARNOSK_WINDOW_TEST_MAIN(TestClass)                                      \
    int main(int argc, char** argv) {                                            \
        int qtArgc = 1;                                                          \
        varnosk::app::Application application(                                   \
            qtArgc, argv, std::make_unique<varnosk::testing::RecordingBoxes>()); \
        TestClass test;                                                          \
        return QTest::qExec(&test, argc, argv);                                  \
    }
