/*
 * Checks and repairs UTF-8 by taking one character at a time off the front of a view. Both public
 * functions rely on characterLength and differ only in what they do when it returns 0: isUtf8
 * gives up, withReplacementCharacters substitutes and goes on. Their loops test for an empty view
 * first, because characterLength reads the first byte at once.
 */
#include "system_text.h"

namespace varnosk::cli {

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0 (RFC 3629: no
// overlong forms, no surrogates, nothing beyond U+10FFFF).
std::size_t characterLength(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0, a second byte below 0xA0 would encode a value under U+0800, which fits in
        // two bytes; after 0xED, one above 0x9F would be a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so a character cut off at the end is not read past it.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool isUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string withReplacementCharacters(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = characterLength(text);
        if (length == 0) {
            utf8 += "\xEF\xBF\xBD";
            // Dropping a single byte lets the next character be found: E2 82 41 gives U+FFFD
            // twice, then "A".
            text.remove_prefix(1);
        } else {
            utf8.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return utf8;
}

}  // namespace varnosk::cli
