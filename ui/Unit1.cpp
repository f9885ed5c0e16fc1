#include "Unit1.h"

#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <string>

#include "decimal_separator.h"
#include "window_font.h"

namespace varnosk::ui {

namespace {

// The window's outer frame, caption bar included, on the screen.
constexpr QRect storedFrameGeometry(508, 219, 447, 259);

}  // namespace

TForm1::TForm1(ExceptionReporter& owner, QWidget* parent)
    : QWidget(parent), decimalSeparator_(decimalSeparatorOf(QLocale::system())) {
    setupUi(this);

    // The window and every label paint the button face; fields keep their own background.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setFont(windowFont(designCharacterHeight));
    const QScreen* display = screen();
    const int density = display ? qRound(display->logicalDotsPerInchY()) : designDensity;
    if (density != designDensity) {
        rescaleForDensity(density);
    }

    // Every field that a command reads or writes must exist before the window is shown.
    forEachToolField([this](std::string_view name) { field(name); });

    // At start the focus is on the first component in tab order.
    Button1->setFocus(Qt::OtherFocusReason);

    connectGuarded(Button1, owner, [this] { Button1Click(); });
    connectGuarded(Button2, owner, [this] { Button2Click(); });
}

void TForm1::Button1Click() {
    press("Button1");
}

void TForm1::Button2Click() {
    press("Button2");
}

// A field's text goes to the step as UTF-8; the result texts are ASCII.
void TForm1::press(std::string_view button) {
    pressToolButton(
        button,
        {[this](std::string_view name) { return field(name)->text().toStdString(); },
         [this](std::string_view name, std::string_view text) { writeField(field(name), text); }},
        decimalSeparator_);
}

QLineEdit* TForm1::field(std::string_view name) const {
    auto* found = page->findChild<QLineEdit*>(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
        Qt::FindDirectChildrenOnly);
    if (found == nullptr) {
        throw Exception("The form has no field " + std::string(name));
    }
    return found;
}

// A field that already shows the text is left alone, so its caret, selection and undo step
// survive a command that changes nothing. A new text shows from its start, the caret before
// its first character, as the system's field shows a text set by the program: QLineEdit leaves
// the caret at the end and scrolls a result longer than its field so that its first digits
// are hidden.
void TForm1::writeField(QLineEdit* field, std::string_view text) const {
    const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (field->text() != shown) {
        field->setText(shown);
        field->setCursorPosition(0);
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        decimalSeparator_ = decimalSeparatorOf(QLocale::system());
    }
    QWidget::changeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose) {
        fitOuterFrame();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showAtStoredGeometry() {
    // Qt places a window's frame at move()'s position but sizes only its client area; the frame
    // is known once the window manager has framed the window, at its first exposure.
    move(storedFrameGeometry.topLeft());
    resize(storedFrameGeometry.size());
    show();
    if (QWindow* handle = windowHandle()) {
        handle->installEventFilter(this);
    }
}

void TForm1::fitOuterFrame() {
    QWindow* handle = windowHandle();
    if (!handle->isExposed()) {
        return;
    }
    handle->removeEventFilter(this);
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    if (!frameExtra.isNull()) {
        resize(storedFrameGeometry.size() - frameExtra);
    }
    if (pos() != storedFrameGeometry.topLeft()) {
        move(storedFrameGeometry.topLeft());
    }
}

// The font and the layout at another density than the form's, as resources/form_density.h gives
// them.
void TForm1::rescaleForDensity(int density) {
    const QFont font = windowFontAt(density);
    setFont(font);
    const int newTextHeight = textHeightOf(font);
    // The stand-in's own height at the design size plays the part of the stored 13.
    const int oldTextHeight = textHeightOf(windowFont(designCharacterHeight));
    if (newTextHeight == oldTextHeight) {
        return;
    }
    QSize extent;
    for (QWidget* component : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect old = component->geometry();
        form::Edges at =
            form::rescaled({old.x(), old.y(), old.x() + old.width(), old.y() + old.height()},
                           newTextHeight, oldTextHeight);
        if (qobject_cast<QLineEdit*>(component)) {
            at.bottom = at.top + form::fieldHeight(newTextHeight);
        } else if (qobject_cast<FittedLabel*>(component)) {
            at.bottom = at.top + newTextHeight;
        }
        component->setGeometry(at.left, at.top, at.right - at.left, at.bottom - at.top);
        extent = extent.expandedTo(QSize(at.right, at.bottom));
    }
    page->resize(extent);
}

}  // namespace varnosk::ui
