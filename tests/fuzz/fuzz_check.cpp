#include "fuzz_check.h"

#include <cstring>

namespace varnosk::fuzz {

std::string quoted(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : bytes) {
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
    std::memcpy(&pattern, &value, sizeof pattern);
    char text[64];
    std::snprintf(text, sizeof text, "%.17g (bits %016llx)", value,
                  static_cast<unsigned long long>(pattern));
    return text;
}

std::string extendedBitsOf(long double value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg (%04x %016llx)", value, signAndExponent,
                  static_cast<unsigned long long>(significand));
    return text;
}

}  // namespace varnosk::fuzz
