#pragma once
// What a press of "Gps" or "Angle" must show for given field texts, worked out with the core
// alone: the domain-error boxes in order, then either the error box or the result texts.

#include <QString>
#include <QStringList>

namespace varnosk::monkey {

struct ExpectedOutcome {
    QStringList domainErrors;
    bool failed = false;
    QString errorText;    // the error box's text, when the press fails
    QStringList results;  // the result fields' texts in writing order, when it succeeds
};

// `inputs` are the input fields' texts in reading order.
ExpectedOutcome expectedGps(const QStringList& inputs, char decimalSeparator);
ExpectedOutcome expectedTriangle(const QStringList& inputs, char decimalSeparator);

}  // namespace varnosk::monkey
