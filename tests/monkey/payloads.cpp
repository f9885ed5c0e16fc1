/*
 * Supplies the texts that the random actions paste and type: a fixed list of awkward strings, and
 * two generators for numbers and for loose characters. The list is built once and shared, while
 * the generators keep no state of their own and draw from the caller's random source, so their
 * texts depend on its seed.
 */
#include "payloads.h"

#include <QStringList>
#include <array>

namespace varnosk::monkey {

namespace {

// Appends whole units and cuts the excess: 14 characters repeated to 5000 take 358 copies, 5012
// characters, of which the last 12 are dropped. The unit must not be empty, or the loop would
// never end.
QString repeated(const QString& unit, qsizetype length) {
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        text += unit;
    }
    text.truncate(length);
    return text;
}

// Returns a reference into the array, so the array must outlive its use.
template <typename T, std::size_t N>
const T& pick(QRandomGenerator& random, const std::array<T, N>& choices) {
    return choices[random.bounded(static_cast<quint32>(N))];
}

// Leading zeros are kept, so a count of 3 can give "007".
QString digits(QRandomGenerator& random, int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QChar(u'0' + random.bounded(10));
    }
    return text;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to its entries stay
// valid. Callers choose by index, so adding or moving an entry changes what a given seed pastes.
const std::vector<Payload>& pastedTexts() {
    static const std::vector<Payload> texts = [] {
        // Longer than QLineEdit takes by default (32,767), short enough that a field holding a
        // few of them still answers each key within milliseconds.
        const QString digits = repeated(QStringLiteral("0123456789"), 100'000);
        return std::vector<Payload>{
            {"empty", QString()},
            {"100,000 digits", digits},
            {"100,000 digits with a point", QStringLiteral("1.") + digits},
            {"control characters", QStringLiteral("\t12\r\n3\x01\x1b[0m\x7f")},
            {"NUL inside a number", QStringLiteral("12") + QChar(0) + QStringLiteral("34")},
            {"a lone NUL", QString(QChar(0))},
            {"other scripts", QStringLiteral("ß€½ Ωμ ١٢٣ १२३ 一二三 😀")},
            {"right-to-left", QStringLiteral("\u202eשלום 12.5\u202c \u200f٣٫١٤")},
            {"fullwidth digits", QStringLiteral("１２３．５")},
            {"comma as decimal mark", QStringLiteral("1,5")},
            {"point as decimal mark", QStringLiteral("22.53458")},
            {"exponent 5000", QStringLiteral("1E5000")},
            {"exponent 4933", QStringLiteral("1E4933")},
            {"exponent 400", QStringLiteral("1E400")},
            {"exponent -400", QStringLiteral("-1e-400")},
            {"exponent 499 digits", QStringLiteral("1E") + repeated(QStringLiteral("9"), 499)},
            {"negative zero", QStringLiteral("-0")},
            {"blanks around", QStringLiteral("  200  ")},
            {"a lone separator", QStringLiteral(".")},
            {"a lone sign", QStringLiteral("-")},
            {"long valid number",
             QStringLiteral("3.") + repeated(QStringLiteral("14159265358979"), 5000)},
            {"long number beyond the range",
             repeated(QStringLiteral("98765432109876543210"), 2000)},
            {"long tiny number",
             QStringLiteral("0.") + repeated(QStringLiteral("0"), 20000) + QStringLiteral("1")},
            {"markup", QStringLiteral("<b>1</b>&amp;%s%n")},
        };
    }();
    return texts;
}

QString plausibleNumber(QRandomGenerator& random, QChar separator) {
    static const std::array<const char*, 18> edges{
        "0",      "0",     "90",      "180", "-10", "2.9", "3.3",  "1E78",   "1E-200",
        "5.2E17", "1E308", "1.8E308", "-0",  "360", "100", "99.7", "1E-100", "1E400"};
    // A quarter of the numbers are edge values and a quarter are whole numbers of one to three
    // digits; the default covers the two remaining values, so half have a fraction.
    switch (random.bounded(4)) {
        case 0: {
            QString text = QString::fromLatin1(pick(random, edges));
            return text.replace(u'.', separator);
        }
        case 1:
            return digits(random, 1 + random.bounded(3));
        default: {
            QString text = random.bounded(4) == 0 ? QStringLiteral("-") : QString();
            text += digits(random, 1 + random.bounded(3)) + separator +
                    digits(random, 1 + random.bounded(8));
            if (random.bounded(8) == 0) {
                // The upper bound is excluded, so exponents run from -320 to 319. A negative one
                // brings its own sign, as in "12.5E-300", and a positive one has none.
                text += QStringLiteral("E") + QString::number(random.bounded(-320, 320));
            }
            return text;
        }
    }
}

QString typedCharacters(QRandomGenerator& random) {
    // Repetition sets the weights: 40 of the 63 characters are digits. Characters are picked by
    // UTF-16 unit, so each must fit in a single unit; a surrogate pair would be split.
    static const QString alphabet =
        QStringLiteral("0123456789012345678901234567890123456789.,.,eE+-+-  xyzAQ ßé€٣ש");
    QString text;
    const int length = 1 + random.bounded(6);
    for (int i = 0; i < length; ++i) {
        text += alphabet.at(random.bounded(alphabet.size()));
    }
    return text;
}

}  // namespace varnosk::monkey
