// The two commands as a user meets them: texts typed into the fields, a click on the button,
// the texts and boxes that follow.

#include <QSignalSpy>
#include <QTest>

#include "window_fixture.h"

using namespace varnosk::testing;
using namespace varnosk::ui;

namespace {

// Drives the main window through its two buttons and compares field texts and recorded boxes with
// fixed expectations. Fields gathers one tool's inputs, results and button, so a test can fill,
// press and read either tool the same way; texts pair with fields by position alone. The
// data-driven tests take a row from their _data function, set the inputs, click, then look at the
// boxes before the results. The tests build on the starting state that init() fetches, and some
// press a button without filling in the inputs first.
struct Fields {
    QList<QLineEdit*> inputs;
    QList<QLineEdit*> results;
    QPushButton* button;
};

// The list order is the order of the data rows: start latitude and longitude, then end latitude
// and longitude. Edit11 and Edit12 therefore come third and fourth, whatever their numbers
// suggest.
Fields gpsFields(TForm1& form) {
    return {
        {form.Edit1, form.Edit2, form.Edit11, form.Edit12}, {form.Edit3, form.Edit4}, form.Button1};
}

Fields triangleFields(TForm1& form) {
    return {
        {form.Edit5, form.Edit6, form.Edit7}, {form.Edit8, form.Edit9, form.Edit10}, form.Button2};
}

// QCOMPARE leaves only this helper when it fails. With lists of unequal length the test is marked
// failed and no field is written, but the calling test function still goes on to its click.
void setTexts(const QList<QLineEdit*>& fields, const QStringList& texts) {
    QCOMPARE(fields.size(), texts.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        fields[i]->setText(texts[i]);
    }
}

QStringList textsOf(const QList<QLineEdit*>& fields) {
    QStringList texts;
    for (const QLineEdit* field : fields) {
        texts << field->text();
    }
    return texts;
}

}  // namespace

// Qt Test runs the private slots as test functions, except that init() runs before each one and a
// slot ending in _data supplies the rows for the slot of the same name.
class CommandsTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;

  private slots:
    // Runs before each data row as well as before each plain test, so a row can expect untouched
    // result fields and no boxes from the row before. The pointer does not own the window.
    void init() { form = &freshMainWindow(); }

    // Pins the state other tests start from: unchangedResultFieldIsLeftAlone() presses Button1
    // with these inputs as they stand, and nextCommandWorksAfterAFailure() replaces only single
    // fields.
    void startingTexts() {
        QCOMPARE(textsOf(gpsFields(*form).inputs),
                 (QStringList{"22.53458", "113.920587", "22.5246", "113.92195167"}));
        QCOMPARE(textsOf(gpsFields(*form).results), (QStringList{"?", "?"}));
        QCOMPARE(textsOf(triangleFields(*form).inputs), (QStringList{"200", "180", "10"}));
        QCOMPARE(textsOf(triangleFields(*form).results), (QStringList{"?", "?", "?"}));
    }

    void gpsShowsDistanceAndBearing_data() {
        QTest::addColumn<QStringList>("inputs");   // Edit1, Edit2, Edit11, Edit12
        QTest::addColumn<QStringList>("results");  // Edit3, Edit4
        QTest::newRow("starting texts")
            << QStringList{"22.53458", "113.920587", "22.5246", "113.92195167"}
            << QStringList{"1119.7950070891", "172.801392194187"};
        // Exchanging the points keeps the distance and turns the bearing by half a circle:
        // 172.801392194187 + 180 = 352.801392194187.
        QTest::newRow("start and end exchanged")
            << QStringList{"22.5246", "113.92195167", "22.53458", "113.920587"}
            << QStringList{"1119.7950070891", "352.801392194187"};
        QTest::newRow("start equals end")
            << QStringList{"22.5", "113.9", "22.5", "113.9"} << QStringList{"0", "90"};
        // The nullptr becomes a null QString, which the test reads as "do not compare the
        // distance". An empty string would not do, since it is not null and would be compared.
        QTest::newRow("same latitude, end to the west")
            << QStringList{"10", "20", "10", "19"} << QStringList{nullptr, "90"};
        QTest::newRow("same latitude, end to the east")
            << QStringList{"10", "19", "10", "20"} << QStringList{nullptr, "90"};
    }

    void gpsShowsDistanceAndBearing() {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, results);
        const Fields gps = gpsFields(*form);
        setTexts(gps.inputs, inputs);
        QTest::mouseClick(gps.button, Qt::LeftButton);
        QCOMPARE(shownBoxes(), QStringList());
        if (!results[0].isNull()) {
            QCOMPARE(form->Edit3->text(), results[0]);
        }
        QCOMPARE(form->Edit4->text(), results[1]);
        // A press must leave the inputs exactly as typed, not rewritten in some normal form.
        QCOMPARE(textsOf(gps.inputs), inputs);
    }

    void triangleShowsSideAndAngles_data() {
        QTest::addColumn<QStringList>("inputs");   // a, b, angle A
        QTest::addColumn<QStringList>("results");  // c, angle B, angle C
        // A braced list cannot stand to the right of <<, so the typed parameters are what turn the
        // braces into QStringLists.
        const auto row = [](const char* tag, QStringList inputs, QStringList results) {
            QTest::newRow(tag) << inputs << results;
        };
        row("starting texts", {"200", "180", "10"},
            {"38.650249457423", "116.030345875717", "53.9696541242827"});
        row("negative angle", {"200", "180", "-10"},
            {"38.650249457423", "116.030345875717", "53.9696541242827"});
        // 350 degrees describes the same triangle as -10, yet the last digits differ from the row
        // above (38.6502494574208 against 38.650249457423). Results are compared as exact texts,
        // so a change in the order of arithmetic can break a row.
        row("angle plus a turn", {"200", "180", "350"},
            {"38.6502494574208", "116.03034587572", "53.9696541242812"});
        // The three angles add up to 60 + 65.2087191028549 + 54.7912808971447 = 179.9999999999996,
        // just short of 180.
        row("sum just below 180", {"200", "180", "60"},
            {"190.78784028339", "65.2087191028549", "54.7912808971447"});
        row("right angle", {"200", "180", "90"},
            {"269.072480941475", "48.0127875041831", "41.9872124958165"});
        row("obtuse entered angle", {"200", "180", "100"},
            {"291.38062528593", "137.471281690268", "37.4712816902677"});
        row("3 4 5", {"3", "4", "90"},
            {"5.00000000000001", "36.8698976458439", "53.1301023541557"});
        row("equilateral", {"100", "100", "60"}, {"100", "59.9999999999998", "59.9999999999998"});
        row("equal B0 and C0", {"100", "100", "120"},
            {"173.205080756888", "150", "29.9999999999998"});
        row("obtuse B restored", {"100", "99.5", "5"},
            {"8.71639305987656", "90.7853397776765", "84.2146602223235"});
        row("B just over 90 shows its supplement", {"100", "99.7", "4"},
            {"6.97587541596786", "89.5367169057047", "85.5367169057046"});
        // With no angle between them the sides lie on one line, and c is their difference, 200 -
        // 180 = 20. The next row swaps the sides and expects the same texts; at 180 degrees c is
        // the sum, 380.
        row("flat, a longer", {"200", "180", "0"}, {"20", "180", "0"});
        row("flat, b longer", {"180", "200", "0"}, {"20", "180", "0"});
        row("straight angle", {"200", "180", "180"}, {"380", "180", "0"});
        row("negative side", {"-200", "180", "10"},
            {"378.557998484881", "174.736173908027", "-4.73617390802684"});
        row("area below the double range", {"1E-100", "1E-100", "10"},
            {"1.74311485495317E-101", "180", "0"});
        // Blanks before and after a number are accepted, and the fields keep them, since the
        // inputs are compared afterwards. A blank inside a number is a failure row further down.
        row("blanks around the numbers", {" 200 ", "  180", "10  "},
            {"38.650249457423", "116.030345875717", "53.9696541242827"});
    }

    void triangleShowsSideAndAngles() {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, results);
        const Fields triangle = triangleFields(*form);
        setTexts(triangle.inputs, inputs);
        QTest::mouseClick(triangle.button, Qt::LeftButton);
        QCOMPARE(shownBoxes(), QStringList());
        QCOMPARE(textsOf(triangle.results), results);
        QCOMPARE(textsOf(triangle.inputs), inputs);
        // The other tool's results must still show their starting texts: a press writes to its own
        // tool only.
        QCOMPARE(textsOf(gpsFields(*form).results), (QStringList{"?", "?"}));
    }

    // A distance that is not a number is shown as such after its report; the bearing still is.
    void gpsShowsNanDistanceAfterItsDomainError() {
        setTexts(gpsFields(*form).inputs, {"0", "0", "0", "2E18"});
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        // A domain error alone does not fail the press: its box is shown and both results are
        // still written.
        QCOMPARE(shownBoxes(), QStringList{domainErrorBox("asin: DOMAIN error")});
        QCOMPARE(form->Edit3->text(), QStringLiteral("NAN"));
        QCOMPARE(form->Edit4->text(), QStringLiteral("90"));
    }

    // Every failure happens before the first write: the result fields keep what they showed.
    void failureChangesNoResultField_data() {
        // Chooses the tool, so that one test body serves the failures of both.
        QTest::addColumn<bool>("gps");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("boxes");
        const QString invalid = errorBox("Invalid floating point operation.");
        const QString overflow = errorBox("Floating point overflow.");
        const QString asin = domainErrorBox("asin: DOMAIN error");
        const auto notANumber = [](const char* text) {
            return errorBox(QStringLiteral("'%1' is not a valid floating point value.").arg(text));
        };
        const auto triangle = [](const char* tag, QStringList inputs, QStringList boxes) {
            QTest::newRow(tag) << false << inputs << boxes;
        };
        const auto gps = [](const char* tag, QStringList inputs, QStringList boxes) {
            QTest::newRow(tag) << true << inputs << boxes;
        };
        triangle("side a not a number", {"abc", "180", "10"}, {notANumber("abc")});
        // Two fields are bad but one box is expected, naming side b: the first failure in reading
        // order ends the press.
        triangle("side b not a number, angle too", {"200", "1,5", "x"}, {notANumber("1,5")});
        triangle("angle empty", {"200", "180", ""}, {notANumber("")});
        triangle("blank inside a number", {"200", "1 80", "10"}, {notANumber("1 80")});
        triangle("full-width digits", {"200", "180", "\uFF11\uFF10"}, {notANumber("\uFF11\uFF10")});
        // 1E400 is beyond a double (about 1.8E308) but within the 80-bit extended format (about
        // 1.2E4932), so it counts as a number that overflows. 1E5000 in the next row is beyond
        // both and is reported as not a number.
        triangle("side beyond the double range", {"1E400", "180", "10"}, {overflow});
        triangle("side beyond the extended range", {"1E5000", "180", "10"}, {notANumber("1E5000")});
        triangle("zero side", {"0", "180", "10"}, {invalid});
        triangle("both sides zero", {"0", "0", "10"}, {invalid});
        triangle("equal sides, no angle", {"100", "100", "0"}, {invalid});
        // The domain-error box comes first and the error that ends the press comes last. The next
        // row expects three equal domain boxes, so repeated reports are not merged.
        triangle("sine above one at a right angle", {"2.9", "3.3", "90"}, {asin, invalid});
        triangle("angle beyond the cosine", {"200", "180", "1E18"}, {asin, asin, asin, invalid});
        triangle("sides whose square overflows", {"1E78", "1E78", "10"}, {overflow});
        // 1E-200 squared is 1E-400, below the smallest double, whereas the 1E-100 sides among the
        // successful rows still give a c.
        triangle("sides so small that c is zero", {"1E-200", "1E-200", "10"}, {invalid});
        gps("end latitude not a number", {"22.53458", "113.920587", "abc", "113.92195167"},
            {notANumber("abc")});
        gps("first bad field is named", {"22.53458", "x1", "y2", "113.92195167"},
            {notANumber("x1")});
        // The last field, "y", is bad too, but the overflow in the first field ends the press
        // before it is reported.
        gps("start latitude beyond the double range", {"1E400", "113.920587", "22.5246", "y"},
            {overflow});
        // The quotient is about 1E10 / 1E-300 = 1E310, beyond the 1.8E308 a double can hold.
        gps("bearing quotient beyond the double range", {"1E-300", "0", "0", "1E10"}, {overflow});
        // The distance reports its domain error and goes on; then the bearing fails on a mean
        // latitude whose cosine is not a number, and neither result is written.
        gps("mean latitude beyond the cosine", {"6E17", "0", "600000000000001000", "1"},
            {asin, invalid});
    }

    void failureChangesNoResultField() {
        QFETCH(bool, gps);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, boxes);
        const Fields fields = gps ? gpsFields(*form) : triangleFields(*form);
        setTexts(fields.inputs, inputs);
        // Texts no command would write, one of them with an undo history and a selection.
        QStringList before;
        for (QLineEdit* result : fields.results) {
            result->setText(QStringLiteral("earlier %1").arg(result->objectName()));
            before << result->text();
        }
        // Typing comes after setText(), which clears the undo history; the keystroke creates the
        // entry that canUndo() looks for below.
        QTest::keyClicks(fields.results[0], QStringLiteral("!"));
        fields.results[0]->setSelection(2, 3);
        // Read again because the "!" was typed after the first copy was taken.
        before[0] = fields.results[0]->text();

        QTest::mouseClick(fields.button, Qt::LeftButton);
        QCOMPARE(shownBoxes(), boxes);
        QCOMPARE(textsOf(fields.results), before);
        // Writing a field again, even with the same text, would drop its selection and undo
        // history, so these two checks catch a write that comparing texts would miss.
        QCOMPARE(fields.results[0]->selectedText(), before[0].mid(2, 3));
        QVERIFY(qobject_cast<EditField*>(fields.results[0])->canUndo());
        QCOMPARE(textsOf(fields.inputs), inputs);
    }

    // A press that produces the text a field already shows leaves that field alone: caret,
    // selection and undo history stay, and no change is reported.
    void unchangedResultFieldIsLeftAlone() {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Edit3->text(), QStringLiteral("1119.7950070891"));
        // An edit that ends where it began leaves something to undo.
        form->Edit3->setFocus();
        // Puts the caret at the end without selecting, so the X lands behind the last digit and
        // Backspace removes just that.
        form->Edit3->end(false);
        QTest::keyClick(form->Edit3, Qt::Key_X);
        QTest::keyClick(form->Edit3, Qt::Key_Backspace);
        // Five characters from index 4 of "1119.7950070891" are ".7950", the text expected after
        // the press.
        form->Edit3->setSelection(4, 5);
        form->Edit4->setText(QStringLiteral("typed by the user"));
        // The spies are created after the preparations, so they count only changes made by the
        // press.
        QSignalSpy distanceChanges(form->Edit3, &QLineEdit::textChanged);
        QSignalSpy bearingChanges(form->Edit4, &QLineEdit::textChanged);

        // click() runs the command without taking the focus, which would drop the selection.
        form->Button1->click();
        QVERIFY(form->Edit3->hasFocus());
        QCOMPARE(distanceChanges.count(), 0);
        QCOMPARE(form->Edit3->selectionStart(), 4);
        QCOMPARE(form->Edit3->selectedText(), QStringLiteral(".7950"));
        QVERIFY(form->Edit3->canUndo());
        // The field the user typed into is overwritten with the result.
        QCOMPARE(bearingChanges.count(), 1);
        QCOMPARE(form->Edit4->text(), QStringLiteral("172.801392194187"));
        QCOMPARE(shownBoxes(), QStringList());
    }

    // After a failure and its box, the next press computes normally, and a second failure is
    // reported the same way.
    void nextCommandWorksAfterAFailure() {
        setTexts(triangleFields(*form).inputs, {"0", "180", "10"});
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        // Only the failing side is put right; the other two inputs must have survived the failed
        // press.
        form->Edit5->setText(QStringLiteral("200"));
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        QCOMPARE(textsOf(triangleFields(*form).results),
                 (QStringList{"38.650249457423", "116.030345875717", "53.9696541242827"}));
        form->Edit11->setText(QStringLiteral("abc"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        form->Edit11->setText(QStringLiteral("22.5246"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(textsOf(gpsFields(*form).results),
                 (QStringList{"1119.7950070891", "172.801392194187"}));
        // Four presses leave two boxes, in the order of the failures; the successful presses
        // between them add none.
        QCOMPARE(shownBoxes(),
                 (QStringList{errorBox("Invalid floating point operation."),
                              errorBox("'abc' is not a valid floating point value.")}));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc file included below must follow its
// definition.
VARNOSK_WINDOW_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
