#include <windows.h>

#include "decimal_separator.h"

namespace varnosk::cli {

// The user's locale, as Windows programs read it: LOCALE_SDECIMAL of the user default locale.
// The call fails for a separator longer than one character, and then "." serves.
char decimalSeparatorFromEnvironment() {
    char separator[2] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) != 2) {
        return '.';
    }
    return separator[0];
}

}  // namespace varnosk::cli
