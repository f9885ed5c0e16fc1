#include "Unit1.h"

#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <string>
#include <vector>

#include "decimal_separator.h"
#include "numeric/exceptions.h"
#include "tools/gps.h"
#include "tools/tool_command.h"
#include "window_font.h"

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
    for (const varnosk::ToolCommand& command : varnosk::toolCommands()) {
        for (const auto names : {command.operandFields, command.resultFields}) {
            for (const std::string_view name : names) {
                field(name);
            }
        }
    }

    // At start the focus is on the first component in tab order.
    Button1->setFocus(Qt::OtherFocusReason);

    connectGuarded(Button1, owner, [this] { Button1Click(); });
    connectGuarded(Button2, owner, [this] { Button2Click(); });
}

void TForm1::Button1Click() {
    press(varnosk::gpsCommand());
}

void TForm1::Button2Click() {
    press(varnosk::triangleCommand());
}

double TForm1::CalcDistance(double lon1, double lat1, double lon2, double lat2) const {
    return varnosk::CalcDistance(lon1, lat1, lon2, lat2);
}

double TForm1::CalcBearing(double lon1, double lat1, double lon2, double lat2) const {
    return varnosk::CalcBearing(lon1, lat1, lon2, lat2);
}

// The operand fields' texts go to the command step as they stand; the result texts come back
// only when the whole step has succeeded, so a failure changes no field.
void TForm1::press(const varnosk::ToolCommand& command) {
    std::vector<std::string> texts;
    for (const std::string_view name : command.operandFields) {
        texts.push_back(field(name)->text().toStdString());
    }
    const std::vector<std::string_view> operandTexts(texts.begin(), texts.end());
    const varnosk::ResultTexts results =
        varnosk::runToolCommand(command, operandTexts, decimalSeparator_);
    for (std::size_t k = 0; k < results.size(); ++k) {
        writeField(field(command.resultFields[k]), results[k]);
    }
}

QLineEdit* TForm1::field(std::string_view name) const {
    auto* found = page->findChild<QLineEdit*>(
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
        Qt::FindDirectChildrenOnly);
    if (found == nullptr) {
        throw varnosk::Exception("The form has no field " + std::string(name));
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

// Everything is laid out for 96 pixels per inch. At another density the font follows the
// density, and when its text height changes every component moves and grows by the same ratio;
// the outer size stays, so the window may need its scroll bars.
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
        const int left = scaleCoordinate(old.x(), newTextHeight, oldTextHeight);
        const int top = scaleCoordinate(old.y(), newTextHeight, oldTextHeight);
        const int right = scaleCoordinate(old.x() + old.width(), newTextHeight, oldTextHeight);
        int bottom = scaleCoordinate(old.y() + old.height(), newTextHeight, oldTextHeight);
        if (qobject_cast<QLineEdit*>(component)) {
            bottom = top + newTextHeight + 8;  // a field is as high as its text plus its border
        } else if (qobject_cast<FittedLabel*>(component)) {
            bottom = top + newTextHeight;
        }
        component->setGeometry(left, top, right - left, bottom - top);
        extent = extent.expandedTo(QSize(right, bottom));
    }
    page->resize(extent);
}
