// Draws the pictures the window shows and writes them as XPM files: the triangle diagram and the
// application icon in the caption bar.
//
// The window loads the committed output of this program, so start-up reads small pictures in a
// format Qt reads without plug-ins and draws nothing itself. Run it again only to change them:
//   cmake --build <build dir> --target varnosk_draw_pictures
//   <build dir>/resources/varnosk_draw_pictures resources
// varnosk.svg is the same icon for desktop menus; keep the two alike.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>
#include <map>

namespace {

// Sides a and b meet at corner A and enclose the entered angle; c joins B and C.
QImage drawTriangleDiagram() {
    QImage picture(133, 76, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(QPolygonF{{9.5, 66.5}, {123.5, 67.5}, {119.5, 13.5}});

    // Corners in capitals, sides in small letters, each 5 to 8 pixels high.
    QFont capitals(QStringLiteral("DejaVu Sans"));
    capitals.setPixelSize(10);
    QFont smalls(capitals);
    smalls.setPixelSize(9);
    const auto letter = [&](const QFont& font, QPointF centre, QChar name) {
        QPainterPath path;
        path.addText(0, 0, font, QString(name));
        painter.fillPath(path.translated(centre - path.boundingRect().center()), Qt::black);
    };
    letter(capitals, {4.5, 66.5}, u'A');
    letter(capitals, {128.5, 68.5}, u'B');
    letter(capitals, {125.5, 6.5}, u'C');
    letter(smalls, {63.5, 34.5}, u'a');
    letter(smalls, {70.5, 72.5}, u'b');
    letter(smalls, {128.5, 39.5}, u'c');
    return picture;
}

// A white triangle with its corner dots on a blue rounded square, as in varnosk.svg.
QImage drawIcon(int size) {
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2b, 0x5f, 0x9e));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPolygonF corners{{12, 50}, {54, 50}, {50, 12}};
    painter.drawPolygon(corners);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf2, 0xb7, 0x05));
    for (const QPointF& corner : corners) {
        painter.drawEllipse(corner, 5, 5);
    }
    return picture;
}

// Five bits a channel, so the files stay small; fully transparent pixels become "None".
QString xpmColourOf(QRgb pixel) {
    if (qAlpha(pixel) < 128) {
        return QStringLiteral("None");
    }
    const auto channel = [](int value) { return ((value >> 3) * 255 + 15) / 31; };
    return QStringLiteral("#%1%2%3")
        .arg(channel(qRed(pixel)), 2, 16, QLatin1Char('0'))
        .arg(channel(qGreen(pixel)), 2, 16, QLatin1Char('0'))
        .arg(channel(qBlue(pixel)), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool writeXpm(const QImage& picture, const QString& path, const char* variable) {
    std::map<QString, QString> symbols;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            symbols.emplace(xpmColourOf(picture.pixel(x, y)), QString());
        }
    }
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.+-*=#@$%&");
    const int width = symbols.size() <= static_cast<std::size_t>(alphabet.size()) ? 1 : 2;
    int next = 0;
    for (auto& [colour, symbol] : symbols) {
        symbol = width == 1
                     ? QString(alphabet[next])
                     : QString(alphabet[next / alphabet.size()]) + alphabet[next % alphabet.size()];
        ++next;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        return false;
    }
    QTextStream out(&file);
    out << "/* XPM */\nstatic const char* const " << variable << "[] = {\n\"" << picture.width()
        << ' ' << picture.height() << ' ' << symbols.size() << ' ' << width << "\",\n";
    for (const auto& [colour, symbol] : symbols) {
        out << '"' << symbol << " c " << colour << "\",\n";
    }
    for (int y = 0; y < picture.height(); ++y) {
        out << '"';
        for (int x = 0; x < picture.width(); ++x) {
            out << symbols[xpmColourOf(picture.pixel(x, y))];
        }
        out << (y + 1 < picture.height() ? "\",\n" : "\"};\n");
    }
    out.flush();
    return out.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    const bool written =
        writeXpm(drawTriangleDiagram(), directory.filePath("triangle.xpm"), "triangle_xpm") &&
        writeXpm(drawIcon(16), directory.filePath("varnosk-16.xpm"), "varnosk_16_xpm") &&
        writeXpm(drawIcon(32), directory.filePath("varnosk-32.xpm"), "varnosk_32_xpm") &&
        writeXpm(drawIcon(48), directory.filePath("varnosk-48.xpm"), "varnosk_48_xpm");
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
