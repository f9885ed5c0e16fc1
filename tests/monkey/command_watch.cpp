/*
 * Checks what the form's two commands do against an expected outcome computed apart from them.
 * When a button goes down, the field texts and the number of recorded boxes are noted; when its
 * click arrives, the boxes shown since and all twelve fields are compared with what those texts
 * should have given. Ending an action reports the boxes no press accounts for and empties the
 * shared record. Positions in that record link the steps, so a press has to begin and end within
 * one action.
 */
#include "command_watch.h"

#include <utility>

#include "Unit1.h"
#include "window_fixture.h"

namespace varnosk::monkey {

namespace {

constexpr int problemsKeptInFull = 10;

// Field texts may be 32767 characters long; a report shows their start and their length.
QString shortened(const QString& text) {
    constexpr qsizetype shown = 60;
    if (text.size() <= shown) {
        return QStringLiteral("\"%1\"").arg(text);
    }
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(shown)).arg(text.size());
}

QStringList textsOf(const QList<QLineEdit*>& fields) {
    QStringList texts;
    for (const QLineEdit* field : fields) {
        texts << field->text();
    }
    return texts;
}

// How a box quotes a field: whole, or, beyond 203 bytes of UTF-8, its first and last 100 bytes
// with "..." between, each end short of a character that would not fit whole.
QString quotedInBox(const QString& input) {
    // The limit counts bytes, not characters: 70 three-byte characters make 210 bytes, so they are
    // cut. Byte 100 lies inside a character, so the head stops at 99; the tail would start at 110,
    // also inside one, and moves on to 111. The quote is then 99 + 3 + 99 bytes.
    const QByteArray text = input.toUtf8();
    constexpr qsizetype kept = 100;
    if (text.size() <= 2 * kept + 3) {
        return input;
    }
    const auto continues = [&](qsizetype k) { return (text[k] & 0xC0) == 0x80; };
    qsizetype headEnd = kept;
    while (headEnd > 0 && continues(headEnd)) {
        --headEnd;
    }
    qsizetype tailStart = text.size() - kept;
    while (tailStart < text.size() && continues(tailStart)) {
        ++tailStart;
    }
    return QString::fromUtf8(text.left(headEnd) + "..." + text.mid(tailStart));
}

// The forms an error box of a command can take, without asking the core: the three faults the
// arithmetic checks for, or the conversion message quoting one of the command's input fields.
bool isKnownErrorText(const QString& text, const QStringList& inputs) {
    static const QStringList faults{QStringLiteral("Floating point overflow."),
                                    QStringLiteral("Invalid floating point operation."),
                                    QStringLiteral("Floating point division by zero.")};
    if (faults.contains(text)) {
        return true;
    }
    // A match with any one input is enough here; whether the right field was quoted is settled by
    // the comparison with the expected text in checkBoxes.
    for (const QString& input : inputs) {
        if (text ==
            QStringLiteral("'%1' is not a valid floating point value.").arg(quotedInBox(input))) {
            return true;
        }
    }
    return false;
}

bool isKnownDomainErrorText(const QString& text) {
    return text == QStringLiteral("asin: DOMAIN error") ||
           text == QStringLiteral("sqrt: DOMAIN error");
}

}  // namespace

CommandWatch::CommandWatch(ui::TForm1& form, std::function<QString()> whereAreWe)
    : form_(form), whereAreWe_(std::move(whereAreWe)) {
    // The order within each list matters: inputs are handed to the expected function in this
    // order, and its results are matched to the result fields by position.
    commands_ = {
        {QStringLiteral("Gps"),
         form.Button1,
         {form.Edit1, form.Edit2, form.Edit11, form.Edit12},
         {form.Edit3, form.Edit4},
         &expectedGps},
        {QStringLiteral("Angle"),
         form.Button2,
         {form.Edit5, form.Edit6, form.Edit7},
         {form.Edit8, form.Edit9, form.Edit10},
         &expectedTriangle},
    };
    allFields_ = {form.Edit1, form.Edit2, form.Edit3, form.Edit4,  form.Edit5,  form.Edit6,
                  form.Edit7, form.Edit8, form.Edit9, form.Edit10, form.Edit11, form.Edit12};
    // The connections hold references to the elements of commands_, and pressUnderWay_ points at
    // one, so the list must not change once they are made.
    for (const Command& command : std::as_const(commands_)) {
        // A press starts with pressed(); the command runs in the handler connected to
        // clicked() when the window was built, so this later connection runs after it.
        connect(command.button, &QAbstractButton::pressed, this,
                [this, &command] { pressStarted(command); });
        connect(command.button, &QAbstractButton::clicked, this,
                [this, &command] { pressEnded(command); });
    }
}

// Counts every problem but keeps the text of the first ten only, so the count can exceed the
// number of texts.
void CommandWatch::complain(const QString& what) {
    ++problemCount_;
    if (problems_.size() < problemsKeptInFull) {
        problems_ << QStringLiteral("%1 (%2)").arg(what, whereAreWe_());
    }
}

void CommandWatch::pressStarted(const Command& command) {
    const std::size_t recorded = testing::recordedBoxes().shown.size();
    // Only the first unaccounted box is described, though there may be several; moving the mark
    // past them all keeps them from being reported again or charged to this press.
    if (recorded > boxesAccountedFor_) {
        complain(
            QStringLiteral("a box was shown before \"%1\" went down: %2")
                .arg(command.name, shortened(testing::describe(
                                       testing::recordedBoxes().shown.at(boxesAccountedFor_)))));
        boxesAccountedFor_ = recorded;
    }
    pressUnderWay_ = &command;
    fieldsAtPress_ = textsOf(allFields_);
    firstBoxOfPress_ = recorded;
}

void CommandWatch::pressEnded(const Command& command) {
    // Returning here leaves the box mark where it was, so boxes shown by such a click are still
    // reported when the action ends.
    if (pressUnderWay_ != &command) {
        complain(QStringLiteral("\"%1\" was clicked without going down first").arg(command.name));
        return;
    }
    pressUnderWay_ = nullptr;
    ++tally_.presses;

    QStringList inputs;
    for (const QLineEdit* field : command.inputs) {
        // The inputs come from the texts noted at the press, since the fields may have changed by
        // now. Every command field must also be in allFields_, or indexOf gives -1 and the lookup
        // fails.
        inputs << fieldsAtPress_.at(allFields_.indexOf(field));
    }
    const ExpectedOutcome expected = command.expected(inputs, form_.decimalSeparator());
    checkBoxes(command, inputs, expected);

    const QStringList fieldsNow = textsOf(allFields_);
    for (qsizetype i = 0; i < allFields_.size(); ++i) {
        QLineEdit* field = allFields_.at(i);
        // After a successful Gps, Edit3 and Edit4 must hold results 0 and 1 and the other ten
        // fields their earlier texts; after a failure all twelve must be unchanged.
        const bool written = !expected.failed && command.results.contains(field);
        const QString wanted =
            written ? expected.results.at(command.results.indexOf(field)) : fieldsAtPress_.at(i);
        if (fieldsNow.at(i) != wanted) {
            complain(QStringLiteral("\"%1\" left %2 at %3, where %4 was due")
                         .arg(command.name, field->objectName(), shortened(fieldsNow.at(i)),
                              shortened(wanted)));
        }
    }
    boxesAccountedFor_ = testing::recordedBoxes().shown.size();
}

void CommandWatch::checkBoxes(const Command& command, const QStringList& inputs,
                              const ExpectedOutcome& expected) {
    const std::vector<testing::ShownBox>& shown = testing::recordedBoxes().shown;
    QStringList domainErrors;
    QString errorText;
    int errorBoxes = 0;
    for (std::size_t i = firstBoxOfPress_; i < shown.size(); ++i) {
        const testing::ShownBox& box = shown[i];
        // Tested before the box is classified, so a domain-error box after the error box is a
        // problem too, as is a second error box.
        if (errorBoxes > 0) {
            complain(QStringLiteral("\"%1\" showed a box after its error box: %2")
                         .arg(command.name, shortened(testing::describe(box))));
        }
        if (box.kind == testing::ShownBox::DomainError) {
            if (box.caption != testing::application().programFileName() ||
                !isKnownDomainErrorText(box.text)) {
                complain(QStringLiteral("\"%1\" showed an unknown domain-error box: %2")
                             .arg(command.name, shortened(testing::describe(box))));
            }
            domainErrors << box.text;
            continue;
        }
        ++errorBoxes;
        errorText = box.text;
        if (box.caption != testing::application().title() || !isKnownErrorText(box.text, inputs)) {
            complain(QStringLiteral("\"%1\" showed an unknown error box: %2")
                         .arg(command.name, shortened(testing::describe(box))));
        }
    }

    tally_.domainErrorBoxes += static_cast<int>(domainErrors.size());
    // The tally follows what was shown, not what was expected. An error box with an unrecognised
    // text adds to none of these counts, and a leading quote mark is enough to count as a
    // conversion error.
    if (errorBoxes == 0) {
        ++tally_.succeeded;
    } else if (errorText.startsWith(u'\'')) {
        ++tally_.conversionErrors;
    } else if (errorText == QStringLiteral("Floating point overflow.")) {
        ++tally_.overflows;
    } else if (errorText == QStringLiteral("Invalid floating point operation.")) {
        ++tally_.invalidOperations;
    } else if (errorText == QStringLiteral("Floating point division by zero.")) {
        ++tally_.divisionsByZero;
    }

    // The lists are compared in order and with repeats, so two asin reports where one was due is a
    // mismatch.
    if (domainErrors != expected.domainErrors) {
        complain(QStringLiteral("\"%1\" showed the domain errors [%2] where [%3] were due")
                     .arg(command.name, domainErrors.join(u','), expected.domainErrors.join(u',')));
    }
    // With no error box shown errorText stays empty, so an expected success must carry an empty
    // text as well.
    if ((errorBoxes > 0) != expected.failed || errorText != expected.errorText) {
        complain(
            QStringLiteral("\"%1\" showed the error box %2 where %3 was due")
                .arg(command.name, errorBoxes > 0 ? shortened(errorText) : QStringLiteral("none"),
                     expected.failed ? shortened(expected.errorText) : QStringLiteral("none")));
    }
}

// Call this between presses: it forgets a press still under way, and a click arriving afterwards
// would be reported as one that never went down.
void CommandWatch::actionEnded() {
    std::vector<testing::ShownBox>& shown = testing::recordedBoxes().shown;
    if (pressUnderWay_ != nullptr) {
        // A button that went down and came up elsewhere ran nothing and may show nothing.
        boxesAccountedFor_ = firstBoxOfPress_;
        pressUnderWay_ = nullptr;
    }
    for (std::size_t i = boxesAccountedFor_; i < shown.size(); ++i) {
        complain(QStringLiteral("a box was shown outside any press, so an exception reached "
                                "the event loop's last net: %1")
                     .arg(shortened(testing::describe(shown[i]))));
    }
    // The record would otherwise grow with every press and hide a leak of the program.
    shown.clear();
    // The mark is an index into the record just emptied, so it has to return to zero with it;
    // otherwise the next boxes would pass unnoticed.
    boxesAccountedFor_ = 0;
}

}  // namespace varnosk::monkey
