#pragma once
// Lines of bad input for the gps tool and the exact line that each must give: one output line a
// line, whatever the bytes. A message quotes a control character as \xNN; a comment line is
// copied as it stands.

#include <string>
#include <vector>

namespace varnosk::testing {

struct BadLine {
    const char* what;
    std::string line;      // without its "\n"
    std::string expected;  // the output line, without its "\n"
    bool fails;            // an ERROR line, also reported on standard error
};

inline const std::string gpsExample = "22.53458 113.920587 22.5246 113.92195167";
inline const std::string gpsExampleResults = "1119.7950070891\t172.801392194187";

inline std::string notANumber(const std::string& field) {
    return "ERROR\t'" + field + "' is not a valid floating point value.";
}

// The message that an ERROR line also reports on standard error: what follows "ERROR" and a
// tab, or the quoted field that follows "ERROR" and a comma.
inline std::string messageOf(const std::string& errorLine) {
    if (errorLine.starts_with("ERROR\t")) {
        return errorLine.substr(6);
    }
    std::string message;
    for (std::size_t at = 7; at + 1 < errorLine.size(); ++at) {
        message += errorLine[at];
        if (errorLine[at] == '"') {
            ++at;  // the second quote of a pair
        }
    }
    return message;
}

inline std::vector<BadLine> badLines() {
    using namespace std::string_literals;
    const std::string fieldCount = "ERROR\texpected 4 fields (LAT1 LON1 LAT2 LON2), found ";
    return {
        {"a good line", gpsExample, gpsExampleResults, false},
        {"tab-separated, CRLF", "22.53458\t113.920587\t22.5246\t113.92195167\r", gpsExampleResults,
         false},
        // Where "." is the separator a comma separates fields, so a decimal comma splits the line.
        {"the other decimal mark", "22,53458 113.920587 22.5246 113.92195167",
         "ERROR,\"expected 4 comma-separated fields (LAT1 LON1 LAT2 LON2), found 2\"", true},
        {"comma-separated, a quote and a NUL in a field", "22.5,\"1\"\"2\0\",1,2"s,
         "ERROR,\"'1\"\"2\\x00' is not a valid floating point value.\"", true},
        {"NUL in a field", "22.53458\0 113.920587 22.5246 113.92195167"s,
         notANumber("22.53458\\x00"), true},
        {"only NUL bytes", "\0\0\0"s, fieldCount + "1", true},
        {"invalid UTF-8", "\xff\xfe 1 2 3", notANumber("\xff\xfe"), true},
        {"a cut UTF-8 sequence", "1 2 3 \xc3", notANumber("\xc3"), true},
        {"a carriage return inside", "1\r2 3 4 5", notANumber("1\\x0D2"), true},
        {"too few fields", "1 2 3", fieldCount + "3", true},
        {"too many fields", "1 2 3 4 5 6 7", fieldCount + "7", true},
        {"a value beyond the double range", "1E400 0 0 0", "ERROR\tFloating point overflow.", true},
        {"a comment with odd bytes", "# \xff\0 note\r\r"s, "# \xff\0 note\r"s, false},
        {"a carriage return alone", "\r", "", false},
        {"an empty line", "", "", false},
    };
}

}  // namespace varnosk::testing
