// Field texts under a locale whose decimal separator is a comma (run with LC_ALL=de_DE.UTF-8):
// the window reads and writes numbers with it, and the starting texts, written with a point,
// are not numbers there.

#include <QTest>

#include "decimal_separator.h"
#include "window_fixture.h"

using namespace varnosk::testing;
using namespace varnosk::ui;

class LocaleTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;

  private slots:
    void init() { form = &freshMainWindow(); }

    void separatorOfALocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<char>("separator");
        QTest::newRow("C") << "C" << '.';
        QTest::newRow("English") << "en_US" << '.';
        QTest::newRow("German") << "de_DE" << ',';
        QTest::newRow("French") << "fr_FR" << ',';
        // The Arabic decimal separator is one character but not one byte.
        QTest::newRow("Arabic, Egypt") << "ar_EG" << '.';
    }

    void separatorOfALocale() {
        QFETCH(QString, locale);
        QFETCH(char, separator);
        QCOMPARE(decimalSeparatorOf(QLocale(locale)), separator);
    }

    void theSystemLocaleDecides() {
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
        QCOMPARE(form->decimalSeparator(), ',');
    }

    void startingTextsAreNotNumbersHere() {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(shownBoxes(),
                 QStringList{errorBox("'22.53458' is not a valid floating point value.")});
        QCOMPARE(form->Edit3->text(), QStringLiteral("?"));
    }

    void commandsReadAndWriteWithTheComma() {
        form->Edit1->setText(QStringLiteral("22,53458"));
        form->Edit2->setText(QStringLiteral("113,920587"));
        form->Edit11->setText(QStringLiteral("22,5246"));
        form->Edit12->setText(QStringLiteral("113,92195167"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Edit3->text(), QStringLiteral("1119,7950070891"));
        QCOMPARE(form->Edit4->text(), QStringLiteral("172,801392194187"));
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QCOMPARE(form->Edit8->text(), QStringLiteral("38,650249457423"));
        QCOMPARE(shownBoxes(), QStringList());
    }
};

VARNOSK_WINDOW_TEST_MAIN(LocaleTest)
#include "locale_test.moc"
