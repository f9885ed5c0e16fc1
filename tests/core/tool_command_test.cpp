// The command step that every front end takes on a press: texts in reading order, result texts
// or the failure out, and the domain-error reports made on the way.

#include "tools/tool_command.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/expect_failure.h"

namespace varnosk {
namespace {

using testing::DomainErrorRecorder;

struct Press {
    const ToolCommand& command;
    std::vector<std::string> texts;
    char separator = '.';
};

// What a front end shows after the press: the reports in order, then the results or the message.
struct Shown {
    std::vector<std::string> reports;
    std::vector<std::string> results;
    std::string failure;
};

Shown run(const Press& press) {
    Shown shown;
    DomainErrorRecorder recorder;
    const std::vector<std::string_view> texts(press.texts.begin(), press.texts.end());
    try {
        const ResultTexts results = runToolCommand(press.command, texts, press.separator);
        for (std::size_t k = 0; k < results.size(); ++k) {
            shown.results.emplace_back(results[k]);
        }
    } catch (const Exception& failure) {
        shown.failure = failure.message();
    }
    shown.reports = recorder.reports;
    return shown;
}

TEST(ToolCommand, GivesTheResultTextsInWritingOrder) {
    struct Row {
        Press press;
        std::vector<std::string> results;
    };
    const Row rows[] = {
        {{gpsCommand(), {"22.53458", "113.920587", "22.5246", "113.92195167"}},
         {"1119.7950070891", "172.801392194187"}},
        // start and end exchanged: the reading order decides which point is which
        {{gpsCommand(), {"22.5246", "113.92195167", "22.53458", "113.920587"}},
         {"1119.7950070891", "352.801392194187"}},
        {{triangleCommand(), {"200", "180", "10"}},
         {"38.650249457423", "116.030345875717", "53.9696541242827"}},
        // a and b exchanged give the same c with B and C swapped
        {{triangleCommand(), {"180", "200", "10"}},
         {"38.650249457423", "53.9696541242827", "116.030345875717"}},
        // blanks around numbers are read; the separator is the front end's, both ways
        {{triangleCommand(), {" 200 ", "180", " 10"}},
         {"38.650249457423", "116.030345875717", "53.9696541242827"}},
        {{gpsCommand(), {"22,53458", "113,920587", "22,5246", "113,92195167"}, ','},
         {"1119,7950070891", "172,801392194187"}},
    };
    for (const Row& row : rows) {
        const Shown shown = run(row.press);
        EXPECT_EQ(shown.failure, "") << row.press.texts[0];
        EXPECT_EQ(shown.results, row.results) << row.press.texts[0];
        EXPECT_TRUE(shown.reports.empty());
    }
}

TEST(ToolCommand, TheFirstFailingTextInReadingOrderEndsThePress) {
    struct Row {
        Press press;
        std::string failure;
    };
    const Row rows[] = {
        // Edit2 and Edit11 are bad: Edit2 is read first
        {{gpsCommand(), {"22.5", "abc", "x", "1"}}, "'abc' is not a valid floating point value"},
        // the end latitude is read third, after two good texts
        {{gpsCommand(), {"22.5", "113.9", "", "1"}}, "'' is not a valid floating point value"},
        // an overflow on storing the first text ends the press before the bad second one
        {{triangleCommand(), {"1E400", "x", "10"}}, "Floating point overflow"},
        {{triangleCommand(), {"200", " 1 8 0", "1E400"}},
         "' 1 8 0' is not a valid floating point value"},
        // the other decimal mark is no number
        {{triangleCommand(), {"200", "180", "10.5"}, ','},
         "'10.5' is not a valid floating point value"},
        // faults of the computations themselves
        {{triangleCommand(), {"0", "180", "10"}}, "Invalid floating point operation"},
        {{gpsCommand(), {"1e-300", "0", "0", "1e10"}}, "Floating point overflow"},
    };
    for (const Row& row : rows) {
        const Shown shown = run(row.press);
        EXPECT_EQ(shown.failure, row.failure) << row.press.texts[0] << ' ' << row.press.texts[1];
        EXPECT_TRUE(shown.results.empty());
        EXPECT_TRUE(shown.reports.empty());
    }
}

TEST(ToolCommand, ReportsDomainErrorsInCallOrderAndGoesOn) {
    // One arcsine beyond 1, then the comparison of its NaN fails.
    Shown shown = run({triangleCommand(), {"2.9", "3.3", "90"}});
    EXPECT_EQ(shown.reports, std::vector<std::string>{"asin: DOMAIN error"});
    EXPECT_EQ(shown.failure, "Invalid floating point operation");
    EXPECT_TRUE(shown.results.empty());

    // The angle's cosine is NaN without a report; each of the three arcsines reports.
    shown = run({triangleCommand(), {"200", "180", "6e17"}});
    EXPECT_EQ(shown.reports, std::vector<std::string>(3, "asin: DOMAIN error"));
    EXPECT_EQ(shown.failure, "Invalid floating point operation");

    // The distance is NaN after its report and the press goes on to the bearing, which works.
    shown = run({gpsCommand(), {"6e17", "0", "6e17", "1"}});
    EXPECT_EQ(shown.reports, std::vector<std::string>{"asin: DOMAIN error"});
    EXPECT_EQ(shown.failure, "");
    EXPECT_EQ(shown.results, (std::vector<std::string>{"NAN", "90"}));
}

TEST(ToolCommand, NamesEachToolItsOperandsAndResults) {
    ASSERT_EQ(toolCommands().size(), 2u);
    EXPECT_EQ(findToolCommand("gps"), &gpsCommand());
    EXPECT_EQ(findToolCommand("triangle"), &triangleCommand());
    EXPECT_EQ(findToolCommand("Gps"), nullptr);
    EXPECT_EQ(findToolCommand(""), nullptr);

    const auto operands = [](const ToolCommand& command) {
        std::vector<std::string> names;
        for (const OperandRow& row : command.table.operands) {
            names.emplace_back(row.usageName);
        }
        return names;
    };
    const auto results = [](const ToolCommand& command) {
        std::vector<std::string> names;
        for (const ResultRow& row : command.table.results) {
            names.emplace_back(row.name);
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(operands(gpsCommand()), (Names{"LAT1", "LON1", "LAT2", "LON2"}));
    EXPECT_EQ(results(gpsCommand()), (Names{"distance_m", "bearing_deg"}));
    EXPECT_EQ(operands(triangleCommand()), (Names{"A", "B", "ANGLE"}));
    EXPECT_EQ(results(triangleCommand()), (Names{"c", "angle_B", "angle_C"}));
}

// The page numbers the tools by their place in toolTables(), and every front end takes a
// tool's counts from its table: the commands must follow both.
TEST(ToolCommand, FollowsItsTable) {
    ASSERT_EQ(toolCommands().size(), toolTables().size());
    for (std::size_t k = 0; k < toolCommands().size(); ++k) {
        const ToolCommand& command = toolCommands()[k];
        EXPECT_EQ(&command.table, &toolTables()[k]);
        EXPECT_EQ(findToolCommand(command.table.name), &command);
        const std::vector<std::string_view> ones(command.table.operands.size(), "1");
        EXPECT_EQ(runToolCommand(command, ones, '.').size(), command.table.results.size())
            << command.table.name;
    }
}

TEST(ToolCommand, RefusesAnotherNumberOfTexts) {
    const std::string_view three[] = {"1", "2", "3"};
    EXPECT_THROW(runToolCommand(gpsCommand(), three, '.'), std::invalid_argument);
    EXPECT_THROW(runToolCommand(triangleCommand(), std::span(three).first(2), '.'),
                 std::invalid_argument);
}

TEST(ToolCommand, JoinsTheTextsIntoALine) {
    const std::string_view texts[] = {"200", "180", "10"};
    std::string line = "x:";
    runToolCommand(triangleCommand(), texts, '.').appendTo(line, ',');
    EXPECT_EQ(line, "x:38.650249457423,116.030345875717,53.9696541242827");
}

}  // namespace
}  // namespace varnosk
