// What the front ends get through tools/front_end.h: the event guard, the command step, and the
// domain-error reports. This file includes nothing else of the core, so it also
// shows that the header leaves the arithmetic behind.

#include "tools/front_end.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if defined(VARNOSK_EXTENDED_IN_SOFTWARE)
#error "tools/front_end.h brings in numeric/extended.h"
#endif

namespace varnosk {
namespace {

// Keeps the messages in the order they arrive, so a test can compare the whole sequence, including
// the empty ones.
class RecordingReporter : public ExceptionReporter {
  public:
    void reportException(const Exception& failure) override {
        messages.push_back(failure.message());
    }
    std::vector<std::string> messages;
};

class FailingReporter : public ExceptionReporter {
  public:
    void reportException(const Exception&) override {
        // Counted before the throw, so the call is still on record when the exception leaves this
        // method.
        ++calls;
        throw std::runtime_error("the box could not be shown");
    }
    int calls = 0;
};

TEST(EventGuard, HandsEveryFailureToTheReportAndLetsNothingThrough) {
    RecordingReporter reporter;
    runGuarded(reporter, [] { throw EInvalidOp(); });
    runGuarded(reporter, [] { throw EConvertError("'x' is not a valid floating point value"); });
    // Faults of the program itself, such as a step given the wrong number of texts, show an
    // empty box.
    runGuarded(reporter, [] { throw std::runtime_error("not ours"); });
    // The step reads four texts, as the window press below shows, so a single one makes it fail
    // inside the guard.
    runGuarded(reporter, [] {
        const std::string_view one[] = {"1"};
        runToolCommand(gpsCommand(), one, '.');
    });
    // An int does not derive from std::exception, so only a catch-all handler can stop it.
    runGuarded(reporter, [] { throw 42; });
    int ran = 0;
    runGuarded(reporter, [&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    // Six guarded calls give five messages: the one that succeeds reports nothing.
    EXPECT_EQ(reporter.messages,
              (std::vector<std::string>{"Invalid floating point operation",
                                        "'x' is not a valid floating point value", "", "", ""}));
}

TEST(EventGuard, DropsWhatTheReportItselfThrows) {
    FailingReporter reporter;
    runGuarded(reporter, [] { throw EOverflow(); });
    runGuarded(reporter, [] { throw std::bad_alloc(); });
    EXPECT_EQ(reporter.calls, 2);
}

TEST(ScopedDomainErrorHook, TakesTheReportsWhileItLivesAndHandsThemBackAfterwards) {
    std::vector<std::string> outer;
    std::vector<std::string> inner;
    const std::string_view texts[] = {"2.9", "3.3", "90"};  // one arcsine beyond 1
    // One press gives both a report to the hook and an exception. The exception is consumed here,
    // so the calls below differ only in who receives the report.
    const auto pressTriangle = [&texts] {
        EXPECT_THROW(runToolCommand(triangleCommand(), texts, '.'), EInvalidOp);
    };
    {
        // The hook needs a name: an unnamed temporary would be destroyed at the end of this
        // statement, before any press.
        const ScopedDomainErrorHook outerReceiver(
            [&outer](const std::string& text) { outer.push_back(text); });
        {
            // The inner hook replaces the outer one and does not pass reports on, or outer would
            // end with two entries.
            const ScopedDomainErrorHook innerReceiver(
                [&inner](const std::string& text) { inner.push_back(text); });
            pressTriangle();
        }
        // The inner hook is gone by now, so this report goes to outer.
        pressTriangle();
    }
    pressTriangle();  // nobody receives it
    // Three presses leave one entry in each list: the first in inner, the second in outer, the
    // third in neither.
    EXPECT_EQ(inner, std::vector<std::string>{"asin: DOMAIN error"});
    EXPECT_EQ(outer, std::vector<std::string>{"asin: DOMAIN error"});
}

std::string repeated(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t k = 0; k < count; ++k) {
        result += text;
    }
    return result;
}

TEST(WindowErrorBoxText, ShowsAnOverlongQuotedTextByItsTwoEnds) {
    const std::string reason = "' is not a valid floating point value";
    struct Row {
        std::string what;
        std::string message;
        std::string shown;
    };
    const std::string cut =
        "'" + std::string(100, 'a') + "..." + std::string(100, 'b') + reason + '.';
    for (const Row& row : {
             Row{"short", "'abc" + reason, "'abc" + reason + '.'},
             Row{"203 bytes, no shorter cut", "'" + std::string(203, '7') + reason,
                 "'" + std::string(203, '7') + reason + '.'},
             Row{"204 bytes", "'" + std::string(100, 'a') + "1234" + std::string(100, 'b') + reason,
                 cut},
             Row{"10 MB",
                 "'" + std::string(100, 'a') + std::string(10'000'000, '1') +
                     std::string(100, 'b') + reason,
                 cut},
             // Apostrophes inside: the quote runs from the first to the last.
             Row{"apostrophes inside",
                 "'" + repeated("a'", 50) + repeated("x", 300) + repeated("'b", 50) + reason,
                 "'" + repeated("a'", 50) + "..." + repeated("'b", 50) + reason + '.'},
             // Two-byte characters from an odd offset: each end stops short of a split one.
             Row{"UTF-8", "'x" + repeated("\xC3\xA9", 200) + reason,
                 "'x" + repeated("\xC3\xA9", 49) + "..." + repeated("\xC3\xA9", 50) + reason + '.'},
             Row{"no quote", std::string(500, 'z'), std::string(500, 'z') + '.'},
             Row{"a fault", "Floating point overflow", "Floating point overflow."},
         }) {
        EXPECT_EQ(windowErrorBoxText(EConvertError(row.message)), row.shown) << row.what;
    }
}

}  // namespace
}  // namespace varnosk
