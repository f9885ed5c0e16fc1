#pragma once
// The window's font at the screen's density.
//
// The layout is given for an 11-pixel "MS Sans Serif" (resources/form_density.h). Where that font
// is missing the system's font mapper puts its own stand-in in.

#include <windows.h>

#include "resources/form_density.h"

namespace varnosk::win {

using form::characterHeightAt;
using form::designCharacterHeight;
using form::designDensity;
using form::designTextHeight;

// The screen's density in pixels per inch.
int screenDensity();

// True where the system's default character set is Japanese, whose default font is larger.
bool japaneseDefaultCharacterSet();

// "MS Sans Serif" with characters `characterHeight` pixels high; the caller deletes it.
HFONT createWindowFont(int characterHeight);

// The size of `text` drawn in `font`.
SIZE textExtentOf(HFONT font, const wchar_t* text);

}  // namespace varnosk::win
