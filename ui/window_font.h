#pragma once
// The window's font at the screen's density.
//
// The layout is given for an 11-pixel "MS Sans Serif" (resources/form_density.h). That font is
// rarely installed here, so the first installed of a few look-alikes stands in for it, at the
// largest pixel size up to the wanted character height whose text is no higher than the
// original's; the labels and fields then keep their heights.

#include <QFont>

#include "resources/form_density.h"

namespace varnosk::ui {

using form::characterHeightAt;
using form::designCharacterHeight;
using form::designDensity;
using form::designTextHeight;
using form::scaleCoordinate;

// The stand-in font for a character height of `characterHeight` pixels.
QFont windowFont(int characterHeight);

// The height of the text "0" in `font`.
int textHeightOf(const QFont& font);

// The window's font on a screen of `density` pixels per inch, by the rule above; the system's
// language says whether the default character set is Japanese.
QFont windowFontAt(int density);

}  // namespace varnosk::ui
