// The application shell: the application title, the event guard and its last net in notify(),
// the error boxes as they really appear, and a failure while the window is being created.

#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "numeric/exceptions.h"
#include "numeric/math_functions.h"
#include "program_names.h"
#include "window_fixture.h"

using namespace varnosk::app;
using namespace varnosk::testing;
using namespace varnosk::ui;

namespace {

struct OpenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    bool hasOwner = false;
    bool okHasIcon = true;
    QString triangleResultWhileOpen;
};

// The style of a desktop whose dialog buttons carry icons (a check mark on OK), as Qt's own
// on a plain X11 session; the offscreen platform's has none. Only while it lives.
class IconsOnDialogButtons {
  public:
    IconsOnDialogButtons() : previous_(QApplication::style()->name()) {
        QApplication::setStyle(new ButtonIconStyle(previous_));
    }
    ~IconsOnDialogButtons() { QApplication::setStyle(previous_); }
    IconsOnDialogButtons(const IconsOnDialogButtons&) = delete;
    IconsOnDialogButtons& operator=(const IconsOnDialogButtons&) = delete;

  private:
    class ButtonIconStyle : public QProxyStyle {
      public:
        explicit ButtonIconStyle(const QString& base) : QProxyStyle(base) {}
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returned) const override {
            return hint == SH_DialogButtonBox_ButtonsHaveIcons
                       ? 1
                       : QProxyStyle::styleHint(hint, option, widget, returned);
        }
    };

    QString previous_;
};

// Once the box is up, notes what it shows, tries to press "Angle" behind it, and presses OK.
void inspectAndCloseTheBox(TForm1& form, OpenBox& seen) {
    QTimer::singleShot(0, &form, [&form, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTimer::singleShot(10, &form, [&form, &seen] { inspectAndCloseTheBox(form, seen); });
            return;
        }
        seen = {box->windowTitle(),
                box->text(),
                box->icon(),
                box->standardButtons(),
                box->windowModality(),
                box->parentWidget() != nullptr,
                !box->button(QMessageBox::Ok)->icon().isNull(),
                QString()};
        // Through the window system, as a real click comes, so that modality applies.
        const QPoint angle = form.Button2->mapTo(&form, form.Button2->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, angle);
        seen.triangleResultWhileOpen = form.Edit8->text();
        box->button(QMessageBox::Ok)->click();
    });
}

}  // namespace

class ShellTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;

  private slots:
    void init() { form = &freshMainWindow(); }

    void namesFromTheProgramPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("installed") << "/usr/bin/varnosk"
                                   << "varnosk"
                                   << "varnosk";
        QTest::newRow("upper case with extension") << "/opt/x/SAMPLE.EXE"
                                                   << "Sample"
                                                   << "SAMPLE.EXE";
        QTest::newRow("cut at the first dot") << "/d/x/tri.tool.exe"
                                              << "tri"
                                              << "tri.tool.exe";
        QTest::newRow("first character kept") << "/bin/vARNOSK"
                                              << "varnosk"
                                              << "vARNOSK";
        QTest::newRow("no directory") << "Calc"
                                      << "Calc"
                                      << "Calc";
        QTest::newRow("dot first") << "/home/u/.hidden"
                                   << ""
                                   << ".hidden";
        QTest::newRow("beyond ASCII") << "/x/ÄBÖ.bin"
                                      << "Äbö"
                                      << "ÄBÖ.bin";
    }

    void namesFromTheProgramPath() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QCOMPARE(applicationTitleOf(path), title);
        QCOMPARE(programFileNameOf(path), fileName);
    }

    // This program's own names come from the file it runs from, not from anything it was told.
    void titleOfThisProgram() {
        QCOMPARE(application().title(), QStringLiteral("window_shell_test"));
        QCOMPARE(application().programFileName(), QStringLiteral("window_shell_test"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Varnosk V1.0"));
    }

    // The triangle never divides a non-zero number by zero, so a handler of our own throws
    // that fault: it is caught at the click and shown with the period added.
    void guardShowsWhatAHandlerThrows_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("division by zero") << 0 << "Floating point division by zero.";
        QTest::newRow("message ending in a period") << 1 << "Already ends.";
        QTest::newRow("message ending in a bracket") << 2 << "(bracket)";
        QTest::newRow("message ending in an exclamation mark") << 3 << "Stop!";
        QTest::newRow("empty message") << 4 << "";
        QTest::newRow("not an Exception at all") << 5 << "";
    }

    void guardShowsWhatAHandlerThrows() {
        QFETCH(int, failure);
        QFETCH(QString, shown);
        QPushButton button;
        int reached = 0;
        connectGuarded(&button, application(), [failure, &reached] {
            ++reached;
            switch (failure) {
                case 0:
                    throw varnosk::EZeroDivide();
                case 1:
                    throw varnosk::Exception("Already ends.");
                case 2:
                    throw varnosk::EConvertError("(bracket)");
                case 3:
                    throw varnosk::Exception("Stop!");
                case 4:
                    throw varnosk::Exception("");
                default:
                    throw std::runtime_error("not one of ours");
            }
        });
        button.click();
        button.click();
        QCOMPARE(reached, 2);
        QCOMPARE(shownBoxes(), (QStringList{errorBox(shown), errorBox(shown)}));
    }

    // An exception from any event handler stops at notify() and is shown like a command's.
    void notifyIsTheLastNet() {
        ThrowingObject target;
        QEvent event(QEvent::User);
        QVERIFY(!QCoreApplication::sendEvent(&target, &event));
        QCOMPARE(shownBoxes(), QStringList{errorBox("Floating point overflow.")});
        // The window goes on working.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Edit3->text(), QStringLiteral("1119.7950070891"));
    }

    // A window that cannot be created is reported, and the program does not go on to the
    // event loop without it.
    void failureWhileCreatingTheWindow() {
        const auto failing = [](varnosk::ExceptionReporter&) -> std::unique_ptr<TForm1> {
            throw varnosk::Exception("Resource TForm1 not found");
        };
        QVERIFY(!application().createMainWindow(failing));
        QVERIFY(application().Form1() == nullptr);
        application().run(failing);  // returns at once: a loop would never end here
        QCOMPARE(shownBoxes(), (QStringList{errorBox("Resource TForm1 not found."),
                                            errorBox("Resource TForm1 not found.")}));
    }

    // The error box as the user sees it: caption, text, stop icon, one OK button with its text
    // alone even on a desktop that puts icons on dialog buttons, the window behind it taking no
    // input; afterwards the focus is where it was.
    void realErrorBox() {
        const IconsOnDialogButtons desktop;
        QtMessageBoxes boxes;
        form->Edit5->setFocus(Qt::TabFocusReason);
        OpenBox seen;
        inspectAndCloseTheBox(*form, seen);
        boxes.showErrorBox(application().title(), QStringLiteral("'abc' is not a valid value."));
        QCOMPARE(seen.caption, application().title());
        QCOMPARE(seen.text, QStringLiteral("'abc' is not a valid value."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!seen.okHasIcon);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(seen.triangleResultWhileOpen, QStringLiteral("?"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), form->Edit5);
        const QPoint angle = form->Button2->mapTo(form, form->Button2->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, angle);
        QCOMPARE(form->Edit8->text(), QStringLiteral("38.650249457423"));
    }

    // The domain-error box: the program file's name as caption, the text as reported, owned by
    // no window, the rest like the error box.
    void realDomainErrorBox() {
        const IconsOnDialogButtons desktop;
        QtMessageBoxes boxes;
        OpenBox seen;
        inspectAndCloseTheBox(*form, seen);
        boxes.showDomainErrorBox(application().programFileName(),
                                 QStringLiteral("sqrt: DOMAIN error"));
        QCOMPARE(seen.caption, QStringLiteral("window_shell_test"));
        QCOMPARE(seen.text, QStringLiteral("sqrt: DOMAIN error"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!seen.okHasIcon);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QVERIFY(!seen.hasOwner);
        QCOMPARE(seen.triangleResultWhileOpen, QStringLiteral("?"));
        QTRY_COMPARE(QApplication::focusWidget(), form->Button1);
    }

    // Text the user typed is shown as typed, never read as markup.
    void boxTextIsPlain() {
        QtMessageBoxes boxes;
        OpenBox seen;
        inspectAndCloseTheBox(*form, seen);
        boxes.showErrorBox(application().title(), QStringLiteral("'<b>1</b>' is not valid."));
        QCOMPARE(seen.text, QStringLiteral("'<b>1</b>' is not valid."));
    }

    // The core's domain errors reach the application's boxes, captioned with the file name.
    void domainErrorsGoToTheBoxes() {
        QVERIFY(std::isnan(static_cast<double>(varnosk::math::sqrt(-1.0))));
        QVERIFY(std::isnan(static_cast<double>(varnosk::math::asin(1.5))));
        QCOMPARE(shownBoxes(), (QStringList{domainErrorBox("sqrt: DOMAIN error"),
                                            domainErrorBox("asin: DOMAIN error")}));
    }
};

VARNOSK_WINDOW_TEST_MAIN(ShellTest)
#include "shell_test.moc"
