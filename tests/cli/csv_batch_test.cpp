// Comma-separated batches through varnosk-calc as a process: a CSV file in gives a CSV file out,
// header included, in the convention of the locale's spreadsheets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comma_locale.h"
#include "support/process.h"

namespace varnosk {
namespace {

using testing::ProcessResult;

// One batch and everything the process must give back for it. The rows are filled in the order of
// these members. `what` names the row when a check fails, and `exitCode` is written out only for
// rows that contain a failing line.
struct CsvCase {
    const char* what;
    const char* tool;
    std::string input;
    std::string out;
    std::string err;
    int exitCode = 0;
};

// Passes the tool without operands, which makes varnosk-calc read its cases from standard input.
// Without an environment the numbers in these tests use a decimal point.
ProcessResult calc(const char* tool, const std::string& input,
                   const std::vector<std::string>& environment = {}) {
    return testing::runProcess({VARNOSK_CALC, tool}, input, environment);
}

// These pieces end in a newline, so they can be joined into larger inputs and outputs without
// adding separators.
const std::string gpsHeader = "distance_m,bearing_deg\n";
const std::string gpsRow = "22.53458,113.920587,22.5246,113.92195167\n";
// The answer to `gpsRow`. Like `triangleResults`, which answers "200,180,10", it has the digits of
// the tab-separated tests, so only the separator differs.
const std::string gpsResults = "1119.7950070891,172.801392194187\n";
const std::string triangleResults = "38.650249457423,116.030345875717,53.9696541242827\n";

// A comma-separated line is answered with commas, and a header is replaced by the names of the
// results. Only a line before the first case can be a header, and not if a field is a number:
// "lat1,lon1,lat2,lon2" is one, while "22.5,abc,1,2" is a case with an error.
TEST(CsvBatch, AnswersInCommasWithTheHeaderOfTheResults) {
    // One byte more than the limit of 1048576. The row that uses it also checks that the line
    // after it is answered normally. The parentheses matter: braces would select the constructor
    // that takes a list of characters.
    const std::string longLine(1048577, '1');
    for (const CsvCase& row : std::vector<CsvCase>{
             {"header and rows", "gps",
              "lat1,lon1,lat2,lon2\n" + gpsRow + "22.5246,113.92195167,22.53458,113.920587\n",
              gpsHeader + gpsResults + "1119.7950070891,352.801392194187\n", ""},
             {"triangle header", "triangle", "a,b,A\n200,180,10\n",
              "c,angle_B,angle_C\n" + triangleResults, ""},
             {"no header", "triangle", "200,180,10\n3,4,90\n",
              triangleResults + "5.00000000000001,36.8698976458439,53.1301023541557\n", ""},
             {"blanks around fields, CRLF", "triangle",
              "a , b , A\r\n 200 ,180,  10\r\n200,180,10 \r\n",
              "c,angle_B,angle_C\n" + triangleResults + triangleResults, ""},
             {"quoted names and numbers", "triangle", "\"a\",\"b\",\"A\"\n\"200\", \" 180\" ,10\n",
              "c,angle_B,angle_C\n" + triangleResults, ""},
             {"comments and empty lines stay, the header may follow them", "gps",
              "\xEF\xBB\xBF# from the receiver\n\nlat1,lon1,lat2,lon2\n" + gpsRow,
              "# from the receiver\n\n" + gpsHeader + gpsResults, ""},
             {"a byte-order mark before the first case", "gps", "\xEF\xBB\xBF" + gpsRow, gpsResults,
              ""},
             {"tab- and comma-separated lines each answer in their own form", "gps",
              "22.53458\t113.920587\t22.5246\t113.92195167\n" + gpsRow,
              "1119.7950070891\t172.801392194187\n" + gpsResults, ""},
             // Each failure is ERROR and its message as one quoted field, so that a CSV
             // reader still sees the table; the message goes to standard error as well.
             {"failing rows", "triangle",
              "a,b,A\n200,180,10\n2.9,3.3,90\n200,,10\n1,2\n\"2\"\"00\",1,1\n200,180,10\n",
              "c,angle_B,angle_C\n" + triangleResults +
                  "ERROR,\"Invalid floating point operation.\"\n"
                  "ERROR,\"'' is not a valid floating point value.\"\n"
                  "ERROR,\"expected 3 comma-separated fields (A B ANGLE), found 2\"\n"
                  "ERROR,\"'2\"\"00' is not a valid floating point value.\"\n" +
                  triangleResults,
              "line 3: asin: DOMAIN error\n"
              "line 3: Invalid floating point operation.\n"
              "line 4: '' is not a valid floating point value.\n"
              "line 5: expected 3 comma-separated fields (A B ANGLE), found 2\n"
              "line 6: '2\"00' is not a valid floating point value.\n",
              1},
             {"a header only before the first case", "triangle", "200,180,10\na,b,A\n",
              triangleResults + "ERROR,\"'a' is not a valid floating point value.\"\n",
              "line 2: 'a' is not a valid floating point value.\n", 1},
             {"a first row with a mistyped number is no header", "gps", "22.5,abc,1,2\n",
              "ERROR,\"'abc' is not a valid floating point value.\"\n",
              "line 1: 'abc' is not a valid floating point value.\n", 1},
             {"numbers with a decimal comma are no header", "triangle",
              "\"200,5\",\"180,5\",\"10\"\n",
              "ERROR,\"'200,5' is not a valid floating point value.\"\n",
              "line 1: '200,5' is not a valid floating point value.\n", 1},
             {"empty fields are no header", "gps", ",,,\n",
              "ERROR,\"'' is not a valid floating point value.\"\n",
              "line 1: '' is not a valid floating point value.\n", 1},
             {"a trailing comma is one more field", "triangle", "200,180,10,\n",
              "ERROR,\"expected 3 comma-separated fields (A B ANGLE), found 4\"\n",
              "line 1: expected 3 comma-separated fields (A B ANGLE), found 4\n", 1},
             // Where the decimal separator is a point, spreadsheets use commas, not semicolons.
             {"no semicolon-separated lines under a point", "triangle", "200;180;10\n",
              "ERROR\texpected 3 fields (A B ANGLE), found 1\n",
              "line 1: expected 3 fields (A B ANGLE), found 1\n", 1},
             {"a line too long in a CSV file", "gps", gpsRow + longLine + '\n' + gpsRow,
              gpsResults + "ERROR,\"line is longer than 1048576 bytes\"\n" + gpsResults,
              "line 2: line is longer than 1048576 bytes\n", 1},
         }) {
        const ProcessResult result = calc(row.tool, row.input);
        // Standard output is compared in full, so a lost header, a missing empty line or a
        // different separator fails the row.
        EXPECT_EQ(result.out, row.out) << row.what;
        // Standard error carries the same messages without CSV quoting, together with domain error
        // reports that do not appear in the table.
        EXPECT_EQ(result.err, row.err) << row.what;
        EXPECT_EQ(result.exitCode, row.exitCode) << row.what;
    }
}

// Where "," is the decimal separator, spreadsheets separate fields with semicolons, or with
// commas and the numbers quoted. Both are read, and each line is answered in its own
// convention, a result that holds the separator quoted; a line without either keeps its commas
// for the numbers, tab- or space-separated as before.
TEST(CsvBatch, UnderACommaLocaleReadsSemicolonsAndQuotedNumbersAndAnswersInKind) {
    // Only LC_NUMERIC is set, which is enough to change the decimal separator and with it the way
    // the lines are split.
    const std::vector<std::string> environment = testing::commaLocale("LC_NUMERIC");
    // Stops here when the locale is missing, since all rows below expect decimal commas.
    ASSERT_FALSE(environment.empty()) << "localedef made no locale";
    // The quotes are what marks this as a comma-separated line: they keep the decimal commas apart
    // from the separating ones. The same numbers without quotes count as a single field.
    const std::string commaRow = "\"22,53458\",\"113,920587\",\"22,5246\",\"113,92195167\"\n";
    // No quotes are needed here, because the semicolon cannot be mistaken for a decimal comma. For
    // the same reason the results in `triangleRow` stay unquoted.
    const std::string semicolonRow = "22,53458;113,920587;22,5246;113,92195167\n";
    const std::string triangleRow = "38,650249457423;116,030345875717;53,9696541242827\n";
    // When adding a row with a byte-order mark, watch the character after \xBF. The "l" of "lat1"
    // ends the escape, but the "a" of "a;b;A" is a hexadecimal digit and would be taken into it;
    // split the literal in that case.
    for (const CsvCase& row : std::vector<CsvCase>{
             {"semicolons, header, byte-order mark and CRLF", "gps",
              "\xEF\xBB\xBFlat1;lon1;lat2;lon2\r\n" + semicolonRow +
                  "22,5246;113,92195167;22,53458;113,920587\r\n",
              "distance_m;bearing_deg\n1119,7950070891;172,801392194187\n"
              "1119,7950070891;352,801392194187\n",
              ""},
             {"semicolons with quoted fields and blanks around them", "triangle",
              "\"200\" ; \"180\";10 \n", triangleRow, ""},
             {"commas with the numbers quoted, under a header without quotes", "gps",
              "lat1,lon1,lat2,lon2\n" + commaRow,
              "distance_m,bearing_deg\n\"1119,7950070891\",\"172,801392194187\"\n", ""},
             {"commas: only fields that hold a comma need quotes", "triangle",
              "200,\"180\",10\n3,4,\"90,0\"\n",
              "\"38,650249457423\",\"116,030345875717\",\"53,9696541242827\"\n"
              "\"5,00000000000001\",\"36,8698976458439\",\"53,1301023541557\"\n",
              ""},
             {"each line in its own convention", "gps",
              "22,53458\t113,920587\t22,5246\t113,92195167\r\n" + semicolonRow + commaRow +
                  "22,53458 113,920587  22,5246 113,92195167\n",
              "1119,7950070891\t172,801392194187\n1119,7950070891;172,801392194187\n"
              "\"1119,7950070891\",\"172,801392194187\"\n1119,7950070891\t172,801392194187\n",
              ""},
             {"failures as one quoted field in the line's convention", "triangle",
              "2,9;3,3;90\n200;180\n\"200\",\"x\",\"10\"\n200;\"a \"\"b\"\"\";10\n",
              "ERROR;\"Invalid floating point operation.\"\n"
              "ERROR;\"expected 3 semicolon-separated fields (A B ANGLE), found 2\"\n"
              "ERROR,\"'x' is not a valid floating point value.\"\n"
              "ERROR;\"'a \"\"b\"\"' is not a valid floating point value.\"\n",
              "line 1: asin: DOMAIN error\n"
              "line 1: Invalid floating point operation.\n"
              "line 2: expected 3 semicolon-separated fields (A B ANGLE), found 2\n"
              "line 3: 'x' is not a valid floating point value.\n"
              "line 4: 'a \"b\"' is not a valid floating point value.\n",
              1},
             // A line of numbers with commas and no quotes is one field of decimal commas.
             {"unquoted commas stay in the numbers", "gps",
              "22.53458,113.920587,22.5246,113.92195167\n",
              "ERROR\texpected 4 fields (LAT1 LON1 LAT2 LON2), found 1\n",
              "line 1: expected 4 fields (LAT1 LON1 LAT2 LON2), found 1\n", 1},
             {"a header only before the first case", "triangle", "200;180;10\na;b;A\n",
              triangleRow + "ERROR;\"'a' is not a valid floating point value.\"\n",
              "line 2: 'a' is not a valid floating point value.\n", 1},
         }) {
        // The environment goes to the child process with the call, so the locale of the test
        // process itself is not changed.
        const ProcessResult result = calc(row.tool, row.input, environment);
        // A failing line is answered with its own separator: "200;180" gives ERROR and a
        // semicolon, the quoted row gives ERROR and a comma. A line with unquoted commas counts as
        // neither form, so its ERROR is followed by a tab and an unquoted message.
        EXPECT_EQ(result.out, row.out) << row.what;
        EXPECT_EQ(result.err, row.err) << row.what;
        // One failing line makes the whole batch exit with 1, even when other lines gave results,
        // as in the row where a header follows the first case.
        EXPECT_EQ(result.exitCode, row.exitCode) << row.what;
    }
}

}  // namespace
}  // namespace varnosk
