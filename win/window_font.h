#pragma once
// The window's font and how the layout follows the screen density.
//
// The layout is given in pixels for an 11-pixel "MS Sans Serif" at 96 pixels per inch, whose text
// is 13 pixels high. Where that font is missing the system's font mapper puts its own stand-in in.

#include <windows.h>

namespace varnosk::win {

// The height in pixels of the window font's characters at 96 pixels per inch.
inline constexpr int designCharacterHeight = 11;
// The height of the text "0" in that font at that density.
inline constexpr int designTextHeight = 13;
inline constexpr int designDensity = 96;
// A field is as high as its font's text plus its border.
inline constexpr int fieldBorderHeight = 8;

// The screen's density in pixels per inch.
int screenDensity();

// True where the system's default character set is Japanese, whose default font is larger.
bool japaneseDefaultCharacterSet();

// The character height of the window's font on a screen of `density` pixels per inch: the
// design height scaled to the density, unless the design height already is the platform's
// default font height there (8 points; 9 where the default character set is Japanese).
int characterHeightAt(int density, bool japaneseDefault);

// "MS Sans Serif" with characters `characterHeight` pixels high; the caller deletes it.
HFONT createWindowFont(int characterHeight);

// The size of `text` drawn in `font`.
SIZE textExtentOf(HFONT font, const wchar_t* text);

}  // namespace varnosk::win
