#pragma once
// Watches every press of "Gps" and "Angle" while the monkey plays and checks it against what
// the core computes for the texts the fields held when the button went down:
//
// - a press changes no input field and nothing of the other tool;
// - it shows its domain-error boxes, then at most one error box, and that one last;
// - every box text is one of the known forms, and the box is the one the core predicts;
// - a failing press changes no result field, a succeeding one shows the predicted texts.
//
// It also sees exceptions that escaped: the event guard reports a command's failure while the
// press is under way, so any box recorded outside a press came from the last net in notify(),
// that is, from an exception that reached Qt's event delivery.

#include <QAbstractButton>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "expected_outcome.h"

namespace varnosk::ui {
class TForm1;
}  // namespace varnosk::ui

namespace varnosk::monkey {

struct Tally {
    int presses = 0;
    int succeeded = 0;
    int conversionErrors = 0;
    int overflows = 0;
    int invalidOperations = 0;
    int divisionsByZero = 0;
    int domainErrorBoxes = 0;
};

class CommandWatch final : public QObject {
    Q_OBJECT

  public:
    // `whereAreWe` names the action under way, for the problem reports.
    CommandWatch(ui::TForm1& form, std::function<QString()> whereAreWe);

    // Call once each action is over: it accounts for the boxes recorded since the last call.
    void actionEnded();

    // What went wrong so far, the first few in full; the count covers all of them.
    const QStringList& problems() const { return problems_; }
    int problemCount() const { return problemCount_; }
    const Tally& tally() const { return tally_; }

  private:
    struct Command {
        QString name;
        QAbstractButton* button;
        QList<QLineEdit*> inputs;   // in reading order
        QList<QLineEdit*> results;  // in writing order
        ExpectedOutcome (*expected)(const QStringList& inputs, char decimalSeparator);
    };

    void pressStarted(const Command& command);
    void pressEnded(const Command& command);
    void checkBoxes(const Command& command, const QStringList& inputs,
                    const ExpectedOutcome& expected);
    void complain(const QString& what);

    ui::TForm1& form_;
    std::function<QString()> whereAreWe_;
    QList<Command> commands_;
    QList<QLineEdit*> allFields_;

    const Command* pressUnderWay_ = nullptr;
    QStringList fieldsAtPress_;
    std::size_t firstBoxOfPress_ = 0;
    std::size_t boxesAccountedFor_ = 0;

    QStringList problems_;
    int problemCount_ = 0;
    Tally tally_;
};

}  // namespace varnosk::monkey
