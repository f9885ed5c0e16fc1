/*
 * Keeps a window's two scroll bars in step with the room its components need, and moves the
 * components when a bar moves. The extent has to be set before update can find a bar necessary, as
 * it starts at zero. Both update and scroll move the components through scrollTo, which alone
 * changes the recorded offset.
 */
#include "scroll_bars.h"

#include <algorithm>

namespace varnosk::win {

namespace {

// A bar's arrow moves the components by this many pixels.
constexpr int scrollLine = 8;

}  // namespace

// Which bars are needed is decided on the client area as it would be without them, since a bar
// takes room from the other direction; otherwise a bar, once shown, would keep itself.
void ScrollBars::update(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    int width = client.right + ((style & WS_VSCROLL) != 0 ? barWidth : 0);
    int height = client.bottom + ((style & WS_HSCROLL) != 0 ? barHeight : 0);
    bool horizontal = width < extent_.cx;
    bool vertical = height < extent_.cy;
    if (horizontal) {
        height -= barHeight;
        vertical = height < extent_.cy;
    }
    // A vertical bar narrows the view and can make a horizontal one necessary: with an extent of
    // 400 by 600, an area of 410 by 500 and 17-pixel bars, the width falls to 393 and both appear.
    if (vertical) {
        width -= barWidth;
        if (!horizontal && width < extent_.cx) {
            horizontal = true;
            height -= barHeight;
        }
    }
    const int bars[] = {SB_HORZ, SB_VERT};
    const LONG extents[] = {extent_.cx, extent_.cy};
    const int pages[] = {width, height};
    const bool needed[] = {horizontal, vertical};
    for (int k = 0; k < 2; ++k) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        // Positions run from 0 to the extent less 1. A range of 0 with a page of 1 leaves nothing
        // to scroll, which makes Windows hide the bar.
        info.nMax = needed[k] ? extents[k] - 1 : 0;
        info.nPage = needed[k] ? static_cast<UINT>(std::max(pages[k], 1)) : 1;
        SetScrollInfo(window, bars[k], &info, TRUE);
    }
    // Growing the window may leave the components scrolled further than the bars now allow.
    scrollTo(window, GetScrollPos(window, SB_HORZ), GetScrollPos(window, SB_VERT));
}

void ScrollBars::scroll(HWND window, int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, bar, &info);
    int position = info.nPos;
    switch (request) {
        case SB_LINEUP:
            position -= scrollLine;
            break;
        case SB_LINEDOWN:
            position += scrollLine;
            break;
        case SB_PAGEUP:
            position -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            position += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            position = info.nTrackPos;
            break;
        case SB_TOP:
            position = info.nMin;
            break;
        case SB_BOTTOM:
            position = info.nMax;
            break;
        default:
            return;
    }
    // The furthest position puts the last page against the end: extent 500 and page 400 give 499 -
    // 400 + 1 = 100. The nMax taken for SB_BOTTOM is brought down to this too.
    const int last = std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1);
    position = std::clamp(position, info.nMin, last);
    if (bar == SB_HORZ) {
        scrollTo(window, position, scrolled_.y);
    } else {
        scrollTo(window, scrolled_.x, position);
    }
}

void ScrollBars::scrollTo(HWND window, int x, int y) {
    if (x == scrolled_.x && y == scrolled_.y) {
        return;
    }
    // The shift is old minus new, so a larger position moves the components left or up; it has to
    // be computed before scrolled_ is overwritten.
    ScrollWindowEx(window, scrolled_.x - x, scrolled_.y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    scrolled_ = {x, y};
    SetScrollPos(window, SB_HORZ, x, TRUE);
    SetScrollPos(window, SB_VERT, y, TRUE);
}

}  // namespace varnosk::win
