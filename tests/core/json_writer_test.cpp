// The JSON writer of varnosk-calc --json and the page: commas, colons and escapes.

#include "tools/json_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace varnosk {
namespace {

TEST(JsonWriter, PutsCommasBetweenMembersAndItemsAtEveryDepth) {
    std::string out = "x";
    JsonWriter json(out);
    json.beginObject();
    json.key("a").number("1");
    json.key("b").beginArray().string("p").null().boolean(true).beginObject().endObject();
    json.beginArray().endArray().endArray();
    json.key("c").beginObject().key("d").boolean(false).endObject();
    json.endObject();
    EXPECT_EQ(out, R"(x{"a":1,"b":["p",null,true,{},[]],"c":{"d":false}})");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlsOnly) {
    struct Row {
        std::string text;
        std::string written;
    };
    const std::vector<Row> rows = {
        {"plain 1.5e-3", R"("plain 1.5e-3")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"\n\r\t", R"("\n\r\t")"},
        {std::string("\x01\x1F\0", 3), R"("\u0001\u001F\u0000")"},
        {"\x7F", "\"\x7F\""},                  // DEL is no control character of JSON
        {"22,5\xC2\xB0", "\"22,5\xC2\xB0\""},  // UTF-8 as it stands
        {"", R"("")"},
    };
    for (const Row& row : rows) {
        std::string out;
        JsonWriter(out).string(row.text);
        EXPECT_EQ(out, row.written);
    }
}

TEST(JsonWriter, RefusesToCloseWhatIsNotOpen) {
    std::string out;
    JsonWriter json(out);
    EXPECT_THROW(json.endArray(), std::logic_error);
    json.beginObject().key("a");
    EXPECT_THROW(json.endObject(), std::logic_error);  // a key without its value
}

}  // namespace
}  // namespace varnosk
