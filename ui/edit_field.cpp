#include "edit_field.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <limits>

namespace varnosk::ui {

namespace {

void ignoreAccessibilityUpdate(QAccessibleEvent*) {}

// While it lives, screen readers hear nothing of the field: for steps that leave text,
// selection and caret as they were.
class QuietForScreenReaders {
  public:
    QuietForScreenReaders()
        : previous_(QAccessible::installUpdateHandler(ignoreAccessibilityUpdate)) {}
    ~QuietForScreenReaders() { QAccessible::installUpdateHandler(previous_); }
    QuietForScreenReaders(const QuietForScreenReaders&) = delete;
    QuietForScreenReaders& operator=(const QuietForScreenReaders&) = delete;

  private:
    QAccessible::UpdateHandler previous_;
};

// An entry of QLineEdit's standard context menu, by the name newer Qt versions give it or by its
// text, in the words that QLineEdit itself uses.
bool isMenuEntry(const QAction* action, QLatin1StringView name, const char* text) {
    return action->objectName() == name ||
           action->text().section(u'\t', 0, 0) == QLineEdit::tr(text);
}

// Counts the events under way, also when one ends by throwing (a paste too large for memory).
class EventUnderWay {
  public:
    explicit EventUnderWay(int& depth) : depth_(++depth) {}
    ~EventUnderWay() { --depth_; }
    EventUnderWay(const EventUnderWay&) = delete;
    EventUnderWay& operator=(const EventUnderWay&) = delete;

  private:
    int& depth_;
};

bool isUndoKey(const QKeyEvent* event) {
    // Alt+Backspace undoes in the system's edit field too.
    return event->matches(QKeySequence::Undo) ||
           (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::AltModifier);
}

}  // namespace

EditField::EditField(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textEdited, this, &EditField::noteEdit);
    connect(this, &QLineEdit::textChanged, this, &EditField::noteTextChanged);
    connect(this, &QLineEdit::selectionChanged, this, &EditField::rememberState);
    connect(this, &QLineEdit::cursorPositionChanged, this, &EditField::rememberState);
    rememberState();
    showSelection(false);
}

bool EditField::canUndo() const {
    return !undoStep_.isEmpty();
}

void EditField::undoLastChange() {
    const TextChange step = undoStep_.step();
    if (isReadOnly() || undoStep_.isEmpty() || step.start + step.insertedLength > text().size()) {
        return;
    }
    // The swap is an edit like any other: it is remembered in turn, so undo again swaps back.
    undoStep_.forget();
    setSelection(static_cast<int>(step.start), static_cast<int>(step.insertedLength));
    insert(step.removed);
    setSelection(static_cast<int>(step.start), static_cast<int>(step.removed.size()));
}

bool EditField::event(QEvent* event) {
    bool handled = false;
    {
        const EventUnderWay underWay(eventDepth_);
        handled = QLineEdit::event(event);
    }
    if (eventDepth_ == 0) {
        forgetToolkitHistory();
    }
    return handled;
}

void EditField::keyPressEvent(QKeyEvent* event) {
    if (isUndoKey(event)) {
        undoLastChange();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        event->accept();  // the second undo is the redo
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (isMenuEntry(action, QLatin1StringView("edit-undo"), "&Undo")) {
            action->setObjectName(QStringLiteral("edit-undo"));
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, &EditField::undoLastChange);
            action->setEnabled(canUndo());
        } else if (isMenuEntry(action, QLatin1StringView("edit-redo"), "&Redo")) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EditField::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    // Emptying the history resets the input method, which would cut a composition short.
    composing_ = !event->preeditString().isEmpty();
}

void EditField::focusInEvent(QFocusEvent* event) {
    showSelection(true);
    QLineEdit::focusInEvent(event);
}

void EditField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The field's own context menu leaves the focus where it is, in effect.
    if (event->reason() != Qt::PopupFocusReason) {
        showSelection(false);
    }
}

void EditField::noteEdit(const QString& text) {
    undoStep_.record(
        changeBetween(shownText_, text, selectionStart_, selectionEnd_, caret_, cursorPosition()));
    shownText_ = text;
    toolkitHistoryToForget_ = true;
    // Edits reach the field through its events, after which the history is emptied; one made
    // by the program outside an event is caught up with on the next turn of the event loop.
    if (eventDepth_ == 0 && !forgetQueued_) {
        forgetQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                forgetQueued_ = false;
                forgetToolkitHistory();
            },
            Qt::QueuedConnection);
    }
}

void EditField::noteTextChanged(const QString& text) {
    if (text != shownText_) {
        // Set by the program, not edited: as with the system's field, there is nothing to undo.
        undoStep_.forget();
        shownText_ = text;
    }
    rememberState();
}

void EditField::rememberState() {
    caret_ = cursorPosition();
    if (hasSelectedText()) {
        selectionStart_ = selectionStart();
        selectionEnd_ = selectionEnd();
    } else {
        selectionStart_ = selectionEnd_ = caret_;
    }
}

// setText() is QLineEdit's only way to empty its history. With the text it already has, it
// changes nothing else that lasts: caret and selection are put back, nobody is told.
void EditField::forgetToolkitHistory() {
    if (!toolkitHistoryToForget_ || composing_) {
        return;
    }
    toolkitHistoryToForget_ = false;
    const int caret = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    const bool modified = isModified();
    {
        const QSignalBlocker quiet(this);
        const QuietForScreenReaders unheard;
        setText(text());
        if (length > 0) {
            // The caret stays at the end of the selection where it was.
            if (caret == start) {
                setSelection(start + length, -length);
            } else {
                setSelection(start, length);
            }
        } else {
            setCursorPosition(caret);
        }
        setModified(modified);
    }
    rememberState();
}

void EditField::showSelection(bool shown) {
    if (!shown) {
        // A highlight in the colours of the text around it is no highlight.
        QPalette hidden;
        const QPalette inherited = palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            hidden.setColor(group, QPalette::Highlight, inherited.color(group, QPalette::Base));
            hidden.setColor(group, QPalette::HighlightedText,
                            inherited.color(group, QPalette::Text));
        }
        setPalette(hidden);
    } else {
        setPalette(QPalette());
    }
}

}  // namespace varnosk::ui
