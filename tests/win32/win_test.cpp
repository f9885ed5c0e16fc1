// The Windows window from inside its own process: how a failure reaches the report without
// leaving a window procedure, which texts a command writes, how the decimal separator follows
// the locale, and the rules for the program's names and for the font at other densities. (The
// event guard itself is the core's, tested in tests/core/front_end_test.cpp.)

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "Unit1.h"
#include "program_names.h"
#include "window_font.h"

namespace {

using varnosk::win::applicationTitleOf;
using varnosk::win::programFileNameOf;
using varnosk::win::TForm1;

class RecordingReporter : public varnosk::ExceptionReporter {
  public:
    void reportException(const varnosk::Exception& failure) override {
        messages.push_back(failure.message());
    }
    std::vector<std::string> messages;
};

std::string textOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

void click(const TForm1& form, HWND button) {
    SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

TEST(ProgramNames, TitleAndFileNameFromThePath) {
    struct Row {
        const char* path;
        const char* title;
        const char* fileName;
    };
    for (const Row& row : {
             Row{"C:\\Program Files\\Varnosk\\varnosk.exe", "varnosk", "varnosk.exe"},
             Row{"C:\\Tools\\SAMPLE.EXE", "Sample", "SAMPLE.EXE"},
             Row{"D:\\x\\tri.tool.exe", "tri", "tri.tool.exe"},
             Row{"Z:\\a.b\\VarNosk.EXE", "Varnosk", "VarNosk.EXE"},  // a dot in a folder
             Row{"C:varnosk.exe", "C:varnosk", "varnosk.exe"},       // no backslash: the colon
             Row{"x", "x", "x"},
             Row{"", "", ""},
         }) {
        EXPECT_EQ(applicationTitleOf(row.path), row.title) << row.path;
        EXPECT_EQ(programFileNameOf(row.path), row.fileName) << row.path;
    }
    EXPECT_EQ(programFileNameOf(varnosk::win::programFilePath()), "win_tests.exe");
}

TEST(WindowFont, CharacterHeightFollowsTheDensity) {
    struct Row {
        int density;
        bool japanese;
        int height;
    };
    for (const Row& row : {
             Row{96, false, 11},
             Row{101, false,
                 11},  // 11 is the default height there: kept although 101/96 x 11 > 11.5
             Row{101, true, 12},  // the Japanese default is 13 pixels there
             Row{120, false, 14},
             Row{144, false, 17},  // 16.5 rounds away from zero
             Row{192, false, 22},
             Row{72, false, 8},
         }) {
        EXPECT_EQ(varnosk::win::characterHeightAt(row.density, row.japanese), row.height)
            << row.density << (row.japanese ? " Japanese" : "");
    }
}

// The layout scales with the form's own arithmetic, which both windows share: it must round as
// the system's MulDiv, which the Windows window used before, for every coordinate and ratio it
// meets (text heights of 5 to 40 pixels against the design's 13, densities against 72 and 96).
TEST(WindowFont, FormScalingRoundsAsMulDiv) {
    for (int value = -20; value <= 600; ++value) {
        for (int numerator = 5; numerator <= 40; ++numerator) {
            for (const int denominator : {13, 72, 96}) {
                ASSERT_EQ(varnosk::form::scaleCoordinate(value, numerator, denominator),
                          MulDiv(value, numerator, denominator))
                    << value << " x " << numerator << " / " << denominator;
            }
        }
    }
}

// Where the system has "MS Sans Serif" (Wine's own fonts are in the test session's fonts folder)
// the window uses it, and then its labels measure as laid out: the text is 13 pixels high and
// each of the separator's 138 dashes 3 pixels wide.
TEST(WindowFont, IsMsSansSerifWhereTheSystemHasIt) {
    HFONT font = varnosk::win::createWindowFont(varnosk::win::designCharacterHeight);
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen, sizeof face, face);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(face, "MS Sans Serif");
    EXPECT_EQ(varnosk::win::textExtentOf(font, L"0").cy, varnosk::win::designTextHeight);
    EXPECT_EQ(varnosk::win::textExtentOf(font, std::wstring(138, L'-').c_str()).cx, 414);
    EXPECT_EQ(varnosk::win::textExtentOf(font, L"Distance:").cx, 45);
    DeleteObject(font);
}

class Form1Test : public ::testing::Test {
  protected:
    RecordingReporter reporter;
};

TEST_F(Form1Test, AFailingCommandReachesTheReportAndChangesNoResult) {
    TForm1 form(GetModuleHandleW(nullptr), reporter);
    SetWindowTextA(form.Edit11, "abc");
    SetWindowTextA(form.Edit12, "also bad");
    click(form, form.Button1);
    EXPECT_EQ(reporter.messages,
              std::vector<std::string>{"'abc' is not a valid floating point value"});
    EXPECT_EQ(textOf(form.Edit3), "?");
    EXPECT_EQ(textOf(form.Edit4), "?");

    SetWindowTextA(form.Edit5, "0");
    click(form, form.Button2);
    EXPECT_EQ(reporter.messages.back(), "Invalid floating point operation");
    EXPECT_EQ(textOf(form.Edit8), "?");
}

TEST_F(Form1Test, ACommandWritesOnlyTheTextsThatChange) {
    TForm1 form(GetModuleHandleW(nullptr), reporter);
    click(form, form.Button2);
    ASSERT_EQ(textOf(form.Edit8), "38.650249457423");
    SendMessageW(form.Edit8, EM_SETSEL, 2, 5);
    SetWindowTextA(form.Edit9, "typed");
    click(form, form.Button2);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(form.Edit8, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u) << "an unchanged field keeps its selection";
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(textOf(form.Edit9), "116.030345875717");
    EXPECT_TRUE(reporter.messages.empty());
}

// The separator is the thread locale's at start-up; a settings change (or a new taskbar) resets
// the thread locale to the user's and reads it again.
TEST_F(Form1Test, DecimalSeparatorFollowsTheThreadLocaleAndSettingsChanges) {
    const LCID previous = GetThreadLocale();
    const LCID german = MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT);
    char userSeparator[2] = {};
    ASSERT_EQ(GetLocaleInfoA(GetUserDefaultLCID(), LOCALE_SDECIMAL, userSeparator, 2), 2)
        << "run with a locale whose separator is one character (LC_ALL=C)";
    ASSERT_NE(userSeparator[0], ',') << "run with a locale whose separator is not a comma";
    for (const UINT message :
         {static_cast<UINT>(WM_SETTINGCHANGE), RegisterWindowMessageW(L"TaskbarCreated")}) {
        SetThreadLocale(german);
        TForm1 form(GetModuleHandleW(nullptr), reporter);
        EXPECT_EQ(form.decimalSeparator(), ',');
        SetWindowTextA(form.Edit5, "200,5");
        click(form, form.Button2);
        EXPECT_EQ(textOf(form.Edit8), "38,9464553917147");

        SendMessageW(form.handle(), message, 0, reinterpret_cast<LPARAM>(L"intl"));
        EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID());
        EXPECT_EQ(form.decimalSeparator(), userSeparator[0]);
        SetWindowTextA(form.Edit5, "200");
        click(form, form.Button2);
        EXPECT_EQ(textOf(form.Edit8), "38.650249457423");
    }
    SetThreadLocale(previous);
    EXPECT_TRUE(reporter.messages.empty());
}

}  // namespace
