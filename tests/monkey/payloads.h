#pragma once
// The texts the monkey types and pastes: numbers a user means, and texts that no field expects.

#include <QRandomGenerator>
#include <QString>
#include <vector>

namespace varnosk::monkey {

struct Payload {
    const char* name;  // how an action log names it; the text itself may be 100,000 characters
    QString text;
};

// Fixed texts for the clipboard: empty, 100,000 digits, control characters and NUL,
// other scripts and right-to-left text, the other decimal mark, exponents beyond every range,
// negative zero, and very long numbers both valid and not.
const std::vector<Payload>& pastedTexts();

// A number as a user might type it, with `separator` as its decimal mark: mostly ordinary
// values, sometimes at the edges of the ranges or of the triangle (zero sides, right angles).
QString plausibleNumber(QRandomGenerator& random, QChar separator);

// A short run of characters for typing: digits, signs, both decimal marks, exponent letters,
// blanks, letters and characters of other scripts.
QString typedCharacters(QRandomGenerator& random);

}  // namespace varnosk::monkey
