#include "fitted_label.h"

#include <QFontMetricsF>
#include <QPainter>

qreal FittedLabel::textScale() const {
    const qreal textWidth = QFontMetricsF(font()).horizontalAdvance(text());
    return textWidth > width() ? width() / textWidth : 1.0;
}

void FittedLabel::paintEvent(QPaintEvent* event) {
    const qreal scale = textScale();
    if (scale == 1.0 || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, 1.0);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPointF(0, fontMetrics().ascent()), text());
}
