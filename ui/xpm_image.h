#pragma once
// Pictures carried in the program as XPM data, read without Qt's image readers.
//
// QImage's own XPM reader looks up the characters of every pixel in a hash, at some two
// hundred instructions a pixel, and reading through QImageReader first looks for image
// plugins: together a few per cent of the window's start-up. The pictures here have one
// character a pixel and colours written as #RRGGBB or None, which a table of 256 colours maps
// directly.

#include <QImage>

namespace varnosk::ui {

// The picture that `xpm` describes: read directly when it has one character a pixel and
// colours of the form above, otherwise by Qt's reader.
QImage imageFromXpm(const char* const* xpm);

}  // namespace varnosk::ui
