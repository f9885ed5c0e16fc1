// The page's entry into the core (web/page_core.cpp), called as page.js calls it: the JSON it
// gives for a press, and that nothing it is given makes it throw back into the browser.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

extern "C" {
const char* varnosk_tools();
const char* varnosk_press(int tool, const char* texts, const int* lengths, int count,
                          int decimalSeparator);
}

namespace {

constexpr int gps = 0;
constexpr int triangle = 1;

// The texts end to end and their lengths, as page.js lays them out.
std::string press(int tool, const std::vector<std::string>& texts, char separator = '.') {
    std::string joined;
    std::vector<int> lengths;
    for (const std::string& text : texts) {
        joined += text;
        lengths.push_back(static_cast<int>(text.size()));
    }
    return varnosk_press(tool, joined.data(), lengths.data(), static_cast<int>(lengths.size()),
                         separator);
}

TEST(PageCore, NamesTheToolsTheirOperandsAndResults) {
    EXPECT_EQ(
        std::string(varnosk_tools()),
        R"([{"name":"gps","operands":["LAT1","LON1","LAT2","LON2"],)"
        R"("results":["distance_m","bearing_deg"]},)"
        R"({"name":"triangle","operands":["A","B","ANGLE"],"results":["c","angle_B","angle_C"]}])");
}

TEST(PageCore, AnswersEachPressWithReportsThenResultsOrTheErrorBox) {
    struct Row {
        int tool;
        std::vector<std::string> texts;
        char separator;
        std::string answer;
    };
    const Row rows[] = {
        {gps,
         {"22.53458", "113.920587", "22.5246", "113.92195167"},
         '.',
         R"({"reports":[],"results":["1119.7950070891","172.801392194187"]})"},
        {triangle,
         {"200", "180", "10"},
         ',',
         R"({"reports":[],"results":["38,650249457423","116,030345875717","53,9696541242827"]})"},
        // the message quotes the text, escaped for JSON, and gains its period
        {triangle,
         {"2\"\\\t", "180", "10"},
         '.',
         R"({"reports":[],"error":"'2\"\\\t' is not a valid floating point value."})"},
        // a domain error goes on to the comparison that fails
        {triangle,
         {"2.9", "3.3", "90"},
         '.',
         R"({"reports":["asin: DOMAIN error"],"error":"Invalid floating point operation."})"},
        // UTF-8 passes as it is
        {gps,
         {"22,5°", "1", "2", "3"},
         '.',
         R"({"reports":[],"error":"'22,5°' is not a valid floating point value."})"},
        // a field of a megabyte: the box quotes its two ends, and its reason stays in view
        {gps,
         {std::string(100, '1') + std::string(1'000'000, '2') + std::string(100, '3'), "1", "2",
          "3"},
         '.',
         R"({"reports":[],"error":"')" + std::string(100, '1') + "..." + std::string(100, '3') +
             R"(' is not a valid floating point value."})"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(press(row.tool, row.texts, row.separator), row.answer) << row.texts[0];
    }
}

// Faults of the page itself: an empty error box, and the next press works.
TEST(PageCore, APressThePageGotWrongGivesAnEmptyErrorBoxAndThrowsNothing) {
    const std::string emptyBox = R"({"reports":[],"error":""})";
    EXPECT_EQ(press(gps, {"1", "2", "3"}), emptyBox);            // too few texts
    EXPECT_EQ(press(triangle, {"1", "2", "3", "4"}), emptyBox);  // too many
    EXPECT_EQ(press(-1, {"200", "180", "10"}), emptyBox);        // no such tool
    EXPECT_EQ(press(2, {"200", "180", "10"}), emptyBox);
    EXPECT_EQ(varnosk_press(triangle, "", nullptr, -1, '.'), emptyBox);  // a negative count
    const int negative[] = {1, -1, 1};
    EXPECT_EQ(varnosk_press(triangle, "123", negative, 3, '.'), emptyBox);
    EXPECT_EQ(
        press(triangle, {"200", "180", "10"}),
        R"({"reports":[],"results":["38.650249457423","116.030345875717","53.9696541242827"]})");
}

}  // namespace
