/*
 * Takes system text as UTF-8, so no character has a second spelling.
 */
#include "system_text.h"

namespace varnosk::cli {

std::vector<std::string> systemSpellings(char32_t) {
    return {};
}

std::string utf8Of(std::string_view text) {
    return withReplacementCharacters(text);
}

}  // namespace varnosk::cli
