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
    runGuarded(reporter, [] {
        const std::string_view one[] = {"1"};
        runToolCommand(gpsCommand(), one, '.');
    });
    runGuarded(reporter, [] { throw 42; });
    int ran = 0;
    runGuarded(reporter, [&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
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
    const auto pressTriangle = [&texts] {
        EXPECT_THROW(runToolCommand(triangleCommand(), texts, '.'), EInvalidOp);
    };
    {
        const ScopedDomainErrorHook outerReceiver(
            [&outer](const std::string& text) { outer.push_back(text); });
        {
            const ScopedDomainErrorHook innerReceiver(
                [&inner](const std::string& text) { inner.push_back(text); });
            pressTriangle();
        }
        pressTriangle();
    }
    pressTriangle();  // nobody receives it
    EXPECT_EQ(inner, std::vector<std::string>{"asin: DOMAIN error"});
    EXPECT_EQ(outer, std::vector<std::string>{"asin: DOMAIN error"});
}

}  // namespace
}  // namespace varnosk
