/*
 * Each call of act draws one number to choose a kind of action, and the chosen method draws the
 * rest of its details from the same generator, notes what it is about to do and then sends the
 * events. Because the generator is shared, adding, removing or reordering a draw changes
 * everything that follows for a given seed. Noting comes before sending, so a report made while
 * the events are being handled already names the action that caused them. Coordinates are those of
 * the form, since mouse events are sent to its window rather than to single widgets.
 */
#include "monkey.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <array>

#include "Unit1.h"
#include "payloads.h"

namespace varnosk::monkey {

namespace {

// Counts notes rather than actions: filling the inputs of Gps writes five notes, so twelve entries
// can cover as few as three actions.
constexpr qsizetype actionsKept = 12;

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};

// Strokes are drawn evenly, so a repeated entry is a weight: Tab and Backspace each come up 2
// times in 34, the others once.
const std::array<KeyStroke, 34> keyStrokes{{
    {Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
    {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
    {Qt::Key_Return, Qt::NoModifier, "Enter"},
    {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
    {Qt::Key_Space, Qt::NoModifier, "Space"},
    {Qt::Key_Escape, Qt::NoModifier, "Esc"},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
    {Qt::Key_0, Qt::NoModifier, "0"},
    {Qt::Key_5, Qt::NoModifier, "5"},
    {Qt::Key_9, Qt::NoModifier, "9"},
    {Qt::Key_Period, Qt::NoModifier, "."},
    {Qt::Key_Comma, Qt::NoModifier, ","},
    {Qt::Key_E, Qt::NoModifier, "E"},
    {Qt::Key_Minus, Qt::NoModifier, "-"},
}};

// The key a keyboard would report with `character`: ASCII has keys of its own, the rest comes
// as text on an unknown key, as from an input method.
Qt::Key keyOf(QChar character) {
    // Qt's codes for these keys equal the upper-case ASCII codes, so 'e' becomes 0x45, which is
    // Qt::Key_E. A character such as 'ß' falls outside the range.
    const char16_t code = character.toUpper().unicode();
    return code > 0x20 && code < 0x7f ? Qt::Key(code)
           : code == u' '             ? Qt::Key_Space
                                      : Qt::Key_unknown;
}

}  // namespace

// The form is held by reference and must outlive this object. It also needs its native window
// before the first action, because windowHandle() is null until then.
Monkey::Monkey(ui::TForm1& form, quint32 seed) : form_(form), random_(seed) {}

void Monkey::note(const QString& action) {
    if (recent_.size() == actionsKept) {
        recent_.removeFirst();
    }
    // The number is that of the current action, so several notes from one action share it.
    recent_ << QStringLiteral("#%1 %2").arg(count_).arg(action);
}

QString Monkey::recentActions() const {
    return recent_.join(QStringLiteral("; "));
}

void Monkey::act() {
    ++count_;
    // The limits are cumulative, so each branch's share in percent is the gap to the limit before
    // it: 28 for keys, 10 for typing, 8 for pasting, 14 for one number, 6 for a whole tool, 12 for
    // clicks, 4 for drags and the remaining 18 for buttons. Changing one limit also changes the
    // share of the branch after it.
    const quint32 roll = random_.bounded(100);
    if (roll < 28) {
        pressKey();
    } else if (roll < 38) {
        typeCharacters();
    } else if (roll < 46) {
        pasteText();
    } else if (roll < 60) {
        enterNumber();
    } else if (roll < 66) {
        fillTool();
    } else if (roll < 78) {
        clickSomewhere();
    } else if (roll < 82) {
        dragSomewhere();
    } else {
        pressButton();
    }
}

QWidget* Monkey::randomTarget() {
    const QList<QWidget*> targets = form_.page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The extra value stands for the page itself, so bare background is hit too, and a page
    // without children still yields a target.
    const qsizetype choice = random_.bounded(targets.size() + 1);
    return choice == targets.size() ? form_.page : targets.at(choice);
}

// A given input field comes up with a chance of 7/8 × 1/7 = 1/8, a given result field with 1/8 ×
// 1/5 = 1/40.
QWidget* Monkey::randomField() {
    const std::array<QWidget*, 7> inputs{form_.Edit1, form_.Edit2, form_.Edit11, form_.Edit12,
                                         form_.Edit5, form_.Edit6, form_.Edit7};
    const std::array<QWidget*, 5> results{form_.Edit3, form_.Edit4, form_.Edit8, form_.Edit9,
                                          form_.Edit10};
    // Mostly input fields: their texts decide what the commands do.
    if (random_.bounded(8) == 0) {
        return results[random_.bounded(static_cast<quint32>(results.size()))];
    }
    return inputs[random_.bounded(static_cast<quint32>(inputs.size()))];
}

QPoint Monkey::randomPointIn(const QWidget* target) {
    // The minimum of 1 keeps the bound valid for a widget of zero width or height, which then
    // gives offset 0. As the bounds follow the widget sizes, a seed repeats its points only with
    // the same layout.
    const QPoint inside(random_.bounded(qMax(1, target->width())),
                        random_.bounded(qMax(1, target->height())));
    return target->mapTo(&form_, inside);
}

void Monkey::pressKey() {
    const KeyStroke& stroke = keyStrokes[random_.bounded(static_cast<quint32>(keyStrokes.size()))];
    note(QString::fromLatin1(stroke.name));
    QTest::keyClick(form_.windowHandle(), stroke.key, stroke.modifiers);
}

void Monkey::typeCharacters() {
    const QString text = typedCharacters(random_);
    note(QStringLiteral("type \"%1\"").arg(text));
    // The text is passed along with the key code, because a code alone can't tell 'e' from 'E' and
    // says nothing about characters without a key.
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, form_.windowHandle(), keyOf(character),
                            QString(character), Qt::NoModifier);
    }
}

void Monkey::pasteText() {
    const std::vector<Payload>& texts = pastedTexts();
    const Payload& payload = texts[random_.bounded(static_cast<quint32>(texts.size()))];
    const bool replace = random_.bounded(2) == 0;
    // Only the payload's name is noted, since the text itself can be 100,000 characters long.
    note(QStringLiteral("paste %1%2")
             .arg(QString::fromLatin1(payload.name),
                  replace ? QStringLiteral(" over everything") : QString()));
    QGuiApplication::clipboard()->setText(payload.text);
    if (replace) {
        QTest::keyClick(form_.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    }
    // Without the Ctrl+A before it, the paste lands at the cursor or over whatever an earlier
    // action left selected.
    QTest::keyClick(form_.windowHandle(), Qt::Key_V, Qt::ControlModifier);
}

void Monkey::enterNumber() {
    QWidget* field = randomField();
    enterNumberInto(field);
}

// Random single entries would seldom leave a tool with a full set of numbers, so this gives every
// input of one tool a fresh one within a single action.
void Monkey::fillTool() {
    const bool gps = random_.bounded(2) == 0;
    note(QStringLiteral("fill the inputs of %1").arg(gps ? "Gps" : "Angle"));
    const std::array<QWidget*, 4> gpsInputs{form_.Edit1, form_.Edit2, form_.Edit11, form_.Edit12};
    const std::array<QWidget*, 3> triangleInputs{form_.Edit5, form_.Edit6, form_.Edit7};
    if (gps) {
        for (QWidget* field : gpsInputs) {
            enterNumberInto(field);
        }
    } else {
        for (QWidget* field : triangleInputs) {
            enterNumberInto(field);
        }
    }
}

void Monkey::enterNumberInto(QWidget* field) {
    const QString number = plausibleNumber(random_, QChar::fromLatin1(form_.decimalSeparator()));
    const bool typed = random_.bounded(2) == 0;
    note(QStringLiteral("%1 %2 into %3")
             .arg(typed ? QStringLiteral("type") : QStringLiteral("paste"), number,
                  field->objectName()));
    // The click must come first because it moves the focus to the field; Ctrl+A then selects the
    // old text, so that the new number replaces it instead of being inserted into it.
    QTest::mouseClick(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier, randomPointIn(field));
    QTest::keyClick(form_.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    if (typed) {
        for (const QChar character : number) {
            QTest::sendKeyEvent(QTest::Click, form_.windowHandle(), keyOf(character),
                                QString(character), Qt::NoModifier);
        }
    } else {
        QGuiApplication::clipboard()->setText(number);
        QTest::keyClick(form_.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    }
}

void Monkey::clickSomewhere() {
    // Half of the clicks aim at edit fields directly; the other half can also hit them, as well as
    // the buttons, other children or the page.
    QWidget* target = random_.bounded(2) == 0 ? randomField() : randomTarget();
    const QPoint point = randomPointIn(target);
    const bool twice = random_.bounded(6) == 0;
    note(QStringLiteral("%1 %2 at %3,%4")
             .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"),
                  target->objectName())
             .arg(point.x())
             .arg(point.y()));
    if (twice) {
        QTest::mouseDClick(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    } else {
        QTest::mouseClick(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
    }
}

void Monkey::dragSomewhere() {
    QWidget* from = randomTarget();
    const QPoint start = randomPointIn(from);
    const QPoint end = randomPointIn(randomTarget());
    note(QStringLiteral("drag from %1 at %2,%3 to %4,%5")
             .arg(from->objectName())
             .arg(start.x())
             .arg(start.y())
             .arg(end.x())
             .arg(end.y()));
    // Both ends are fixed before the press. A drag inside an edit field selects text, while one
    // that starts on a button and ends outside it releases without a click.
    QTest::mousePress(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(form_.windowHandle(), end);
    QTest::mouseRelease(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier, end);
}

void Monkey::pressButton() {
    QAbstractButton* button = random_.bounded(2) == 0 ? form_.Button1 : form_.Button2;
    switch (random_.bounded(4)) {
        case 0:
            note(QStringLiteral("click %1").arg(button->objectName()));
            QTest::mouseClick(form_.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              randomPointIn(button));
            break;
        case 1:
            note(QStringLiteral("Space on %1").arg(button->objectName()));
            // Focus is set directly, so the key reaches this button wherever earlier actions left
            // the focus.
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form_.windowHandle(), Qt::Key_Space);
            break;
        case 2:
            note(QStringLiteral("Enter on %1").arg(button->objectName()));
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form_.windowHandle(), Qt::Key_Return);
            break;
        default:
            note(QStringLiteral("%1 clicked by the program").arg(button->objectName()));
            // This bypasses the window's event delivery and moves no focus, unlike the three ways
            // above.
            button->click();
            break;
    }
}

}  // namespace varnosk::monkey
