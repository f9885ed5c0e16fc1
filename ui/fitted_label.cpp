#include "fitted_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

bool isRunOfDashes(const QString& text) {
    return !text.isEmpty() && text.count(u'-') == text.size();
}

}  // namespace

qreal FittedLabel::textScale() const {
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    return textWidth > width() ? width() / textWidth : 1.0;
}

QVector<QRect> FittedLabel::dashes() const {
    const QString caption = text();
    const qsizetype count = caption.size();
    // Each dash needs a pixel of its own and one of background after it.
    if (!isRunOfDashes(caption) || textScale() == 1.0 || width() < 2 * count) {
        return {};
    }
    // The stroke lies where the font draws its hyphen, on whole pixels, at least one thick.
    QPainterPath outline;
    outline.addText(0, QFontMetricsF(font()).ascent(), font(), QStringLiteral("-"));
    const QRectF hyphen = outline.boundingRect();
    const int thickness = qMax(1, qRound(hyphen.height()));
    const int top = qRound(hyphen.center().y() - thickness / 2.0);
    QVector<QRect> strokes;
    strokes.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const int left = static_cast<int>(i * width() / count);
        const int next = static_cast<int>((i + 1) * width() / count);
        strokes.append(QRect(left, top, next - left - 1, thickness));
    }
    return strokes;
}

void FittedLabel::paintEvent(QPaintEvent* event) {
    const qreal scale = textScale();
    if (scale == 1.0 || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QVector<QRect> strokes = dashes();
    if (!strokes.isEmpty()) {
        for (const QRect& stroke : strokes) {
            painter.fillRect(stroke, palette().color(foregroundRole()));
        }
        return;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, 1.0);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPointF(0, fontMetrics().ascent()), text());
}
