#include "window_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLocale>
#include <QStringList>

namespace varnosk::ui {

namespace {

// The original first, then fonts drawn to its proportions, then what any Debian desktop has.
const QStringList& standInFamilies() {
    static const QStringList families{
        QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
        QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    return families;
}

// A family of the font database, without the " [foundry]" that tells apart families of the
// same name from several foundries.
QStringView familyNameOf(const QString& entry) {
    const qsizetype foundry = entry.indexOf(QLatin1String(" ["));
    return QStringView(entry).left(foundry < 0 ? entry.size() : foundry);
}

// The first of the stand-ins that is installed, by the font's own family name. Asking
// QFontDatabase::hasFamily instead has fontconfig resolve each name as an alias, which took
// more of the start-up than everything else the choice does.
QString installedStandIn() {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : standInFamilies()) {
        for (const QString& entry : installed) {
            if (familyNameOf(entry).compare(family, Qt::CaseInsensitive) == 0) {
                return family;
            }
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

QFont windowFontAt(int density) {
    const bool japanese = QLocale::system().language() == QLocale::Japanese;
    return windowFont(characterHeightAt(density, japanese));
}

}  // namespace varnosk::ui
