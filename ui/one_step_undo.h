#pragma once
// The undo of the system's edit field: one step, kept as the last change of the text.
//
// A change is the place where it happened, the text it took away there and how many characters
// it put in its place. Changes that carry on from the one remembered join it, as typing or
// deleting in one run does: text put in at either end of what the remembered change put in
// (or where its deletion was), and deletions that continue a deletion to the left (Backspace)
// or to the right (Delete). Any other change replaces it. Undoing the remembered change puts
// back what it took away, which is itself a change, so a second undo swaps back.

#include <QString>

namespace varnosk::ui {

struct TextChange {
    qsizetype start = 0;
    QString removed;
    qsizetype insertedLength = 0;
};

// The change that turned `before` into `after`. The edit is taken to have replaced the
// selection [selectionStart, selectionEnd), or to have put text in at `caretBefore` when there
// was no selection, wherever the two texts agree with that; otherwise it is the shortest
// change that explains them, placed at the caret (`caretAfter`) where the texts allow more
// than one place, as after Backspace or Delete in a run of equal characters.
TextChange changeBetween(const QString& before, const QString& after, qsizetype selectionStart,
                         qsizetype selectionEnd, qsizetype caretBefore, qsizetype caretAfter);

class OneStepUndo {
  public:
    // Joins `change` to the remembered one where it carries on from it, or starts anew.
    void record(const TextChange& change);
    void forget() { step_ = TextChange(); }

    bool isEmpty() const { return step_.removed.isEmpty() && step_.insertedLength == 0; }
    // What undo does: replace step().insertedLength characters at step().start by
    // step().removed.
    const TextChange& step() const { return step_; }

  private:
    TextChange step_;
};

}  // namespace varnosk::ui
