/*
 * Creates the window's font and measures text and density on the screen's device context, which
 * each function borrows and releases before returning.
 */
#include "window_font.h"

#include <cwchar>

#include "system_error.h"

namespace varnosk::win {

namespace {

constexpr UINT japaneseCodePage = 932;

}  // namespace

int screenDensity() {
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return density;
}

bool japaneseDefaultCharacterSet() {
    return GetACP() == japaneseCodePage;
}

HFONT createWindowFont(int characterHeight) {
    // A negative height asks for the character height, internal leading excluded.
    HFONT font = CreateFontW(-characterHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    // A missing typeface does not lead here, because the font mapper substitutes another; null
    // means no font was created.
    if (font == nullptr) {
        failWithSystemError("Cannot create the window's font");
    }
    return font;
}

SIZE textExtentOf(HFONT font, const wchar_t* text) {
    // Stays 0 by 0 if the measurement fails, as its result is not checked.
    SIZE size{};
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    GetTextExtentPoint32W(screen, text, static_cast<int>(std::wcslen(text)), &size);
    // The caller's font must leave the context before release, since a font still selected must
    // not be deleted.
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return size;
}

}  // namespace varnosk::win
