// What the front ends get through tools/front_end.h: the event guard, the press on a window's
// fields, and the domain-error reports. This file includes nothing else of the core, so it also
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

// A window's fields by name, with every read and write in order.
struct FakeForm {
    explicit FakeForm(std::map<std::string, std::string> startingTexts)
        : texts(std::move(startingTexts)) {}

    std::map<std::string, std::string> texts;
    std::vector<std::string> events;

    FormFields fields() {
        return {[this](std::string_view name) {
                    events.push_back("read " + std::string(name));
                    return texts.at(std::string(name));
                },
                [this](std::string_view name, std::string_view text) {
                    events.push_back("write " + std::string(name) + " " + std::string(text));
                    texts[std::string(name)] = text;
                }};
    }
};

TEST(WindowPress, ReadsInReadingOrderAndWritesOnlyAfterTheWholeStep) {
    FakeForm form({{"Edit1", "22.53458"},
                   {"Edit2", "113.920587"},
                   {"Edit11", "22.5246"},
                   {"Edit12", "113.92195167"}});
    pressToolButton(gpsCommand(), form.fields(), '.');
    EXPECT_EQ(form.events, (std::vector<std::string>{"read Edit1", "read Edit2", "read Edit11",
                                                     "read Edit12", "write Edit3 1119.7950070891",
                                                     "write Edit4 172.801392194187"}));

    form.events.clear();
    form.texts["Edit11"] = "abc";
    EXPECT_THROW(pressToolButton(gpsCommand(), form.fields(), '.'), EConvertError);
    EXPECT_EQ(form.events,
              (std::vector<std::string>{"read Edit1", "read Edit2", "read Edit11", "read Edit12"}))
        << "a failing press writes nothing";

    // The window's separator, both ways.
    FakeForm triangle({{"Edit5", "200,5"}, {"Edit6", "180"}, {"Edit7", "10"}});
    pressToolButton(triangleCommand(), triangle.fields(), ',');
    EXPECT_EQ(triangle.texts["Edit8"], "38,9464553917147");
}

TEST(WindowPress, TheToolsUseEveryFieldOfTheFormOnce) {
    std::vector<std::string> names;
    forEachToolField([&names](std::string_view name) { names.emplace_back(name); });
    std::set<std::string> expected;
    for (int k = 1; k <= 12; ++k) {
        expected.insert("Edit" + std::to_string(k));
    }
    EXPECT_EQ(names.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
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
