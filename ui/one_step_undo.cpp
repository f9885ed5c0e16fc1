#include "one_step_undo.h"

#include <QStringView>
#include <algorithm>

namespace varnosk::ui {

namespace {

// Whether `after` is `before` with [from, to) replaced by something.
bool replaces(QStringView before, QStringView after, qsizetype from, qsizetype to) {
    if (from < 0 || from > to || to > before.size()) {
        return false;
    }
    const qsizetype tail = before.size() - to;
    return after.size() >= from + tail && after.left(from) == before.left(from) &&
           after.right(tail) == before.right(tail);
}

}  // namespace

TextChange changeBetween(const QString& before, const QString& after, qsizetype selectionStart,
                         qsizetype selectionEnd, qsizetype caretBefore, qsizetype caretAfter) {
    const bool selected = selectionStart < selectionEnd;
    const qsizetype from = selected ? selectionStart : caretBefore;
    const qsizetype to = selected ? selectionEnd : caretBefore;
    if (replaces(before, after, from, to)) {
        return {from, before.mid(from, to - from), after.size() - (before.size() - (to - from))};
    }

    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const qsizetype removedLength = before.size() - prefix - suffix;
    const qsizetype insertedLength = after.size() - prefix - suffix;
    qsizetype start = prefix;
    if (removedLength == 0 || insertedLength == 0) {
        // A block put in or taken out of a run of repeats may sit at several places; the
        // caret says which. After an insertion it stands behind the block, after a deletion
        // where the block was.
        const QString& longer = removedLength == 0 ? after : before;
        const qsizetype length = removedLength + insertedLength;
        const qsizetype wanted = removedLength == 0 ? caretAfter - insertedLength : caretAfter;
        while (start > wanted && start > 0 && longer[start - 1] == longer[start - 1 + length]) {
            --start;
        }
    }
    return {start, before.mid(start, removedLength), insertedLength};
}

void OneStepUndo::record(const TextChange& change) {
    if (!change.removed.isEmpty()) {
        const bool deleting = step_.insertedLength == 0 && !step_.removed.isEmpty();
        const qsizetype end = change.start + change.removed.size();
        if (deleting && change.start == step_.start) {
            step_.removed += change.removed;  // on to the right, as Delete does
        } else if (deleting && end == step_.start) {
            step_.removed.prepend(change.removed);  // on to the left, as Backspace does
            step_.start = change.start;
        } else {
            step_.removed = change.removed;
            step_.start = change.start;
        }
        step_.insertedLength = 0;
    }
    if (change.insertedLength > 0) {
        const bool carriesOn =
            change.start == step_.start ||
            (step_.insertedLength > 0 && change.start == step_.start + step_.insertedLength);
        if (carriesOn) {
            step_.insertedLength += change.insertedLength;
        } else {
            step_ = {change.start, QString(), change.insertedLength};
        }
    }
}

}  // namespace varnosk::ui
