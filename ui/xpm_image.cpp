/*
 * Decodes XPM data through a colour table indexed by the pixel's character. The strings are taken
 * in order: the header, the colour lines, then the rows. Input that does not fit this scheme, at
 * whatever stage that shows, goes whole to QImage's own reader and the partial work is dropped.
 */
#include "xpm_image.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varnosk::ui {

namespace {

// The colour of one line of the colour table, "<symbol> c #RRGGBB" or "<symbol> c None";
// false for anything else.
bool readColour(const char* line, QRgb& colour) {
    // The symbol is skipped unread because it may itself be a space; the caller has ruled out an
    // empty line.
    const char* key = line + 1;
    while (*key == ' ' || *key == '\t') {
        ++key;
    }
    if (key[0] != 'c' || (key[1] != ' ' && key[1] != '\t')) {
        return false;
    }
    const char* value = key + 2;
    while (*value == ' ' || *value == '\t') {
        ++value;
    }
    if (std::strcmp(value, "None") == 0) {
        colour = qRgba(0, 0, 0, 0);
        return true;
    }
    if (value[0] != '#' || std::strlen(value) != 7 ||
        std::strspn(value + 1, "0123456789abcdefABCDEF") != 6) {
        return false;
    }
    // The top byte makes the colour opaque: "#FF8000" becomes 0xFFFF8000.
    colour = 0xFF000000u | static_cast<QRgb>(std::strtoul(value + 1, nullptr, 16));
    return true;
}

}  // namespace

QImage imageFromXpm(const char* const* xpm) {
    int width = 0;
    int height = 0;
    int colours = 0;
    int charactersPerPixel = 0;
    if (std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &charactersPerPixel) != 4 ||
        charactersPerPixel != 1 || width <= 0 || height <= 0 || colours <= 0 || colours > 256) {
        return QImage(xpm);
    }
    std::array<QRgb, 256> table{};
    std::array<bool, 256> known{};
    bool transparent = false;
    for (int k = 0; k < colours; ++k) {
        const char* line = xpm[1 + k];
        // Unsigned, since a character above 127 could otherwise give a negative index.
        const auto symbol = static_cast<unsigned char>(line[0]);
        if (symbol == '\0' || !readColour(line, table[symbol])) {
            return QImage(xpm);
        }
        known[symbol] = true;
        transparent = transparent || qAlpha(table[symbol]) == 0;
    }
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rows follow the header and colour lines: with 3 colours, row 0 is xpm[4].
        const auto* row = reinterpret_cast<const unsigned char*>(xpm[1 + colours + y]);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // A short row ends in '\0', which is no symbol.
            if (!known[row[x]]) {
                return QImage(xpm);
            }
            // Both formats hold 32-bit pixels, so one write serves either.
            out[x] = table[row[x]];
        }
    }
    return image;
}

}  // namespace varnosk::ui
