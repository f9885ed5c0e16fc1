/*
 * Turns raw input bytes and floating-point values into plain ASCII text for failure reports, so
 * that values that look alike can be told apart.
 */
#include "fuzz_check.h"

#include <cstring>

namespace varnosk::fuzz {

std::string quoted(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xC2 would be negative and its shift could not
        // index `hex`.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 0xf];
        }
    }
    return text + '"';
}

std::string bitsOf(double value) {
    std::uint64_t pattern;
    // Copying the bytes keeps the sign of zero and the payload of a NaN visible.
    std::memcpy(&pattern, &value, sizeof pattern);
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (bits %016llx)", value,
                  static_cast<unsigned long long>(pattern));
    return text;
}

std::string extendedBitsOf(ExtendedBits bits) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x %016llx", bits.signAndExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

}  // namespace varnosk::fuzz
