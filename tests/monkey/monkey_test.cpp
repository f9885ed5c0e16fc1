// The window under a seeded stream of random user actions. Throughout, every press of a button
// is checked against the core (see command_watch.h) and every box against the known forms; after
// each batch the window must still take work from the event loop. Afterwards the starting texts
// must still give the worked examples, and memory must not grow with the number of actions.
//
// VARNOSK_MONKEY_SEED replays another stream, VARNOSK_MONKEY_ACTIONS sets the number of actions
// of the main run; a failure names its seed and the actions that led to it.

#include <malloc.h>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>
#include <utility>

#include "command_watch.h"
#include "monkey.h"
#include "numeric/exceptions.h"
#include "resident_memory.h"
#include "window_fixture.h"

using namespace varnosk::testing;
using namespace varnosk::monkey;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

// The sanitizer makes every event several times slower; the stream stays long enough to reach
// every kind of outcome many times over.
constexpr qint64 defaultActions = underAddressSanitizer ? 5000 : 15000;
constexpr qint64 actionsPerBatch = 500;
constexpr quint32 defaultSeed = 20261215;

qint64 numberFromEnvironment(const char* name, qint64 fallback) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

// A number text of the worked examples, written with the window's decimal separator.
QString inWindowNotation(const TForm1& form, const char* text) {
    return QString::fromLatin1(text).replace(u'.', QChar::fromLatin1(form.decimalSeparator()));
}

// The starting numbers; under a locale with a comma they are written with a comma, so that
// they still mean the worked examples.
std::array<std::pair<QLineEdit*, const char*>, 12> startingTexts(TForm1& form) {
    return {{{form.Edit1, "22.53458"},
             {form.Edit2, "113.920587"},
             {form.Edit11, "22.5246"},
             {form.Edit12, "113.92195167"},
             {form.Edit3, "?"},
             {form.Edit4, "?"},
             {form.Edit5, "200"},
             {form.Edit6, "180"},
             {form.Edit7, "10"},
             {form.Edit8, "?"},
             {form.Edit9, "?"},
             {form.Edit10, "?"}}};
}

void setStartingTexts(TForm1& form) {
    for (const auto& [field, text] : startingTexts(form)) {
        field->setText(inWindowNotation(form, text));
    }
}

// The same, as a user would put them back: each field's text selected and pasted over. Setting
// a text from the program would also empty QLineEdit's own record of the edits before it.
void pasteStartingTexts(TForm1& form) {
    for (const auto& [field, text] : startingTexts(form)) {
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(form.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(inWindowNotation(form, text));
        QTest::keyClick(form.windowHandle(), Qt::Key_V, Qt::ControlModifier);
        if (field->text() != inWindowNotation(form, text)) {
            qFatal("%s did not take its starting text", qPrintable(field->objectName()));
        }
    }
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

  private:
    TForm1* form = nullptr;
    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<CommandWatch> watch;

    // Runs `count` actions, each followed by the watch's accounting and a turn of the event
    // loop, then checks that nothing went wrong and the window still responds.
    void play(qint64 count) {
        for (qint64 i = 0; i < count; ++i) {
            monkey->act();
            QCoreApplication::processEvents();
            watch->actionEnded();
        }
        QVERIFY2(watch->problemCount() == 0,
                 qPrintable(QStringLiteral("%1 problems with seed %2; the first: %3")
                                .arg(watch->problemCount())
                                .arg(seed())
                                .arg(watch->problems().join(QStringLiteral("\n")))));
        QVERIFY2(windowResponds(),
                 qPrintable(QStringLiteral("the window stopped responding; seed %1, after: %2")
                                .arg(seed())
                                .arg(monkey->recentActions())));
    }

    // Something queued on the event loop runs, nothing modal or popped up stands in the way,
    // and the window is still shown, enabled and active.
    bool windowResponds() {
        bool ran = false;
        QTimer::singleShot(0, form, [&ran] { ran = true; });
        return QTest::qWaitFor([&ran] { return ran; }, 5000) &&
               QApplication::activeModalWidget() == nullptr &&
               QApplication::activePopupWidget() == nullptr && form->isVisible() &&
               form->isEnabled() && QApplication::activeWindow() == form;
    }

    static quint32 seed() {
        return static_cast<quint32>(numberFromEnvironment("VARNOSK_MONKEY_SEED", defaultSeed));
    }

  private slots:
    void initTestCase() {
        form = &freshMainWindow();
        qInfo("seed %u", seed());
        monkey = std::make_unique<Monkey>(*form, seed());
        watch = std::make_unique<CommandWatch>(*form, [this] { return monkey->recentActions(); });
    }

    // The watch must be able to fail: each sabotage below is one it has to notice.
    void theWatchSeesWhatGoesWrong_data() {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<bool>("noticed");
        QTest::newRow("none") << "none" << false;
        QTest::newRow("an input field changed by the press") << "input" << true;
        QTest::newRow("a wrong result") << "result" << true;
        QTest::newRow("a box after the press") << "box after" << true;
        QTest::newRow("an exception through the last net") << "escape" << true;
    }

    void theWatchSeesWhatGoesWrong() {
        QFETCH(QString, sabotage);
        QFETCH(bool, noticed);
        setStartingTexts(*form);
        // Connected before the watch, so it runs after the command and before the watch looks.
        QObject saboteur;
        connect(form->Button1, &QAbstractButton::clicked, &saboteur, [&] {
            if (sabotage == QStringLiteral("input")) {
                form->Edit12->setText(QStringLiteral("113.9"));
            } else if (sabotage == QStringLiteral("result")) {
                form->Edit4->setText(QStringLiteral("172.8"));
            }
        });
        CommandWatch probe(*form, [] { return QStringLiteral("sabotage"); });

        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          form->Button1->mapTo(form, form->Button1->rect().center()));
        if (sabotage == QStringLiteral("box after")) {
            application().reportException(varnosk::EOverflow());
        } else if (sabotage == QStringLiteral("escape")) {
            ThrowingObject target;
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&target, &event);
        }
        probe.actionEnded();
        watch->actionEnded();  // the main watch saw the same; its count must start clean

        QCOMPARE(probe.tally().presses, 1);
        QCOMPARE(probe.problemCount() > 0, noticed);
        if (!noticed) {
            QCOMPARE(form->Edit3->text(), inWindowNotation(*form, "1119.7950070891"));
        }
    }

    void randomActionsKeepEveryPromise() {
        setStartingTexts(*form);
        // The self-check above made the main watch complain on purpose.
        watch = std::make_unique<CommandWatch>(*form, [this] { return monkey->recentActions(); });
        const qint64 total = numberFromEnvironment("VARNOSK_MONKEY_ACTIONS", defaultActions);
        for (qint64 done = 0; done < total; done += actionsPerBatch) {
            play(qMin(actionsPerBatch, total - done));
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        const Tally& tally = watch->tally();
        qInfo(
            "%lld actions, %d presses: %d succeeded, %d conversion errors, %d overflows, "
            "%d invalid operations, %d divisions by zero, %d domain-error boxes; %lld kB resident",
            monkey->actionCount(), tally.presses, tally.succeeded, tally.conversionErrors,
            tally.overflows, tally.invalidOperations, tally.divisionsByZero, tally.domainErrorBoxes,
            residentBytes() / 1024);
        // A stream that never reached an outcome has not tested it.
        QVERIFY(tally.succeeded > 0);
        QVERIFY(tally.conversionErrors > 0);
        QVERIFY(tally.overflows > 0);
        QVERIFY(tally.invalidOperations > 0);
        QVERIFY(tally.domainErrorBoxes > 0);
    }

    // The same stream of actions is replayed batch after batch, each from the starting texts,
    // so every batch asks for the same memory: after the first, which pays for what is made
    // once (caches, the high-water marks of allocations), a program that keeps nothing per
    // action stays flat, and one that keeps anything grows by the same amount each batch. The
    // starting texts are pasted back as a user would, so what the fields keep of their edits
    // (typing, pastes of up to 100,000 characters) counts too. The check compares the growth over
    // the second half of the batches with the first half's: growth that is proportional shows in
    // both halves alike, while settling shows in the first only. The slack is far above the few
    // kilobytes the figure moves by when nothing grows, so neither page rounding nor other
    // processes on the machine can make it fail. Freed memory is handed back to the system before
    // each reading, so the resident figure follows what the program holds rather than what the
    // allocator keeps for later.
    void memoryDoesNotGrowWithTheActions() {
        if (underAddressSanitizer) {
            QSKIP(
                "the sanitizer holds freed memory back on purpose; LeakSanitizer checks this "
                "build for leaks instead");
        }
        constexpr int measuredBatches = 8;
        constexpr qint64 actionsPerReplay = 800;
        constexpr long long slack = 256 * 1024;

        QList<long long> resident;
        QStringList readings;
        for (int batch = 0; batch <= measuredBatches; ++batch) {
            pasteStartingTexts(*form);
            form->Button1->setFocus(Qt::OtherFocusReason);
            monkey = std::make_unique<Monkey>(*form, seed() + 1);
            play(actionsPerReplay);
            if (QTest::currentTestFailed()) {
                return;
            }
            pasteStartingTexts(*form);
            QGuiApplication::clipboard()->clear();
            QCoreApplication::processEvents();
            malloc_trim(0);
            resident << residentBytes();
            readings << QString::number(resident.last() / 1024);
        }
        QVERIFY(resident.first() > 0);
        const long long firstHalf = resident.at(measuredBatches / 2) - resident.first();
        const long long secondHalf = resident.last() - resident.at(measuredBatches / 2);
        qInfo("resident kB after each batch of %lld actions: %s", actionsPerReplay,
              qPrintable(readings.join(u' ')));
        QVERIFY2(secondHalf <= qMax(firstHalf, 0LL) / 2 + slack,
                 qPrintable(QStringLiteral("resident memory grew by %1 kB over the first %2 "
                                           "batches and by %3 kB over the next %2: %4")
                                .arg(firstHalf / 1024)
                                .arg(measuredBatches / 2)
                                .arg(secondHalf / 1024)
                                .arg(readings.join(u' '))));
    }

    // Whatever came before, the starting texts give the worked examples.
    void startingTextsGiveTheWorkedExamplesAfterwards() {
        setStartingTexts(*form);
        recordedBoxes().shown.clear();
        for (QAbstractButton* button : {form->Button1, form->Button2}) {
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(form, button->rect().center()));
        }
        QCOMPARE(shownBoxes(), QStringList());
        QCOMPARE(form->Edit3->text(), inWindowNotation(*form, "1119.7950070891"));
        QCOMPARE(form->Edit4->text(), inWindowNotation(*form, "172.801392194187"));
        QCOMPARE(form->Edit8->text(), inWindowNotation(*form, "38.650249457423"));
        QCOMPARE(form->Edit9->text(), inWindowNotation(*form, "116.030345875717"));
        QCOMPARE(form->Edit10->text(), inWindowNotation(*form, "53.9696541242827"));
    }
};

VARNOSK_WINDOW_TEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
