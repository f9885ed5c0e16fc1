// Editing in the fields as in the system's edit field: no length limit, one undo step that a
// second undo swaps back, an edit history that does not grow, and a selection that shows only
// while its field has the focus.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "window_fixture.h"

using namespace varnosk::testing;
using namespace varnosk::ui;

namespace {

QString longText(qsizetype length) {
    QString text;
    while (text.size() < length) {
        text += QStringLiteral("1234567x90");
    }
    text.truncate(length);
    return text;
}

void paste(QWidget* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Whether the field, drawn as it is now, shows the selection's highlight anywhere.
bool showsHighlight(QWidget* field) {
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QImage picture = field->grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (QColor(picture.pixel(x, y)) == highlight) {
                return true;
            }
        }
    }
    return false;
}

QMenu* openContextMenu(QWidget* field) {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

}  // namespace

class FieldsTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;

  private slots:
    void init() { form = &freshMainWindow(); }

    // A long text arrives whole, and the command reads all of it: its error box quotes its first
    // and its last hundred characters, the two typed last among them.
    void pasteHasNoLengthLimit() {
        const QString text = longText(100'000);
        form->Edit5->setFocus(Qt::TabFocusReason);
        paste(form->Edit5, text);
        QCOMPARE(form->Edit5->text().size(), text.size());
        QTest::keyClick(form->Edit5, Qt::Key_End);
        QTest::keyClicks(form->Edit5, QStringLiteral("12"));
        QCOMPARE(form->Edit5->text(), text + QStringLiteral("12"));
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        const QString typed = text + QStringLiteral("12");
        QCOMPARE(
            shownBoxes(),
            QStringList{errorBox(QStringLiteral("'%1...%2' is not a valid floating point value.")
                                     .arg(typed.left(100), typed.right(100)))});
    }

    // Each row edits Edit1 ("22.53458", all selected as by Tab) and then undoes twice: the
    // first undo gives the text before the last change and selects what it put back, the
    // second gives the text after it again.
    void undoSwapsTheLastChange_data() {
        QTest::addColumn<QTestEventList>("edits");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("undone");
        QTest::addColumn<QString>("selectedAfterUndo");
        const auto keys = [](std::initializer_list<Qt::Key> keys) {
            QTestEventList events;
            for (const Qt::Key key : keys) {
                events.addKeyClick(key);
            }
            return events;
        };
        QTestEventList typed;
        typed.addKeyClicks(QStringLiteral("12.5"));
        QTest::newRow("typing over the selection is one change") << typed << "12.5"
                                                                 << "22.53458"
                                                                 << "22.53458";

        QTestEventList typedOn = keys({Qt::Key_End});
        typedOn.addKeyClicks(QStringLiteral("9"));
        typedOn.addKeyClick(Qt::Key_Home);
        typedOn.addKeyClicks(QStringLiteral("-"));
        QTest::newRow("typing elsewhere starts a new change") << typedOn << "-22.534589"
                                                              << "22.534589"
                                                              << "";

        QTestEventList backspaces = keys({Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace});
        backspaces.addKeyClicks(QStringLiteral("7"));
        QTest::newRow("backspaces in a run, then typing in their place") << backspaces << "22.5347"
                                                                         << "22.53458"
                                                                         << "58";

        QTest::newRow("deleting forward in a run")
            << keys({Qt::Key_Home, Qt::Key_Delete, Qt::Key_Delete, Qt::Key_Delete}) << "53458"
            << "22.53458"
            << "22.";

        QTestEventList cut = keys({Qt::Key_Home, Qt::Key_Right});
        cut.addKeyClick(Qt::Key_End, Qt::ShiftModifier);
        cut.addKeyClick(Qt::Key_X, Qt::ControlModifier);
        QTest::newRow("cut") << cut << "2"
                             << "22.53458"
                             << "2.53458";
    }

    void undoSwapsTheLastChange() {
        QFETCH(QTestEventList, edits);
        QFETCH(QString, edited);
        QFETCH(QString, undone);
        QFETCH(QString, selectedAfterUndo);
        EditField* field = form->Edit1;
        field->setFocus(Qt::TabFocusReason);
        QCOMPARE(field->selectedText(), QStringLiteral("22.53458"));
        edits.simulate(field);
        QCOMPARE(field->text(), edited);

        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), undone);
        QCOMPARE(field->selectedText(), selectedAfterUndo);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), edited);
        // There is nothing beyond the one step: redo keys do nothing, a third undo swaps again.
        QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), edited);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), undone);
    }

    // A text the program writes shows from its start and leaves nothing to undo, as in the
    // system's field when its text is set: a result longer than its field shows its first
    // digits, not its last.
    void aWrittenResultShowsItsStartAndHasNothingToUndo() {
        for (const auto& [field, text] :
             {std::pair{form->Edit5, "2E-100"}, std::pair{form->Edit6, "1.8E-100"},
              std::pair{form->Edit7, "100"}}) {
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(field, QString::fromLatin1(text));
        }
        QTest::keyClicks(form->Edit8, QStringLiteral("typed"));
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        // 21 characters: more than the field shows in an 11-pixel font of any family.
        const QString c = QStringLiteral("2.91380625285929E-100");
        QCOMPARE(form->Edit8->text(), c);
        QCOMPARE(form->Edit9->text(), QStringLiteral("180"));
        QCOMPARE(form->Edit10->text(), QStringLiteral("0"));
        QVERIFY(form->Edit8->fontMetrics().horizontalAdvance(c) > form->Edit8->width());
        for (EditField* result : {form->Edit8, form->Edit9, form->Edit10}) {
            QCOMPARE(result->cursorPosition(), 0);
            result->grab();  // where the text is scrolled to is settled when it is drawn
            QVERIFY2(result->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8,
                     qPrintable(result->objectName()));
        }
        form->Edit8->setFocus(Qt::MouseFocusReason);
        QVERIFY(!form->Edit8->canUndo());
        QTest::keyClick(form->Edit8, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(form->Edit8->text(), c);
    }

    // The context menu's Undo is the same one step; there is no Redo.
    void contextMenuUndo() {
        EditField* field = form->Edit2;
        field->setFocus(Qt::TabFocusReason);
        QMenu* menu = openContextMenu(field);
        QVERIFY(menu != nullptr);
        QStringList entries;
        for (const QAction* action : menu->actions()) {
            entries << action->text().section(u'\t', 0, 0);
        }
        QCOMPARE(entries.first(), QStringLiteral("&Undo"));
        QVERIFY2(!entries.contains(QStringLiteral("&Redo")), qPrintable(entries.join(u',')));
        QAction* undo = menu->actions().first();
        QVERIFY(!undo->isEnabled());
        menu->close();

        QTest::keyClicks(field, QStringLiteral("7"));
        menu = openContextMenu(field);
        QVERIFY(menu != nullptr);
        undo = menu->actions().first();
        QVERIFY(undo->isEnabled());
        undo->trigger();
        menu->close();
        QCOMPARE(field->text(), QStringLiteral("113.920587"));
        QCOMPARE(field->selectedText(), QStringLiteral("113.920587"));
    }

    // QLineEdit would keep every edit, a character at a time: two per character of a paste
    // over a selection. The field keeps none of them in QLineEdit's own history.
    void editingKeepsNoHistory() {
        EditField* field = form->Edit12;
        field->setFocus(Qt::TabFocusReason);
        const QString text = longText(100'000);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            paste(field, text);
            QVERIFY(!field->isUndoAvailable());
        }
        QTest::keyClicks(field, QStringLiteral("12"));
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!field->isUndoAvailable());
        QCOMPARE(field->text(), text + QStringLiteral("1"));
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field->text(), text + QStringLiteral("12"));
    }

    // The selection shows only while its field has the focus; it stays while hidden, in an
    // inactive window too, and shows again unchanged when the window is active again.
    void selectionShowsOnlyWithTheFocus() {
        EditField* field = form->Edit1;
        field->setFocus(Qt::TabFocusReason);
        field->setSelection(3, 5);
        QVERIFY(showsHighlight(field));

        QWidget otherProgram;
        otherProgram.setGeometry(0, 0, 200, 100);
        otherProgram.show();
        otherProgram.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&otherProgram));
        QVERIFY(!form->isActiveWindow());
        QCOMPARE(field->selectedText(), QStringLiteral("53458"));
        QVERIFY(!showsHighlight(field));

        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->selectionStart(), 3);
        QCOMPARE(field->selectedText(), QStringLiteral("53458"));
        QVERIFY(showsHighlight(field));

        // A field without the focus shows none, even with text selected.
        form->Edit2->setSelection(0, 3);
        QVERIFY(!showsHighlight(form->Edit2));
    }
};

VARNOSK_WINDOW_TEST_MAIN(FieldsTest)
#include "fields_test.moc"
