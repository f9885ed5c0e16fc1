/*
 * Fixed sentences for systems that take their locale from environment variables and have manual
 * pages.
 */
#include "help_notes.h"

namespace varnosk::cli {

std::string_view decimalSeparatorNote() {
    return "The decimal separator follows LC_ALL, LC_NUMERIC or LANG.";
}

std::string_view furtherReadingNote() {
    return "The manual page varnosk-calc(1) says more.";
}

}  // namespace varnosk::cli
