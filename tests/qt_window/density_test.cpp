// The window on a screen of 144 pixels per inch (run with QT_FONT_DPI=144): the font follows
// the density, every component moves and grows by the ratio of the text heights, the outer
// size stays, and Qt's own scaling does not apply the density a second time.

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "component_table.h"
#include "fitted_label.h"
#include "window_fixture.h"
#include "window_font.h"

using namespace varnosk::testing;
using namespace varnosk::ui;

namespace {

int scaled(int value, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

class DensityTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;

  private slots:
    void initTestCase() {
        QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY()), 144);
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    }

    void init() { form = &freshMainWindow(); }

    // The font's character height at a density: scaled from 11 pixels at 96, except where 11
    // already is the platform's default height there (8 points, 9 for a Japanese default).
    void characterHeights_data() {
        QTest::addColumn<int>("density");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<int>("height");
        QTest::newRow("96") << 96 << false << 11;
        QTest::newRow("99: 8 points is 11 pixels") << 99 << false << 11;
        QTest::newRow("120") << 120 << false << 14;
        QTest::newRow("144: 16.5 rounds away from zero") << 144 << false << 17;
        QTest::newRow("192") << 192 << false << 22;
        QTest::newRow("88, Japanese default: 9 points is 11 pixels") << 88 << true << 11;
        QTest::newRow("88") << 88 << false << 10;
    }

    void characterHeights() {
        QFETCH(int, density);
        QFETCH(bool, japanese);
        QFETCH(int, height);
        QCOMPARE(characterHeightAt(density, japanese), height);
    }

    void componentsGrowByTheTextHeightRatio() {
        const int newHeight = QFontMetrics(form->font()).height();
        const int oldHeight = textHeightOf(windowFont(designCharacterHeight));
        QVERIFY2(newHeight * 10 >= oldHeight * 14,
                 qPrintable(QStringLiteral("%1 / %2").arg(newHeight).arg(oldHeight)));
        QSize extent;
        for (const Component& component : components) {
            const QWidget* widget = form->findChild<QWidget*>(component.name);
            const QRect old = component.geometry;
            const int left = scaled(old.left(), newHeight, oldHeight);
            const int top = scaled(old.top(), newHeight, oldHeight);
            const int right = scaled(old.left() + old.width(), newHeight, oldHeight);
            int bottom = scaled(old.top() + old.height(), newHeight, oldHeight);
            if (qobject_cast<const QLineEdit*>(widget)) {
                bottom = top + newHeight + 8;
            } else if (qobject_cast<const FittedLabel*>(widget)) {
                bottom = top + newHeight;
            }
            QCOMPARE(widget->geometry(), QRect(left, top, right - left, bottom - top));
            QCOMPARE(widget->font(), form->font());
            extent = extent.expandedTo(QSize(right, bottom));
        }
        QCOMPARE(form->page->size(), extent);
    }

    // The outer size stays 447 by 259, so the larger layout scrolls.
    void outerSizeStaysAndTheLayoutScrolls() {
        QCOMPARE(form->frameGeometry(), QRect(508, 219, 447, 259));
        QVERIFY(form->scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(form->scrollArea->verticalScrollBar()->isVisible());
        // The diagram keeps its own size; only its area grows.
        QCOMPARE(form->Image1->pixmap().size(), QSize(133, 76));
    }

    // Labels still fit their (scaled) places, and the commands work as at 96.
    void labelsFitAndCommandsWork() {
        for (FittedLabel* label : form->page->findChildren<FittedLabel*>()) {
            QVERIFY2(QFontMetricsF(label->font()).horizontalAdvance(label->text()) *
                             label->textScale() <=
                         label->width() + 0.01,
                     qPrintable(label->objectName()));
        }
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QCOMPARE(form->Edit8->text(), QStringLiteral("38.650249457423"));
    }

    // The separator's 138 dashes stay separate: on each row that shows them, 138 runs of the
    // text colour with the window's face between them.
    void separatorDashesStaySeparate() {
        const QImage picture = form->Label11->grab().toImage();
        const QColor ink = form->Label11->palette().color(QPalette::WindowText);
        const QColor face = form->palette().color(QPalette::Window);
        int inkedRows = 0;
        for (int y = 0; y < picture.height(); ++y) {
            int runs = 0;
            bool inRun = false;
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel(picture.pixel(x, y));
                QVERIFY(pixel == ink || pixel == face);
                runs += pixel == ink && !inRun ? 1 : 0;
                inRun = pixel == ink;
            }
            if (runs > 0) {
                ++inkedRows;
                QCOMPARE(runs, 138);
            }
        }
        QVERIFY(inkedRows > 0);
    }
};

VARNOSK_WINDOW_TEST_MAIN(DensityTest)
#include "density_test.moc"
