#pragma once
// Text as the system hands it to varnosk-calc: the bytes of a UTF-8 locale on Linux and under
// Node, bytes in the ANSI code page on Windows (its arguments and, as a rule, its files).

#include <string>
#include <string_view>
#include <vector>

namespace varnosk::cli {

// The bytes by which the system's text may spell `character` beside its UTF-8 ones: on Windows
// its character in the ANSI code page, where that has one; nothing elsewhere.
std::vector<std::string> systemSpellings(char32_t character);

// `text` in UTF-8, as JSON must be: on Windows converted from the ANSI code page; elsewhere as it
// is, with each byte that is no part of a well-formed UTF-8 character replaced by U+FFFD.
std::string utf8Of(std::string_view text);

}  // namespace varnosk::cli
