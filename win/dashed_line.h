#pragma once
// The separator, a label of 138 dashes, drawn as a dashed line whatever the font.
//
// The layout gives it 414 pixels: 3 for each dash of the original 11-pixel font. A stand-in
// font draws its dashes wider (Wine's takes 4 pixels each), so as text the line would end cut
// off after about 104 of them. Drawn as the Qt window draws it instead: one sharp dash in the
// text colour for each "-", the label's width shared out evenly among them, with a pixel of the
// window's colour between neighbours, on the rows where the font draws its hyphen; at 96 pixels
// per inch that is 138 dashes 3 pixels apart. The label keeps its text for screen readers.

#include <windows.h>

namespace varnosk::win {

// True for a caption made of dashes only.
bool isRunOfDashes(const wchar_t* text);

// The rows, from the top of a line of text, that `font` inks for its hyphen.
struct HyphenRows {
    int top;
    int thickness;
};
HyphenRows hyphenRowsOf(HFONT font);

// Draws `count` dashes across `area` of `dc` on `rows`, the rest of the area in the window's
// colour.
void drawDashedLine(HDC dc, const RECT& area, int count, HyphenRows rows);

}  // namespace varnosk::win
