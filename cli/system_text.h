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

// `text` in UTF-8, as JSON must be. Text that is well-formed UTF-8 already (a file saved as UTF-8,
// plain ASCII) stays as it is; other text is, on Windows, the ANSI code page's, and converted from
// it; elsewhere each byte that is no part of a well-formed UTF-8 character becomes U+FFFD.
std::string utf8Of(std::string_view text);

// Whether `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, nothing
// beyond U+10FFFF). In utf8_text.cpp, for every system.
bool isUtf8(std::string_view text);

// `text` with each byte that is no part of a well-formed UTF-8 character replaced by U+FFFD.
std::string withReplacementCharacters(std::string_view text);

}  // namespace varnosk::cli
