/*
 * Rebuilds a message only when some byte needs escaping; bytes from 0x80 up, as in UTF-8
 * characters, pass unchanged.
 */
#include "escaped_text.h"

#include <algorithm>

namespace varnosk::cli {

namespace {

bool escapedInMessages(char c) {
    return c != '\t' && isControlCharacter(static_cast<unsigned char>(c));
}

}  // namespace

void appendHexEscape(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    // High half first: 0x1B gives 1, then B.
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

std::string messageForTerminal(std::string_view message) {
    if (std::none_of(message.begin(), message.end(), escapedInMessages)) {
        return std::string(message);
    }
    std::string shown;
    // Room for five escapes, each three bytes longer than its byte; beyond that the string grows.
    shown.reserve(message.size() + 16);
    for (const char c : message) {
        if (escapedInMessages(c)) {
            appendHexEscape(shown, static_cast<unsigned char>(c));
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace varnosk::cli
