#include "window_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace {

// The original first, then fonts drawn to its proportions, then what any Debian desktop has.
const QStringList& standInFamilies() {
    static const QStringList families{
        QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    return families;
}

QString installedStandIn() {
    for (const QString& family : standInFamilies()) {
        if (QFontDatabase::hasFamily(family)) {
            return family;
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QFont windowFont(int characterHeight) {
    static const QString family = installedStandIn();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // The original's text is 13 pixels high for 11-pixel characters: keep that proportion.
    const int tallestText =
        scaleCoordinate(characterHeight, designTextHeight, designCharacterHeight);
    for (int pixels = characterHeight; pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= tallestText) {
            break;
        }
    }
    return font;
}

int textHeightOf(const QFont& font) {
    return QFontMetrics(font).height();
}

int characterHeightAt(int density, bool japaneseDefault) {
    const int defaultPoints = japaneseDefault ? 9 : 8;
    const int defaultHeight = scaleCoordinate(defaultPoints, density, 72);
    if (defaultHeight == designCharacterHeight) {
        return designCharacterHeight;
    }
    return scaleCoordinate(designCharacterHeight, density, designDensity);
}

int scaleCoordinate(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}
