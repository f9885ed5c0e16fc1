#pragma once
// The two message boxes of the program, behind an interface so that tests can record what would
// be shown instead of stopping at a modal box.

#include <QString>

namespace varnosk::app {

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;

    // A failure of a command or of start-up: the error icon, one OK button, every window of the
    // program blocked until it is closed; the focus goes back where it was afterwards.
    virtual void showErrorBox(const QString& caption, const QString& text) = 0;

    // A domain error of a mathematical function: like the error box, but owned by no window and
    // brought to the front. The command that caused it goes on once it is closed.
    virtual void showDomainErrorBox(const QString& caption, const QString& text) = 0;
};

// The boxes as the user sees them: modal QMessageBoxes.
class QtMessageBoxes final : public MessageBoxes {
  public:
    void showErrorBox(const QString& caption, const QString& text) override;
    void showDomainErrorBox(const QString& caption, const QString& text) override;
};

}  // namespace varnosk::app
