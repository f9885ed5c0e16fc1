// Control characters in an operand reach no terminal: every message of varnosk-calc, on standard
// output and standard error, quotes them as \xNN (JSON as its own \u escapes), the tab aside.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/process.h"

namespace varnosk {
namespace {

bool holdsControlCharacters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F;
    });
}

TEST(ControlCharacters, AreEscapedInEveryMessageOfTheCommand) {
    struct Row {
        std::vector<std::string> args;
        std::string input;
        std::string out;  // or, where empty, only free of control characters
        std::string err;
    };
    const std::string invalid = "' is not a valid floating point value.";
    for (const Row& row : {
             // an escape sequence that would retitle the terminal, and a bell
             Row{{"gps"},
                 "\x1B]0;TITLE\x07 0 0 0\n",
                 "ERROR\t'\\x1B]0;TITLE\\x07" + invalid + "\n",
                 "line 1: '\\x1B]0;TITLE\\x07" + invalid + "\n"},
             // a carriage return that would hide the start of the line, before a CRLF end
             Row{{"gps"},
                 "0 0 0 0\n1\r 0 0 0\r\n",
                 "0\t90\nERROR\t'1\\x0D" + invalid + "\n",
                 "line 2: '1\\x0D" + invalid + "\n"},
             Row{{"triangle"},
                 "3\x7F 4 90\n",
                 "ERROR\t'3\\x7F" + invalid + "\n",
                 "line 1: '3\\x7F" + invalid + "\n"},
             Row{{"gps"},
                 "1,2\x01,3,4\n",
                 "ERROR,\"'2\\x01" + invalid + "\"\n",
                 "line 1: '2\\x01" + invalid + "\n"},
             Row{{"--json", "gps"}, "1\x1B 0 0 0\n", "", "line 1: '1\\x1B" + invalid + "\n"},
             Row{{"--trace", "gps"}, "1\x1B[2J 0 0 0\n", "", "line 1: '1\\x1B[2J" + invalid + "\n"},
             Row{{"gps", "1\r", "0", "0", "0"}, "", "", "'1\\x0D" + invalid + "\n"},
             Row{{"--json", "gps", "\x1B[2J", "0", "0", "0"}, "", "", "'\\x1B[2J" + invalid + "\n"},
             // a tab is no control of the terminal's, and one-shot operands may hold it
             Row{{"gps", "1\t", "0", "0", "0"}, "", "", "'1\t" + invalid + "\n"},
         }) {
        std::vector<std::string> argv{VARNOSK_CALC};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        const testing::ProcessResult result = testing::runProcess(argv, row.input);
        EXPECT_EQ(result.exitCode, 1) << row.input;
        if (!row.out.empty()) {
            EXPECT_EQ(result.out, row.out);
        }
        EXPECT_FALSE(holdsControlCharacters(result.out)) << result.out;
        EXPECT_EQ(result.err, row.err);
    }
    const testing::ProcessResult unknown = testing::runProcess({VARNOSK_CALC, "\x1B[2Jgps"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.starts_with("varnosk-calc: unknown tool '\\x1B[2Jgps';"))
        << unknown.err;
}

}  // namespace
}  // namespace varnosk
