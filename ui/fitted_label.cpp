/*
 * Paints a label's text as usual when it fits, squeezed horizontally when it is too wide, or as
 * filled strokes when it is a squeezed run of dashes. The measuring happens in fit(), which keeps
 * its result in a mutable member; both getters and the painting read it from there.
 */
#include "fitted_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace varnosk::ui {

namespace {

bool isRunOfDashes(const QString& text) {
    return !text.isEmpty() && text.count(u'-') == text.size();
}

}  // namespace

qreal FittedLabel::textScale() const {
    return fit().scale;
}

QVector<QRect> FittedLabel::dashes() const {
    return fit().dashes;
}

const FittedLabel::Fit& FittedLabel::fit() const {
    const QString caption = text();
    // The initial width of -1 matches no real widget, so the first call always measures.
    if (fit_.width == width() && fit_.font == font() && fit_.text == caption) {
        return fit_;
    }
    fit_ = {caption, font(), width(), 1.0, {}};
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(caption);
    if (textWidth > width()) {
        fit_.scale = width() / textWidth;
    }
    // With 138 dashes the strokes need at least 276 pixels; a narrower label gets squeezed text.
    const qsizetype count = caption.size();
    // Each dash needs a pixel of its own and one of background after it.
    if (!isRunOfDashes(caption) || fit_.scale == 1.0 || width() < 2 * count) {
        return fit_;
    }
    // The stroke lies where the font draws its hyphen, on whole pixels, at least one thick.
    QPainterPath outline;
    outline.addText(0, QFontMetricsF(font()).ascent(), font(), QStringLiteral("-"));
    const QRectF hyphen = outline.boundingRect();
    const int thickness = qMax(1, qRound(hyphen.height()));
    const int top = qRound(hyphen.center().y() - thickness / 2.0);
    fit_.dashes.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // Edges come from the index, not a repeated rounded step, so errors don't add up: 3 dashes
        // in 10 pixels start at 0, 3 and 6 and are 2, 2 and 3 wide.
        const int left = static_cast<int>(i * width() / count);
        const int next = static_cast<int>((i + 1) * width() / count);
        fit_.dashes.append(QRect(left, top, next - left - 1, thickness));
    }
    return fit_;
}

void FittedLabel::paintEvent(QPaintEvent* event) {
    const Fit& fitted = fit();
    const qreal scale = fitted.scale;
    if (scale == 1.0 || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!fitted.dashes.isEmpty()) {
        const QColor ink = palette().color(foregroundRole());
        for (const QRect& stroke : fitted.dashes) {
            painter.fillRect(stroke, ink);
        }
        return;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Only x is scaled, so the glyphs keep their height and baseline.
    painter.scale(scale, 1.0);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPointF(0, fontMetrics().ascent()), text());
}

}  // namespace varnosk::ui
