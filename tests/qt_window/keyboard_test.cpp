// Focus and keys: where the focus starts, how Tab and the arrows move it, which keys press a
// button, and what tabbing into a field does to its text.

#include <QApplication>
#include <QTest>

#include "window_fixture.h"

using namespace varnosk::testing;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// The fallback name covers the case where no widget has the focus, so a comparison fails with a
// readable "(nothing)" and the null pointer is not followed.
QString nameOfFocused() {
    return focused() ? focused()->objectName() : QStringLiteral("(nothing)");
}

// The receiver is looked up again at each call, so a series of presses follows the focus: two Tabs
// in a row go to two different widgets.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(), key, modifiers);
}

// Both buttons come before the fields, unlike their places in the component table. The tests below
// rely on the ends too: going back from Button1 must reach Edit12.
const QStringList tabOrder{"Button1", "Button2", "Edit1", "Edit2", "Edit3",  "Edit4",  "Edit5",
                           "Edit6",   "Edit7",   "Edit8", "Edit9", "Edit10", "Edit11", "Edit12"};

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration. A slot whose name ends in _data is not a test itself: it fills the table of rows
// for the slot it is named after.
class KeyboardTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;

  private slots:
    // Qt Test calls this before each test and before each row of a table, so every case starts
    // with the starting texts and the starting focus, whatever the one before it did.
    void init() { form = &freshMainWindow(); }

    void gpsHasTheFocusAtStartAndIsDrawnAsDefault() {
        QCOMPARE(nameOfFocused(), QStringLiteral("Button1"));
        QVERIFY(form->Button1->isDefault());
        QVERIFY(!form->Button2->isDefault());
    }

    // Enter right after start runs the GPS tool on the starting texts.
    void enterAtStartRunsGps() {
        press(Qt::Key_Return);
        QCOMPARE(form->Edit3->text(), QStringLiteral("1119.7950070891"));
        QCOMPARE(form->Edit4->text(), QStringLiteral("172.801392194187"));
        // The triangle's result field still holds its starting text, so Enter ran one command and
        // not both.
        QCOMPARE(form->Edit8->text(), QStringLiteral("?"));
    }

    void tabWalksTheTabOrderAndWraps() {
        QStringList forward;
        // The loop runs once more than there are entries, 15 times for 14 names, so that the last
        // name recorded is the one reached by wrapping around.
        for (qsizetype i = 0; i <= tabOrder.size(); ++i) {
            forward << nameOfFocused();
            press(Qt::Key_Tab);
        }
        QCOMPARE(forward, tabOrder + QStringList{"Button1"});

        // The loop pressed Tab after its last reading too, which leaves the focus on Button2; the
        // way back has to start from Button1 again.
        form->Button1->setFocus(Qt::TabFocusReason);
        QStringList backward;
        for (qsizetype i = 0; i <= tabOrder.size(); ++i) {
            backward << nameOfFocused();
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
            // set.
            press(Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QStringList reversed(tabOrder.rbegin(), tabOrder.rend());
        // Button1 is at both ends: first as the starting point, then as the last entry of the
        // reversed order.
        QCOMPARE(backward, QStringList{"Button1"} + reversed);
    }

    void tabWithControlOrAltDoesNothing_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("from");
        QTest::newRow("Ctrl on a button")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("Button1");
        QTest::newRow("Alt on a button")
            << Qt::KeyboardModifiers(Qt::AltModifier) << QStringLiteral("Button1");
        QTest::newRow("Ctrl in a field")
            << Qt::KeyboardModifiers(Qt::ControlModifier) << QStringLiteral("Edit5");
    }

    void tabWithControlOrAltDoesNothing() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, from);
        form->findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab, modifiers);
        QCOMPARE(nameOfFocused(), from);
        // Focus given with the Tab reason selects the field's text, so a tab character that got
        // into Edit5 would replace "200" and show here.
        QCOMPARE(form->Edit5->text(), QStringLiteral("200"));
    }

    // On a button the arrows step through the tab order; in a field they move the caret.
    void arrowsMoveTheFocusFromAButton_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("right from Gps") << "Button1" << Qt::Key_Right << "Button2";
        QTest::newRow("down from Gps") << "Button1" << Qt::Key_Down << "Button2";
        // The step is not confined to the buttons: from the second one it goes on into the first
        // field.
        QTest::newRow("down from Angle") << "Button2" << Qt::Key_Down << "Edit1";
        QTest::newRow("left from Angle") << "Button2" << Qt::Key_Left << "Button1";
        QTest::newRow("up from Gps wraps") << "Button1" << Qt::Key_Up << "Edit12";
        QTest::newRow("left in a field") << "Edit2" << Qt::Key_Left << "Edit2";
        QTest::newRow("down in a field") << "Edit2" << Qt::Key_Down << "Edit2";
    }

    void arrowsMoveTheFocusFromAButton() {
        QFETCH(QString, from);
        QFETCH(Qt::Key, key);
        QFETCH(QString, to);
        form->findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);
        press(key);
        QCOMPARE(nameOfFocused(), to);
    }

    // Enter and Space press the focused button; in a field, Enter and Esc press nothing.
    void keysThatPressAButton_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("gpsRan");
        QTest::addColumn<bool>("triangleRan");
        QTest::newRow("Enter on Angle") << "Button2" << Qt::Key_Return << false << true;
        QTest::newRow("keypad Enter on Gps") << "Button1" << Qt::Key_Enter << true << false;
        QTest::newRow("Space on Gps") << "Button1" << Qt::Key_Space << true << false;
        QTest::newRow("Space on Angle") << "Button2" << Qt::Key_Space << false << true;
        QTest::newRow("Esc on Gps") << "Button1" << Qt::Key_Escape << false << false;
        QTest::newRow("Enter in a field") << "Edit5" << Qt::Key_Return << false << false;
        QTest::newRow("Esc in a field") << "Edit1" << Qt::Key_Escape << false << false;
    }

    void keysThatPressAButton() {
        QFETCH(QString, from);
        QFETCH(Qt::Key, key);
        QFETCH(bool, gpsRan);
        QFETCH(bool, triangleRan);
        form->findChild<QWidget*>(from)->setFocus(Qt::TabFocusReason);
        press(key);
        // Both result fields start as "?" and a command overwrites its own, so a changed text
        // tells which command ran. Each row checks both, which also catches a key that pressed the
        // wrong button.
        QCOMPARE(form->Edit3->text() != QStringLiteral("?"), gpsRan);
        QCOMPARE(form->Edit8->text() != QStringLiteral("?"), triangleRan);
        QCOMPARE(nameOfFocused(), from);
    }

    // The focused button is drawn as the default button, whichever it is.
    void theFocusedButtonIsTheDefault() {
        press(Qt::Key_Tab);
        QVERIFY(form->Button2->isDefault());
        QVERIFY(!form->Button1->isDefault());
        // This Tab moves on to Edit1, so no button has the focus and Button2 has to give up the
        // default state.
        press(Qt::Key_Tab);
        QVERIFY(!form->Button2->isDefault());
    }

    // Tabbing into a field selects its whole text, so typing replaces it; a click places the
    // caret and selects nothing.
    void tabbingSelectsTheTextClickingDoesNot() {
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QCOMPARE(nameOfFocused(), QStringLiteral("Edit1"));
        QCOMPARE(form->Edit1->selectedText(), QStringLiteral("22.53458"));
        // The two characters replace all of "22.53458"; had nothing been selected, they would have
        // been added to it.
        QTest::keyClicks(form->Edit1, QStringLiteral("10"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("10"));

        // The point lies well inside the field, which is 121 by 21 pixels.
        QTest::mouseClick(form->Edit2, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(nameOfFocused(), QStringLiteral("Edit2"));
        QVERIFY(!form->Edit2->hasSelectedText());
        QCOMPARE(form->Edit2->text(), QStringLiteral("113.920587"));
    }

    // Labels and the diagram never take the focus, not even when clicked.
    void clickingALabelOrTheDiagramMovesNoFocus() {
        // The casts give the braced list a single element type, which the loop needs to deduce it
        // from pointers to different classes.
        for (QWidget* target :
             {static_cast<QWidget*>(form->Label1), static_cast<QWidget*>(form->Label11),
              static_cast<QWidget*>(form->Image1)}) {
            QTest::mouseClick(target, Qt::LeftButton);
            // Button1 has the focus from the start, so the check after each click fails at the
            // very target that took it away.
            QCOMPARE(nameOfFocused(), QStringLiteral("Button1"));
        }
    }
};

VARNOSK_WINDOW_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
