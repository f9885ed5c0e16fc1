// How long a press of "Gps" or "Angle" takes, from the click to the last result written, in
// the real window on the offscreen platform; beside each, the same command's work without the
// window (reading the texts, computing, making the result texts), for the share the window adds.
//
// A command leaves a field alone when it already shows the result, so every press starts with
// the result fields set back to "?": each press then writes all its results, as a first press
// does. The reset is inside the timed block, on both sides.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <string>
#include <vector>

#include "Unit1.h"
#include "numeric/number_text.h"
#include "tools/gps.h"
#include "tools/triangle.h"

namespace {

using varnosk::ui::TForm1;

class FailureRecorder : public varnosk::ExceptionReporter {
  public:
    void reportException(const varnosk::Exception& failure) override {
        messages.push_back(failure.message());
    }
    std::vector<std::string> messages;
};

std::string textOf(const QLineEdit* field) {
    return field->text().toStdString();
}

}  // namespace

class CommandLatency : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        form_ = std::make_unique<TForm1>(reporter_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanup() {
        const std::string failures = reporter_.messages.empty() ? "" : reporter_.messages.front();
        QVERIFY2(reporter_.messages.empty(), failures.c_str());
        form_.reset();
    }

    void pressGps() {
        QBENCHMARK {
            form_->Edit3->setText(QStringLiteral("?"));
            form_->Edit4->setText(QStringLiteral("?"));
            QTest::mouseClick(form_->Button1, Qt::LeftButton);
        }
        QCOMPARE(form_->Edit3->text(), QStringLiteral("1119.7950070891"));
        QCOMPARE(form_->Edit4->text(), QStringLiteral("172.801392194187"));
    }

    void corePressGps() {
        const char separator = form_->decimalSeparator();
        std::string distance, bearing;
        QBENCHMARK {
            form_->Edit3->setText(QStringLiteral("?"));
            form_->Edit4->setText(QStringLiteral("?"));
            const double lat1 = varnosk::readNumber(textOf(form_->Edit1), separator);
            const double lon1 = varnosk::readNumber(textOf(form_->Edit2), separator);
            const double lat2 = varnosk::readNumber(textOf(form_->Edit11), separator);
            const double lon2 = varnosk::readNumber(textOf(form_->Edit12), separator);
            distance =
                varnosk::floatToText(varnosk::CalcDistance(lon1, lat1, lon2, lat2), separator);
            bearing = varnosk::floatToText(varnosk::CalcBearing(lon1, lat1, lon2, lat2), separator);
        }
        QCOMPARE(distance, std::string("1119.7950070891"));
        QCOMPARE(bearing, std::string("172.801392194187"));
    }

    void pressAngle() {
        QBENCHMARK {
            form_->Edit8->setText(QStringLiteral("?"));
            form_->Edit9->setText(QStringLiteral("?"));
            form_->Edit10->setText(QStringLiteral("?"));
            QTest::mouseClick(form_->Button2, Qt::LeftButton);
        }
        QCOMPARE(form_->Edit8->text(), QStringLiteral("38.650249457423"));
        QCOMPARE(form_->Edit9->text(), QStringLiteral("116.030345875717"));
        QCOMPARE(form_->Edit10->text(), QStringLiteral("53.9696541242827"));
    }

    void corePressAngle() {
        const char separator = form_->decimalSeparator();
        std::string c, angleB, angleC;
        QBENCHMARK {
            form_->Edit8->setText(QStringLiteral("?"));
            form_->Edit9->setText(QStringLiteral("?"));
            form_->Edit10->setText(QStringLiteral("?"));
            const double a = varnosk::readNumber(textOf(form_->Edit5), separator);
            const double b = varnosk::readNumber(textOf(form_->Edit6), separator);
            const double angle = varnosk::readNumber(textOf(form_->Edit7), separator);
            const varnosk::TriangleSolution s = varnosk::SolveTriangle(a, b, angle);
            c = varnosk::floatToText(s.c, separator);
            angleB = varnosk::floatToText(s.angleB, separator);
            angleC = varnosk::floatToText(s.angleC, separator);
        }
        QCOMPARE(c, std::string("38.650249457423"));
        QCOMPARE(angleB, std::string("116.030345875717"));
        QCOMPARE(angleC, std::string("53.9696541242827"));
    }

  private:
    FailureRecorder reporter_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(CommandLatency)
#include "command_latency.moc"
