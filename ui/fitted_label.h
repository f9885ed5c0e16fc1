#pragma once
// A label that keeps the geometry it was given, whatever the font.
//
// The window's layout is fixed in pixels for an 11-pixel sans-serif whose glyphs are narrower
// than those of the fonts that stand in for it here: "Distance:" or the separator's 138 dashes
// would run past their tabulated widths and into the fields beside them. Such a text is drawn
// squeezed horizontally to fit instead, so nothing moves and nothing is cut off; a text that
// fits is drawn as any label draws it.

#include <QLabel>

class FittedLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

    // The horizontal scale at which the text is drawn: 1, or less when it would not fit.
    qreal textScale() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
