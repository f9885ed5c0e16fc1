// The window as tabulated: caption, place and size, the 28 components with their geometry and
// texts, the diagram, fonts that keep the layout, scroll bars, accessible names.

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "component_table.h"
#include "fitted_label.h"
#include "pictures.h"
#include "window_fixture.h"
#include "xpm_image.h"

using namespace varnosk::testing;
using namespace varnosk::ui;

Q_DECLARE_METATYPE(const varnosk::testing::Component*)
Q_DECLARE_METATYPE(const char* const*)

namespace {

QString accessibleNameOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

bool isDark(QRgb pixel) {
    return qGray(pixel) < 96;
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;

  private slots:
    void init() { form = &freshMainWindow(); }

    void windowCaptionPlaceAndSize() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Varnosk V1.0"));
        // The offscreen platform draws no frame, so the outer size is the client size here.
        QCOMPARE(form->frameGeometry(), QRect(508, 219, 447, 259));
        QVERIFY(!form->windowIcon().isNull());
        QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));
        QCOMPARE(form->windowFlags() & Qt::WindowMaximizeButtonHint, Qt::WindowMaximizeButtonHint);
    }

    void eachComponent_data() {
        QTest::addColumn<const Component*>("component");
        for (const Component& component : components) {
            QTest::newRow(component.name) << &component;
        }
    }

    void eachComponent() {
        QFETCH(const Component*, component);
        QWidget* widget = form->findChild<QWidget*>(component->name);
        QVERIFY(widget != nullptr);
        QVERIFY(widget->inherits(component->kind));
        QCOMPARE(widget->parentWidget(), form->page);
        QCOMPARE(widget->geometry(), component->geometry);
        QVERIFY(widget->isVisible());
        QVERIFY(widget->isEnabled());
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(field->text(), QString::fromLatin1(component->text));
            QVERIFY(!field->isReadOnly());
            QCOMPARE(field->focusPolicy(), Qt::StrongFocus);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text(), QString::fromLatin1(component->text));
        } else if (component->text != nullptr) {
            auto* label = qobject_cast<FittedLabel*>(widget);
            QVERIFY(label != nullptr);
            QCOMPARE(label->text(), QString::fromLatin1(component->text));
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }

    // The window holds these 28 and nothing else that a user could see or reach.
    void nothingElseInTheWindow() {
        QStringList names;
        for (const QWidget* child : form->page->findChildren<QWidget*>()) {
            names << child->objectName();
        }
        names.sort();
        QStringList expected;
        for (const Component& component : components) {
            expected << QString::fromLatin1(component.name);
        }
        expected.sort();
        QCOMPARE(names, expected);
        QCOMPARE(form->page->size(), QSize(425, 225));
    }

    // Labels keep their tabulated size in any font: a text too wide is drawn narrower instead
    // of running into its field, and no text is higher than its label.
    void labelsKeepTheirGeometryWhateverTheFont() {
        QVERIFY(QFontMetrics(form->font()).height() <= 13);
        for (FittedLabel* label : form->page->findChildren<FittedLabel*>()) {
            const QFontMetricsF metrics(label->font());
            QVERIFY2(metrics.height() <= label->height(), qPrintable(label->objectName()));
            QVERIFY2(metrics.horizontalAdvance(label->text()) * label->textScale() <=
                         label->width() + 0.01,
                     qPrintable(label->objectName()));
        }
        // 138 dashes are wider than 414 pixels in any font installed here.
        QVERIFY(form->Label11->textScale() < 1.0);
    }

    // The separator is a dashed line across its whole width: 138 dashes 3 pixels apart in the
    // text colour, the window's face between neighbours and above and below; its text stays
    // for screen readers.
    void separatorIsADashedLine() {
        const QImage picture = form->Label11->grab().toImage();
        const QColor ink = form->Label11->palette().color(QPalette::WindowText);
        const QColor face = form->palette().color(QPalette::Window);
        QString pattern;
        int inkedRows = 0;
        for (int y = 0; y < picture.height(); ++y) {
            QString row;
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel(picture.pixel(x, y));
                row += pixel == ink ? u'#' : pixel == face ? u'.' : u'?';
            }
            if (row != QString(picture.width(), u'.')) {
                pattern = row;
                ++inkedRows;
            }
        }
        QCOMPARE(inkedRows, 1);
        QCOMPARE(pattern, QStringLiteral("##.").repeated(138));
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Label11)->text(QAccessible::Name),
                 QString(138, u'-'));
    }

    void backgroundIsTheButtonFace() {
        QCOMPARE(form->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
        const QImage window = form->grab().toImage();
        // Between the columns, below the separator: nothing but the window's face.
        QCOMPARE(QColor(window.pixel(200, 150)), QApplication::palette().color(QPalette::Button));
    }

    // The diagram is drawn at its own size at the top left of its area; the strips to its right
    // and below show the window's face.
    void diagramAtItsOwnSize() {
        QCOMPARE(form->Image1->pixmap().size(), QSize(133, 76));
        const QImage area = form->Image1->grab().toImage();
        const QColor face = QApplication::palette().color(QPalette::Button);
        QCOMPARE(QColor(area.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(QColor(area.pixel(135, 40)), face);
        QCOMPARE(QColor(area.pixel(60, 79)), face);
        // The bottom side b runs from corner A to corner B.
        QVERIFY(isDark(area.pixel(40, 66)) || isDark(area.pixel(40, 67)));
        QVERIFY(isDark(area.pixel(100, 67)) || isDark(area.pixel(100, 66)));
    }

    // The pictures are read from the program's XPM data without Qt's reader, pixel for pixel
    // as that reader gives them; an XPM of another kind is left to it.
    void picturesReadAsQtReadsThem_data() {
        QTest::addColumn<const char* const*>("xpm");
        for (const NamedPicture& picture : allPictures()) {
            QTest::newRow(picture.resource) << picture.xpm;
        }
        static const char* const twoCharacters[] = {"2 1 2 2", "aa c #102030", "bb c None", "aabb"};
        QTest::newRow("two characters a pixel") << static_cast<const char* const*>(twoCharacters);
        static const char* const namedColour[] = {"2 1 2 1", "a c red", "b c #FFFFFF", "ab"};
        QTest::newRow("a colour by name") << static_cast<const char* const*>(namedColour);
        static const char* const shortRow[] = {"3 1 1 1", "a c #000000", "aa"};
        QTest::newRow("a row too short") << static_cast<const char* const*>(shortRow);
    }

    void picturesReadAsQtReadsThem() {
        QFETCH(const char* const*, xpm);
        const QImage ours = imageFromXpm(xpm);
        const QImage qts(xpm);
        QCOMPARE(ours.size(), qts.size());
        QCOMPARE(ours.hasAlphaChannel(), qts.hasAlphaChannel());
        QCOMPARE(ours.convertToFormat(QImage::Format_ARGB32),
                 qts.convertToFormat(QImage::Format_ARGB32));
    }

    void theIconHasItsThreeSizes() {
        QCOMPARE(applicationIcon().availableSizes(),
                 (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
    }

    // Resizing moves and stretches nothing; a client area below 425 by 225 scrolls the
    // components rather than squeezing them.
    void resizingScrollsInsteadOfMoving() {
        QCOMPARE(form->scrollArea->horizontalScrollBar()->isVisible(), false);
        QCOMPARE(form->scrollArea->verticalScrollBar()->isVisible(), false);

        form->resize(300, 150);
        QTest::qWait(0);
        QVERIFY(form->scrollArea->horizontalScrollBar()->isVisible());
        QVERIFY(form->scrollArea->verticalScrollBar()->isVisible());
        QCOMPARE(form->Edit1->geometry(), QRect(304, 8, 121, 21));
        form->scrollArea->horizontalScrollBar()->setValue(100);
        QCOMPARE(form->page->mapTo(form, QPoint(0, 0)).x(), -100);

        form->resize(800, 600);
        QTest::qWait(0);
        QVERIFY(!form->scrollArea->horizontalScrollBar()->isVisible());
        QCOMPARE(form->page->mapTo(form, QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(form->Button1->geometry(), QRect(344, 200, 75, 25));
        QCOMPARE(form->page->size(), QSize(425, 225));
    }

    // Screen readers name each field by its label, the buttons by their captions.
    void accessibleNames_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("name");
        const char* const rows[][2] = {
            {"Edit1", "sNS:"},  {"Edit2", "sEW:"},      {"Edit11", "eNS:"},
            {"Edit12", "eEW:"}, {"Edit3", "Distance:"}, {"Edit4", "Angle:"},
            {"Edit5", "a:"},    {"Edit6", "b:"},        {"Edit7", "Angle A"},
            {"Edit8", "c:"},    {"Edit9", "Angle B"},   {"Edit10", "Angle C"},
            {"Button1", "Gps"}, {"Button2", "Angle"},   {"Image1", "Triangle diagram"}};
        for (const auto& [widget, name] : rows) {
            QTest::newRow(widget) << QString::fromLatin1(widget) << QString::fromLatin1(name);
        }
    }

    void accessibleNames() {
        QFETCH(QString, widget);
        QFETCH(QString, name);
        QCOMPARE(accessibleNameOf(form->findChild<QWidget*>(widget)), name);
    }
};

VARNOSK_WINDOW_TEST_MAIN(LayoutTest)
#include "layout_test.moc"
