/*
 * Switches LC_NUMERIC to the environment's locale just long enough to read its decimal point, then
 * restores the earlier one.
 */
#include "decimal_separator.h"

#include <clocale>
#include <cstring>
#include <string>

namespace varnosk::cli {

char decimalSeparatorFromEnvironment() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because the next setlocale call may overwrite the string `current` points to.
    const std::string previous = current ? current : "C";
    char separator = '.';
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr && std::strlen(point) == 1) {
            separator = point[0];
        }
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
    return separator;
}

}  // namespace varnosk::cli
