#include "message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

// Message texts quote what the user typed; they are shown as typed, never read as markup.
void runBox(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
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
    box.show();
    box.raise();
    box.activateWindow();
    runBox(box);
    if (focused) {
        focused->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}
