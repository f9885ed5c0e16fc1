#pragma once
// The text of a window's error box, the same in the Qt window, the Windows window and the page:
// the failure's message by the error-box rule (errorBoxText), with a long quoted text shortened.
//
// A field may hold megabytes (a paste), and the conversion failure quotes all of it. A box that
// laid out the whole text froze the window for many seconds and pushed the reason out of sight,
// so a quoted text longer than its two ends is shown as its first and last `quotedEndLength`
// characters with "..." between, and the reason after it stays in view. The exception keeps the
// whole message, and varnosk-calc and the Python module show it whole.

#include <cstddef>
#include <string>

#include "numeric/exceptions.h"

namespace varnosk {

inline constexpr std::size_t quotedEndLength = 100;

// The quoted text is what stands between the message's first and last apostrophe, as
// "'%s' is not a valid floating point value" quotes a field. A cut never splits a UTF-8
// character.
std::string windowErrorBoxText(const Exception& failure);

}  // namespace varnosk
