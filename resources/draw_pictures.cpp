// Draws the pictures the window shows and writes them as XPM files: the triangle diagram and the
// application icon in the caption bar. The same drawings go into the Windows program's resources
// as a BMP file (the diagram, 16 bits a pixel, 5 a channel, as the XPM colours) and an ICO file
// (the icon at the same three sizes).
//
// The windows load the committed output of this program, so start-up reads small pictures in a
// format Qt reads without plug-ins and draws nothing itself. Run it again only to change them:
//   cmake --build <build dir> --target varnosk_draw_pictures
//   <build dir>/resources/varnosk_draw_pictures resources
// varnosk.svg is the same icon for desktop menus; keep the two alike.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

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
    // The first line marks the format; the second says where the file comes from.
    out << "/* XPM */\n"
        << "/* Drawn by resources/draw_pictures.cpp: change the drawing there, not here. */\n"
        << "static const char* const " << variable << "[] = {\n\"" << picture.width() << ' '
        << picture.height() << ' ' << symbols.size() << ' ' << width << "\",\n";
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

// Little-endian fields, as BMP and ICO files hold them.
void append16(QByteArray& bytes, unsigned value) {
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>((value >> 8) & 0xFF));
}

void append32(QByteArray& bytes, std::uint32_t value) {
    append16(bytes, value & 0xFFFF);
    append16(bytes, value >> 16);
}

// The 40-byte header that BMP files and ICO images share.
void appendInfoHeader(QByteArray& bytes, int width, int height, int bitsPerPixel, int compression,
                      std::uint32_t imageSize, std::uint32_t pixelsPerMetre) {
    append32(bytes, 40);
    append32(bytes, static_cast<std::uint32_t>(width));
    append32(bytes, static_cast<std::uint32_t>(height));
    append16(bytes, 1);  // planes
    append16(bytes, static_cast<unsigned>(bitsPerPixel));
    append32(bytes, static_cast<std::uint32_t>(compression));
    append32(bytes, imageSize);
    append32(bytes, pixelsPerMetre);
    append32(bytes, pixelsPerMetre);
    append32(bytes, 0);  // no colour table
    append32(bytes, 0);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// A Windows bitmap of 16 bits a pixel with the bit-field masks 0x7C00, 0x03E0 and 0x001F: five
// bits a channel, the colours the XPM file holds. Rows bottom first, each padded to 4 bytes.
bool writeBmp(const QImage& picture, const QString& path) {
    constexpr int fileHeaderSize = 14;
    constexpr int infoHeaderSize = 40;
    constexpr int maskSize = 12;
    constexpr int bitFields = 3;
    constexpr std::uint32_t pixelsPerMetre = 2834;  // 72 pixels per inch
    const int rowSize = (picture.width() * 2 + 3) / 4 * 4;
    const auto pixelBytes = static_cast<std::uint32_t>(rowSize * picture.height());
    const std::uint32_t pixelOffset = fileHeaderSize + infoHeaderSize + maskSize;
    QByteArray bytes("BM");
    append32(bytes, pixelOffset + pixelBytes);
    append32(bytes, 0);
    append32(bytes, pixelOffset);
    appendInfoHeader(bytes, picture.width(), picture.height(), 16, bitFields, pixelBytes,
                     pixelsPerMetre);
    append32(bytes, 0x7C00);
    append32(bytes, 0x03E0);
    append32(bytes, 0x001F);
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            append16(bytes, static_cast<unsigned>((qRed(pixel) >> 3) << 10 |
                                                  (qGreen(pixel) >> 3) << 5 | qBlue(pixel) >> 3));
        }
        bytes.append(rowSize - picture.width() * 2, '\0');
    }
    return writeFile(path, bytes);
}

// An icon file with one 32-bit image a size (colour with alpha, and the one-bit mask that older
// readers use), largest last.
bool writeIco(const std::vector<QImage>& pictures, const QString& path) {
    constexpr int directoryHeaderSize = 6;
    constexpr int entrySize = 16;
    std::vector<QByteArray> images;
    for (const QImage& picture : pictures) {
        const int width = picture.width();
        const int height = picture.height();
        const int maskRowSize = (width + 31) / 32 * 4;
        QByteArray image;
        appendInfoHeader(image, width, height * 2, 32, 0,
                         static_cast<std::uint32_t>((width * 4 + maskRowSize) * height), 0);
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                append32(image, static_cast<std::uint32_t>(qAlpha(pixel)) << 24 |
                                    static_cast<std::uint32_t>(qRed(pixel)) << 16 |
                                    static_cast<std::uint32_t>(qGreen(pixel)) << 8 |
                                    static_cast<std::uint32_t>(qBlue(pixel)));
            }
        }
        for (int y = height - 1; y >= 0; --y) {
            QByteArray row(maskRowSize, '\0');
            for (int x = 0; x < width; ++x) {
                if (qAlpha(picture.pixel(x, y)) < 128) {  // as the XPM file's "None"
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
                }
            }
            image.append(row);
        }
        images.push_back(image);
    }
    QByteArray bytes;
    append16(bytes, 0);
    append16(bytes, 1);  // icons
    append16(bytes, static_cast<unsigned>(images.size()));
    auto offset = static_cast<std::uint32_t>(directoryHeaderSize + entrySize * images.size());
    for (std::size_t k = 0; k < images.size(); ++k) {
        bytes.append(static_cast<char>(pictures[k].width() % 256));  // 0 would mean 256
        bytes.append(static_cast<char>(pictures[k].height() % 256));
        bytes.append(2, '\0');  // no palette, reserved
        append16(bytes, 1);     // planes
        append16(bytes, 32);
        append32(bytes, static_cast<std::uint32_t>(images[k].size()));
        append32(bytes, offset);
        offset += static_cast<std::uint32_t>(images[k].size());
    }
    for (const QByteArray& image : images) {
        bytes.append(image);
    }
    return writeFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir directory(QString::fromLocal8Bit(argv[1]));
    const QImage diagram = drawTriangleDiagram();
    const std::vector<QImage> icons{drawIcon(16), drawIcon(32), drawIcon(48)};
    const bool written =
        writeXpm(diagram, directory.filePath("triangle.xpm"), "triangle_xpm") &&
        writeXpm(icons[0], directory.filePath("varnosk-16.xpm"), "varnosk_16_xpm") &&
        writeXpm(icons[1], directory.filePath("varnosk-32.xpm"), "varnosk_32_xpm") &&
        writeXpm(icons[2], directory.filePath("varnosk-48.xpm"), "varnosk_48_xpm") &&
        writeBmp(diagram, directory.filePath("triangle.bmp")) &&
        writeIco(icons, directory.filePath("varnosk.ico"));
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
