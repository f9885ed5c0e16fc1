#pragma once
// The window's font and how the layout follows the screen density.
//
// The layout is given in pixels for an 11-pixel "MS Sans Serif" at 96 pixels per inch, whose
// text is 13 pixels high. That font is rarely installed here, so the first installed of a few
// look-alikes stands in for it, at the largest pixel size up to the wanted character height
// whose text is no higher than the original's; the labels and fields then keep their heights.

#include <QFont>

namespace varnosk::ui {

// The height in pixels of the original's characters at 96 pixels per inch.
inline constexpr int designCharacterHeight = 11;
// The height of the text "0" in the original font at that density.
inline constexpr int designTextHeight = 13;
inline constexpr int designDensity = 96;

// The stand-in font for a character height of `characterHeight` pixels.
QFont windowFont(int characterHeight);

// The height of the text "0" in `font`.
int textHeightOf(const QFont& font);

// The character height of the window's font on a screen of `density` pixels per inch: the
// design height scaled to the density, unless the design height already is the platform's
// default font height there (8 points; 9 where the default character set is Japanese).
int characterHeightAt(int density, bool japaneseDefault);

// The window's font on a screen of `density` pixels per inch, by the rule above; the system's
// language says whether the default character set is Japanese.
QFont windowFontAt(int density);

// Scales a coordinate by numerator / denominator, rounding halves away from zero.
int scaleCoordinate(int value, int numerator, int denominator);

}  // namespace varnosk::ui
