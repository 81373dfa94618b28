// The composition of the error box: message, system text and location line, each kept only
// while it fits in the box's 512-byte buffer.
#include <string>

#include "Harness.h"
#include "Platform/Win32.h"
#include "VORN_Error.h"

namespace {

// Each case sets the thread's last error, calls Error_Report once and checks the one message box
// that the headless session recorded. The expected texts are written out in full, so they fix the
// order of the parts, the line breaks between them and where each part is cut or dropped. The
// Debug_Print test at the end checks its return value and that it opens no box.
constexpr const char* kToolWin = "Src\\Main\\VORN_ToolWin";
// Ends in its own line break, so the "\n" that closes each part leaves a blank line before the
// location.
constexpr const char* kNotFound = "The system cannot find the file specified.\r\n";

struct BoxCase {
    // Becomes the test's name suffix, so GoogleTest needs it unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string message;
    int line;
    std::string file;
    DWORD lastError;  // 0: no system text asked for
    std::string expected;
};

class ErrorReportTest : public vorn::test::HeadlessTest,
                        public ::testing::WithParamInterface<BoxCase> {};

TEST_P(ErrorReportTest, ComposesTheBoxText) {
    const BoxCase& c = GetParam();
    SetLastError(c.lastError);
    Error_Report(c.line, c.file.c_str(), c.lastError != 0, c.message.c_str());

    auto boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].str("title"), "Vornbar Error");
    EXPECT_EQ(boxes[0].num("style"), MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].str("text"), c.expected);
    // 511 characters and the terminating zero fill the 512 bytes exactly.
    EXPECT_LE(boxes[0].str("text").size(), 511u);
}

const std::string k505(505, 'm');
const std::string k600(600, 'x');
// "Line=1, File=" has 13 characters, so this path makes a location line of 499; with one more the
// whole line is dropped, not cut.
const std::string kPathFits(486, 'f');
const std::string kPathTooLong(487, 'f');

// Worked cases: 70000 - 65536 = 4464; 505 characters and "\n" leave room for 4 of the system text,
// its "\n" and the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorReportTest,
    ::testing::Values(
        BoxCase{"MessageAndLocation", "Unable to create window.", 120, kToolWin, 0,
                "Unable to create window.\nLine=120, File=Src\\Main\\VORN_ToolWin"},
        BoxCase{
            "SystemTextBetween", "Cannot open.", 7, kToolWin, ERROR_FILE_NOT_FOUND,
            std::string("Cannot open.\n") + kNotFound + "\nLine=7, File=Src\\Main\\VORN_ToolWin"},
        BoxCase{"CodeWithoutText", "Cannot open.", 7, kToolWin, 0x2345678,
                "Cannot open.\nLine=7, File=Src\\Main\\VORN_ToolWin"},
        BoxCase{"LineKeepsLow16Bits", "m", 70000, kToolWin, 0,
                "m\nLine=4464, File=Src\\Main\\VORN_ToolWin"},
        BoxCase{"LongMessageCutTo510", k600, 1, kToolWin, ERROR_FILE_NOT_FOUND,
                k600.substr(0, 510) + "\n"},
        BoxCase{"SystemTextCutToFit", k505, 1, kToolWin, ERROR_FILE_NOT_FOUND,
                k505 + "\n" + std::string(kNotFound).substr(0, 4) + "\n"},
        BoxCase{"PathThatJustFits", "abc", 1, kPathFits, 0, "abc\nLine=1, File=" + kPathFits},
        BoxCase{"PathTooLongForTheLine", "abc", 1, kPathTooLong, 0, "abc\n"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

using DebugPrintTest = vorn::test::HeadlessTest;

TEST_F(DebugPrintTest, WritesNothingAndReturnsTheFormatLength) {
    // 25 counts the format as written; expanded, "MagicNum=1, expected 2\n" would be 23.
    EXPECT_EQ(Debug_Print("MagicNum=%x, expected %x\n", 1u, 2u), 25);
    EXPECT_TRUE(session.events("messagebox").empty());
}

}  // namespace
