#pragma once
// A label that keeps the geometry it was given, whatever the font.
//
// The window's layout is fixed in pixels for an 11-pixel sans-serif whose glyphs are narrower
// than those of the fonts that stand in for it here: "Distance:" or the separator's 138 dashes
// would run past their tabulated widths and into the fields beside them. Such a text is drawn
// squeezed horizontally to fit instead, so nothing moves and nothing is cut off; a text that
// fits is drawn as any label draws it.
//
// A run of dashes is the one text that squeezing spoils: smoothed into fewer pixels than it has
// dashes, it becomes a grey band. It is drawn as a dashed line instead, one sharp dash in the
// text colour for each "-", the label's width shared out evenly among them, with a pixel of the
// background between neighbours; at 96 pixels per inch the separator's 138 dashes are then 3
// pixels apart across its 414. The text itself stays, for screen readers and for anyone who
// reads the label.

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QVector>

namespace varnosk::ui {

class FittedLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

    // The horizontal scale at which the text is drawn: 1, or less when it would not fit.
    qreal textScale() const;

    // The rectangles in which a squeezed run of dashes is drawn, left to right; empty when the
    // text is drawn as text.
    QVector<QRect> dashes() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // How the text is drawn in the label's font and width, worked out again only when one of
    // the three changes: measuring 138 dashes and the hyphen's outline took more of the first
    // frame than drawing them.
    struct Fit {
        QString text;
        QFont font;
        int width = -1;
        qreal scale = 1.0;
        QVector<QRect> dashes;
    };
    const Fit& fit() const;

    mutable Fit fit_;
};

}  // namespace varnosk::ui
