#include "message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace varnosk::app {

namespace {

// Message texts quote what the user typed; they are shown as typed, never read as markup. The
// OK button carries its text alone: some desktops' styles would put a check mark on it.
void runBox(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void QtMessageBoxes::showErrorBox(const QString& caption, const QString& text) {
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    runBox(box);
    if (focused) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

void QtMessageBoxes::showDomainErrorBox(const QString& caption, const QString& text) {
    const QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    // Brought to the front once exec() has shown it as a modal box. Showing it before its
    // modality was set left it unmapped now and then, with every window blocked behind it.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    runBox(box);
    if (focused) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace varnosk::app
