#pragma once
// The main window's scroll bars. At a screen density above the design's the components grow
// while the window's outer size stays, so they may no longer fit its client area: then a bar
// appears in each direction in which they do not, and moving it moves the components, not the
// window.

#include <windows.h>

namespace varnosk::win {

class ScrollBars {
  public:
    // The extent of the components: their largest right and bottom edges, unscrolled.
    void setExtent(SIZE extent) { extent_ = extent; }

    // After the client area of `window` has changed size (WM_SIZE): shows, hides or resizes
    // the bars.
    void update(HWND window);

    // A request from one of the window's own bars (WM_HSCROLL or WM_VSCROLL without a control);
    // `bar` is SB_HORZ or SB_VERT.
    void scroll(HWND window, int bar, WORD request);

  private:
    void scrollTo(HWND window, int x, int y);

    SIZE extent_{};
    POINT scrolled_{};  // how far the bars have moved the components
};

}  // namespace varnosk::win
