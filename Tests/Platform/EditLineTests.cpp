// The EDIT control's line messages for its one line: EM_GETLINE copies what the buffer's first
// word allows and no terminating zero, EM_LINELENGTH counts the line (or what the selection
// leaves of it), the line index messages; and the view: EM_SETSEL leaves it where it is and
// EM_SCROLLCARET brings the caret into it, as a dialler showing a long number from its start
// relies on.
#include <cstring>
#include <string>

#include "Harness.h"
#include "Platform/User/EditState.h"
#include "Platform/Win32.h"

namespace {

class EditLineTest : public vorn::test::HeadlessTest {
protected:
    // A single-line edit of the given text, in a parent window.
    HWND field(const char* text, int width = 200) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "LineParent";
        RegisterClassA(&wc);
        HWND parent = CreateWindowExA(0, "LineParent", "Lines", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                                      100, nullptr, nullptr, nullptr, nullptr);
        return CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", text,
                               WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_NOHIDESEL, 10, 10, width,
                               24, parent, nullptr, nullptr, nullptr);
    }

    static LONG_PTR firstVisible(HWND edit) {
        return GetWindowLongPtrA(
            edit, vorn::user::edit::kFirstVisible * static_cast<int>(sizeof(LONG_PTR)));
    }
};

TEST_F(EditLineTest, GetLineCopiesWhatTheFirstWordAllowsWithoutAZero) {
    const std::string text = "555 0199";
    HWND edit = field(text.c_str());
    struct Case {
        WORD room;
        WPARAM line;  // a single line takes no notice of it
        LRESULT copied;
    };
    const Case cases[] = {{16, 0, 8}, {8, 0, 8}, {3, 0, 3}, {1, 0, 1}, {0, 0, 0}, {16, 5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        std::string buffer(16, '#');
        std::memcpy(buffer.data(), &c.room, sizeof c.room);
        LRESULT copied =
            SendMessageA(edit, EM_GETLINE, c.line, reinterpret_cast<LPARAM>(buffer.data()));
        ASSERT_EQ(copied, c.copied);
        auto count = static_cast<size_t>(copied);
        EXPECT_EQ(buffer.substr(0, count), text.substr(0, count));
        // Past what was copied (and the first word) the buffer is as it was: no zero.
        for (size_t i = std::max<size_t>(count, sizeof(WORD)); i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], '#') << i;
        }
    }
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 0, 0), 0) << "no buffer";
}

TEST_F(EditLineTest, LineLengthAndTheLineIndexMessagesAnswerForOneLine) {
    HWND edit = field("abcdefgh");
    SendMessageA(edit, EM_SETSEL, 2, 5);
    struct Case {
        UINT msg;
        WPARAM wParam;
        LRESULT answer;
    };
    const Case cases[] = {
        {EM_LINELENGTH, 0, 8},
        {EM_LINELENGTH, 8, 8},                                // the end is on the line
        {EM_LINELENGTH, 9, 0},                                // past it is not
        {EM_LINELENGTH, static_cast<WPARAM>(-1), 5},          // what the selection leaves
        {EM_LINELENGTH, static_cast<WPARAM>(0xFFFFFFFF), 5},  // a 32-bit -1 as well
        {EM_GETLINECOUNT, 0, 1},
        {EM_LINEINDEX, 0, 0},
        {EM_LINEINDEX, static_cast<WPARAM>(-1), 0},
        {EM_LINEINDEX, 1, -1},
        {EM_LINEFROMCHAR, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.msg << " " << c.wParam);
        EXPECT_EQ(SendMessageA(edit, c.msg, c.wParam, 0), c.answer);
    }
    SetWindowTextA(edit, "");
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 0, 0), 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 1) << "an empty control has one line";
}

TEST_F(EditLineTest, SetSelLeavesTheViewAndScrollCaretBringsTheCaretIntoIt) {
    // Far wider than the field, so that its start and its end cannot both be seen.
    const std::string number(60, '5');
    HWND edit = field("", 80);
    SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(number.c_str()));
    LONG_PTR atTheEnd = firstVisible(edit);
    ASSERT_GT(atTheEnd, 0) << "typing kept the caret, at the end, in view";

    SendMessageA(edit, EM_SETSEL, 0, 0);
    EXPECT_EQ(firstVisible(edit), atTheEnd) << "EM_SETSEL does not scroll";
    EXPECT_EQ(SendMessageA(edit, EM_SCROLLCARET, 0, 0), TRUE);
    EXPECT_EQ(firstVisible(edit), 0);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(firstVisible(edit), 0) << "all selected, the number still shown from its start";
    SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(firstVisible(edit), atTheEnd) << "the caret is at the selection's end";
}

}  // namespace
