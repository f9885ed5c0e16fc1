#pragma once
// The window's edit fields: a QLineEdit that edits as the system's single-line edit field does.
//
// - No length limit: a pasted text arrives whole, however long (QLineEdit cuts at 32,767).
// - One undo step. The field remembers the last change as the place it happened, how many
//   characters it put there and the text it took away; Ctrl+Z (or the context menu's Undo)
//   puts that text back, selects it, and remembers the change it just made, so that a second
//   undo swaps back. Typing in one run, or deleting in one run, is one change. Setting the text
//   from the program forgets it. There is no redo beyond that swap.
// - Memory that stays flat however much is edited: QLineEdit keeps every edit, a character at
//   a time, for as long as the field lives. Its own history is emptied after each change, and
//   only the one step above is kept.
// - The selection is shown only while the field has the focus. The focused field of a window
//   that becomes inactive keeps its selection hidden and shows it again, as it was, when the
//   window is active again. (A field left for another control of the window loses its
//   selection, as any QLineEdit does; coming back by Tab selects the whole text anyway.)

#include <QLineEdit>
#include <QString>

#include "one_step_undo.h"

namespace varnosk::ui {

class EditField : public QLineEdit {
    Q_OBJECT

  public:
    explicit EditField(QWidget* parent = nullptr);

    // Whether there is a change to undo.
    bool canUndo() const;

    // Swaps the text of the last change with what it replaced and selects what it put back;
    // nothing when there is no change to undo.
    void undoLastChange();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void noteEdit(const QString& text);
    void noteTextChanged(const QString& text);
    void rememberState();
    void forgetToolkitHistory();
    void showSelection(bool shown);

    OneStepUndo undoStep_;
    // The text, selection and caret as they were before the change under way.
    QString shownText_;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
    int caret_ = 0;

    int eventDepth_ = 0;
    bool toolkitHistoryToForget_ = false;
    bool forgetQueued_ = false;
    bool composing_ = false;
};

}  // namespace varnosk::ui
