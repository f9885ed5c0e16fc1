#include <windows.h>

#include "system_text.h"

namespace varnosk::cli {

std::vector<std::string> systemSpellings(char32_t character) {
    // A UTF-8 code page spells every character as UTF-8 already; the characters asked for here
    // are all in the Basic Multilingual Plane.
    if (GetACP() == CP_UTF8 || character > 0xFFFF) {
        return {};
    }
    const wchar_t wide = static_cast<wchar_t>(character);
    char bytes[8];
    BOOL usedDefault = FALSE;
    // No best fit: a code page without the character must not offer a look-alike for it.
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                           sizeof bytes, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) {
        return {};
    }
    return {std::string(bytes, static_cast<std::size_t>(length))};
}

std::string utf8Of(std::string_view text) {
    if (isUtf8(text)) {
        return std::string(text);
    }
    const int size = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLength);
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace varnosk::cli
