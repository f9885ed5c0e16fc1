/*
 * Turns a locale's decimal point into a single char.
 */
#include "decimal_separator.h"

namespace varnosk::ui {

char decimalSeparatorOf(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    // A comma (0x2C) passes; the Arabic U+066B gives '.'.
    if (point.size() != 1 || point.front().unicode() >= 0x80) {
        return '.';
    }
    return static_cast<char>(point.front().unicode());
}

}  // namespace varnosk::ui
