// The headless script: its vocabulary, its errors, and its clock.
#include <string>

#include "Harness.h"
#include "Platform/Host/Headless/Script.h"
#include "Platform/Win32.h"

namespace {

using vorn::host::parseScript;
using vorn::host::ScriptError;
using Kind = vorn::host::ScriptStep::Kind;

TEST(HeadlessScriptTest, ParsesEveryStep) {
    // The eight step lines give eleven steps: click becomes a move, a press and a release, and key
    // becomes a down and an up. The screen line sets the size and adds no step. The text also
    // covers a comment, a blank line and a line ending in CR LF.
    auto script = parseScript(
        "# a comment\n"
        "screen 800 600\n"
        "\n"
        "wait 250\r\n"
        "click 10 0x14\n"
        "clickwin \"Vornbar Error\" 1\n"
        "clickwin BttnBoxWin3 0x302\n"
        "key Return\n"
        "type hello world\n"
        "post VORNToolWin 0x401 0 -1\n"
        "waitpost 100\n");
    EXPECT_EQ(script.screen.cx, 800);
    EXPECT_EQ(script.screen.cy, 600);
    std::vector<Kind> kinds;
    for (const auto& step : script.steps) kinds.push_back(step.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::Move, Kind::Press, Kind::Release,
                                        Kind::ClickWin, Kind::ClickWin, Kind::KeyDown, Kind::KeyUp,
                                        Kind::Type, Kind::Post, Kind::WaitPost}));
    // Numbers may be hexadecimal: 0x14 is 20.
    EXPECT_EQ(script.steps[1].point.y, 20);
    // Quotes hold a title with spaces together as one word and are not part of the text.
    EXPECT_EQ(script.steps[4].text, "Vornbar Error");
    EXPECT_EQ(script.steps[4].controlId, 1);
    EXPECT_EQ(script.steps[5].controlId, 0x302);
    EXPECT_EQ(script.steps[6].code, static_cast<UINT>(VK_RETURN));
    // type takes the rest of its line, spaces included, without quotes.
    EXPECT_EQ(script.steps[8].text, "hello world");
    EXPECT_EQ(script.steps[9].code, 0x401u);
    EXPECT_EQ(script.steps[9].lParam, -1);
    EXPECT_EQ(script.steps[10].line, 11);
}

TEST(HeadlessScriptTest, NamesTheLineOfAMistake) {
    struct Bad {
        const char* text;
        int line;
        const char* message;
    };
    // Each message is only a fragment to be found in the error text. A wheel turn of 0 is refused,
    // and so is 40000, which is more than the 32767 a signed 16-bit wheel delta can hold.
    for (const Bad& bad :
         {Bad{"wait 10\nwait soon\n", 2, "not a number: soon"},
          Bad{"fly 1 2\n", 1, "unknown step: fly"},
          Bad{"wait 1\nscreen 10 10\n", 2, "must come before"},
          Bad{"click 1\n", 1, "wrong number of words"}, Bad{"key Hyper\n", 1, "unknown key: Hyper"},
          Bad{"clickwin \"Vornbar Error 1\n", 1, "unterminated"},
          Bad{"screen 0 10\n", 1, "positive"}, Bad{"wheel 1 2\n", 1, "wrong number of words"},
          Bad{"wheel 1 2 0\n", 1, "wheel turn out of range: 0"},
          Bad{"wheel 1 2 40000\n", 1, "wheel turn out of range"},
          Bad{"rclick 1 2 3\n", 1, "wrong number of words"}}) {
        try {
            parseScript(bad.text);
            // Reached only when the parser accepts the bad text; without it such a row would pass
            // unnoticed.
            ADD_FAILURE() << bad.text;
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.line(), bad.line) << bad.text;
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos)
                << error.what();
        }
    }
}

TEST(HeadlessScriptTest, TheRightButtonAndTheWheel) {
    auto script = parseScript("rclick 10 20\nwheel 30 40 -120\n");
    // The checks below index the steps, so a wrong count has to end the test here: three steps for
    // rclick and two for wheel.
    ASSERT_EQ(script.steps.size(), 5u);
    std::vector<Kind> kinds;
    for (const auto& step : script.steps) kinds.push_back(step.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Move, Kind::RightPress, Kind::RightRelease,
                                        Kind::Move, Kind::Wheel}));
    EXPECT_EQ(script.steps[2].point.y, 20);
    EXPECT_EQ(script.steps[3].point.x, 30) << "the pointer moves there first";
    EXPECT_EQ(script.steps[4].point.y, 40);
    EXPECT_EQ(script.steps[4].delta, -120);
}

TEST(HeadlessScriptTest, KeysHeldTogetherGoDownInOrderAndUpInReverse) {
    auto script = parseScript("key Control+Shift+Left\n");
    std::vector<std::pair<Kind, UINT>> steps;
    for (const auto& step : script.steps) steps.push_back({step.kind, step.code});
    // The last key pressed is the first released, so the modifiers are still held while Left goes
    // down and up.
    EXPECT_EQ(steps, (std::vector<std::pair<Kind, UINT>>{{Kind::KeyDown, VK_CONTROL},
                                                         {Kind::KeyDown, VK_SHIFT},
                                                         {Kind::KeyDown, VK_LEFT},
                                                         {Kind::KeyUp, VK_LEFT},
                                                         {Kind::KeyUp, VK_SHIFT},
                                                         {Kind::KeyUp, VK_CONTROL}}));
    // An empty part on either side of the plus, or one unknown name among known ones, rejects the
    // whole combination.
    for (const char* bad : {"key Shift+\n", "key Shift+Hyper\n", "key +A\n"}) {
        EXPECT_THROW(parseScript(bad), ScriptError) << bad;
    }
}

// Case does not matter: "q" gives the code of 'Q', as virtual keys for letters are the capital's
// code. A name must fit as a whole, so "F13" and "F1x" give nothing instead of falling back to F1.
TEST(HeadlessScriptTest, KeyNames) {
    EXPECT_EQ(vorn::host::virtualKeyFromName("escape"), static_cast<UINT>(VK_ESCAPE));
    EXPECT_EQ(vorn::host::virtualKeyFromName("F12"), static_cast<UINT>(VK_F1 + 11));
    EXPECT_EQ(vorn::host::virtualKeyFromName("q"), static_cast<UINT>('Q'));
    EXPECT_EQ(vorn::host::virtualKeyFromName("F13"), std::nullopt);
    EXPECT_EQ(vorn::host::virtualKeyFromName("F1x"), std::nullopt);
}

// Keys and typed text reach the focused window; a click reaches the window under the pointer
// with client coordinates.
std::string g_typed;
// The raw lParam of each left button message, x in the low word and y in the high word, for
// presses and releases alike.
std::vector<LPARAM> g_clicks;

// Records what arrives, then passes every message on to the default handling. The characters come
// from TranslateMessage in the test's loop, which turns key messages into WM_CHAR.
LRESULT CALLBACK Input_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR) g_typed += static_cast<char>(wParam);
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) g_clicks.push_back(lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(HeadlessInputTest, ScriptedInputReachesTheRightWindow) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(
        "type Hi there\nkey A\nclick 105 207\nclick 5 5\n"
        "post Nobody 0x401 0 0\nclickwin Missing\n");
    WNDCLASSA wc{};
    wc.lpfnWndProc = Input_Proc;
    wc.lpszClassName = "InputWin";
    RegisterClassA(&wc);
    // The window covers 100 to 149 across and 200 to 249 down. The click at 105, 207 falls inside
    // it at client point 5, 7, and the one at 5, 5 misses it.
    HWND hwnd = CreateWindowExA(0, "InputWin", "Input", WS_POPUP | WS_VISIBLE, 100, 200, 50, 50,
                                nullptr, nullptr, nullptr, nullptr);
    // Typed text and keys go to the focused window, so the focus must be set before the loop
    // starts running the script.
    SetFocus(hwnd);
    g_typed.clear();
    g_clicks.clear();
    MSG msg;
    // The loop ends when GetMessageA returns 0 for WM_QUIT. The window procedure posts none, so
    // the quit has to come from the session.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The final "a" comes from the line "key A": no Shift is held, so the key gives a small
    // letter.
    EXPECT_EQ(g_typed, "Hi therea");
    EXPECT_EQ(g_clicks, (std::vector<LPARAM>{MAKELPARAM(5, 7), MAKELPARAM(5, 7)}));
    auto errors = session.events("script-error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].num("line"), 5);
    EXPECT_EQ(errors[1].num("line"), 6);
}

}  // namespace
