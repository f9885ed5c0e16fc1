#include "help_notes.h"

namespace varnosk::cli {

std::string_view decimalSeparatorNote() {
    return "The decimal separator is the user's (Region settings).";
}

// No manual pages on Windows, and the help text is all there is.
std::string_view furtherReadingNote() {
    return {};
}

}  // namespace varnosk::cli
