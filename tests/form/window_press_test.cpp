// The press of a window's button on its fields, through the tools' binding to the form
// (resources/Unit1.binding). Built as the windows are, with the arithmetic out of reach.

#include "form/window_press.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/front_end.h"

namespace varnosk {
namespace {

// A window's fields by name, with every read and write in order.
struct FakeForm {
    explicit FakeForm(std::map<std::string, std::string> startingTexts)
        : texts(std::move(startingTexts)) {}

    // A read of a name that is not here throws std::out_of_range through at(), while a write adds
    // the name, so a test lists only the operand fields.
    std::map<std::string, std::string> texts;
    std::vector<std::string> events;

    // Both callbacks hold this form's address, so the form must outlive the returned fields and
    // stay where it is.
    FormFields fields() {
        return {[this](std::string_view name) {
                    // Logged before the lookup, so even a read that throws leaves its event.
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
    pressToolButton("Button1", form.fields(), '.');
    // Comparing the whole list pins the order and the number of accesses: four reads, then two
    // writes, with nothing repeated.
    EXPECT_EQ(form.events, (std::vector<std::string>{"read Edit1", "read Edit2", "read Edit11",
                                                     "read Edit12", "write Edit3 1119.7950070891",
                                                     "write Edit4 172.801392194187"}));

    form.events.clear();
    // The bad text is in the third of four operands, yet Edit12 is still expected to be read: the
    // failure must surface only after every operand has been fetched.
    form.texts["Edit11"] = "abc";
    EXPECT_THROW(pressToolButton("Button1", form.fields(), '.'), EConvertError);
    EXPECT_EQ(form.events,
              (std::vector<std::string>{"read Edit1", "read Edit2", "read Edit11", "read Edit12"}))
        << "a failing press writes nothing";

    // The window's separator, both ways.
    FakeForm triangle({{"Edit5", "200,5"}, {"Edit6", "180"}, {"Edit7", "10"}});
    // The comma has to work in both directions: "200,5" is read as an operand and the result is
    // written with a comma too.
    pressToolButton("Button2", triangle.fields(), ',');
    EXPECT_EQ(triangle.texts["Edit8"], "38,9464553917147");
}

TEST(WindowPress, TheToolsUseEveryFieldOfTheFormOnce) {
    // A vector keeps duplicates, which a set alone would hide. Twelve names that form a set of
    // twelve leave no room for a repeat.
    std::vector<std::string> names;
    forEachToolField([&names](std::string_view name) { names.emplace_back(name); });
    std::set<std::string> expected;
    for (int k = 1; k <= 12; ++k) {
        expected.insert("Edit" + std::to_string(k));
    }
    EXPECT_EQ(names.size(), expected.size());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
}

TEST(WindowPress, BindsEveryToolOnceWithAFieldForEachOperandAndResult) {
    ASSERT_EQ(toolBindings().size(), toolCommands().size());
    for (const ToolCommand& command : toolCommands()) {
        // Counted rather than stopped at the first match, so a tool bound twice gives 2 and fails.
        int bound = 0;
        for (const ToolBinding& binding : toolBindings()) {
            if (binding.tool == command.table.name) {
                ++bound;
                EXPECT_EQ(binding.operandFields.size(), command.table.operands.size());
                EXPECT_EQ(binding.resultFields.size(), command.table.results.size());
            }
        }
        EXPECT_EQ(bound, 1) << command.table.name;
    }
    using Names = std::vector<std::string_view>;
    // std::span has no operator==, so the names are copied into vectors to be compared.
    const auto list = [](std::span<const std::string_view> names) {
        return Names(names.begin(), names.end());
    };
    // Taken by position, so reordering the bindings fails here even if their contents are
    // unchanged.
    const ToolBinding& gps = toolBindings()[0];
    EXPECT_EQ(gps.tool, "gps");
    EXPECT_EQ(gps.button, "Button1");
    EXPECT_EQ(list(gps.operandFields), (Names{"Edit1", "Edit2", "Edit11", "Edit12"}));
    EXPECT_EQ(list(gps.resultFields), (Names{"Edit3", "Edit4"}));
    const ToolBinding& triangle = toolBindings()[1];
    EXPECT_EQ(triangle.tool, "triangle");
    EXPECT_EQ(triangle.button, "Button2");
    EXPECT_EQ(list(triangle.operandFields), (Names{"Edit5", "Edit6", "Edit7"}));
    EXPECT_EQ(list(triangle.resultFields), (Names{"Edit8", "Edit9", "Edit10"}));

    // With no texts, any read would throw std::out_of_range, which is not the expected
    // std::invalid_argument. Edit1 names a field, not a button, and must be refused before any
    // field is touched.
    FakeForm form({});
    EXPECT_THROW(pressToolButton("Edit1", form.fields(), '.'), std::invalid_argument);
    EXPECT_TRUE(form.events.empty());
}

}  // namespace
}  // namespace varnosk
