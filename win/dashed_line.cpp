#include "dashed_line.h"

#include <algorithm>
#include <cwchar>

namespace varnosk::win {

bool isRunOfDashes(const wchar_t* text) {
    return text != nullptr && *text != L'\0' && std::wcsspn(text, L"-") == std::wcslen(text);
}

// The font's own hyphen, drawn black on white into a bitmap of our own and read back: a raster
// font such as "MS Sans Serif" has no outline to ask for its extent.
HyphenRows hyphenRowsOf(HFONT font) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previousFont = SelectObject(memory, font);
    SIZE size{};
    GetTextExtentPoint32W(memory, L"-", 1, &size);
    size.cx = std::max<LONG>(size.cx, 1);
    size.cy = std::max<LONG>(size.cy, 1);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HyphenRows rows{size.cy / 2, 1};  // where no hyphen can be found
    if (picture != nullptr) {
        HGDIOBJ previousPicture = SelectObject(memory, picture);
        const RECT whole{0, 0, size.cx, size.cy};
        FillRect(memory, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(memory, RGB(0, 0, 0));
        SetBkMode(memory, TRANSPARENT);
        TextOutW(memory, 0, 0, L"-", 1);
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        int first = -1;
        int last = -1;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                // Dark enough in every channel to count as ink, smoothing included.
                if ((pixels[y * size.cx + x] & 0x808080) != 0x808080) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        if (first >= 0) {
            rows = {first, last - first + 1};
        }
        SelectObject(memory, previousPicture);
        DeleteObject(picture);
    }
    SelectObject(memory, previousFont);
    DeleteDC(memory);
    return rows;
}

void drawDashedLine(HDC dc, const RECT& area, int count, HyphenRows rows) {
    const int width = area.right - area.left;
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    const HBRUSH ink = GetSysColorBrush(COLOR_WINDOWTEXT);
    for (int k = 0; k < count; ++k) {
        // From the dash's share of the width, the last pixel stays background.
        const RECT dash{area.left + k * width / count, area.top + rows.top,
                        area.left + (k + 1) * width / count - 1,
                        area.top + rows.top + rows.thickness};
        FillRect(dc, &dash, ink);
    }
}

}  // namespace varnosk::win
