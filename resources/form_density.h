#pragma once
// How the form's layout follows the screen density: the arithmetic that the Qt window (ui/) and
// the Windows window (win/) share, free of either toolkit. It stands beside Unit1.ui because its
// figures are the form's own: the form gives its layout in pixels for an 11-pixel "MS Sans Serif"
// at 96 pixels per inch, whose text "0" is 13 pixels high.
//
// At another density the font follows the density, and when its text height changes every
// component moves and grows by the same ratio; the outer size stays, so the window may need its
// scroll bars. Each window measures its own font and text, and places its own components.

namespace varnosk::form {

// The height in pixels of the form font's characters at 96 pixels per inch.
inline constexpr int designCharacterHeight = 11;
// The height of the text "0" in that font at that density.
inline constexpr int designTextHeight = 13;
inline constexpr int designDensity = 96;
// A field is as high as its font's text plus its border.
inline constexpr int fieldBorderHeight = 8;

// value x numerator / denominator, rounded to nearest with halves away from zero, as Windows'
// MulDiv rounds it; the denominator is positive.
constexpr int scaleCoordinate(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

// The character height of the window's font on a screen of `density` pixels per inch: the
// design height scaled to the density, unless the design height already is the platform's
// default font height there (8 points; 9 where the default character set is Japanese).
constexpr int characterHeightAt(int density, bool japaneseDefault) {
    constexpr int pointsPerInch = 72;
    const int defaultHeight = scaleCoordinate(japaneseDefault ? 9 : 8, density, pointsPerInch);
    if (defaultHeight == designCharacterHeight) {
        return designCharacterHeight;
    }
    return scaleCoordinate(designCharacterHeight, density, designDensity);
}

// A component's edges on the page, in pixels.
struct Edges {
    int left;
    int top;
    int right;
    int bottom;
};

// A component's edges once the window's text is `newTextHeight` pixels high where the layout
// was drawn for `oldTextHeight`: each edge scaled by their ratio.
constexpr Edges rescaled(const Edges& designed, int newTextHeight, int oldTextHeight) {
    return {scaleCoordinate(designed.left, newTextHeight, oldTextHeight),
            scaleCoordinate(designed.top, newTextHeight, oldTextHeight),
            scaleCoordinate(designed.right, newTextHeight, oldTextHeight),
            scaleCoordinate(designed.bottom, newTextHeight, oldTextHeight)};
}

// The height of a field whose font's text is `textHeight` pixels high.
constexpr int fieldHeight(int textHeight) {
    return textHeight + fieldBorderHeight;
}

}  // namespace varnosk::form
