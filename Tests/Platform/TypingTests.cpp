// Typing: the text a key press typed rides with its key-down message, and TranslateMessage makes
// of exactly that text the character messages in the code page, next in the queue; the headless
// script's keyboard, a US one; and the record of typed text on its own.
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/User/InputRouter.h"
#include "Platform/User/TypedText.h"
#include "Platform/Win32.h"

namespace {

using Log = std::vector<std::pair<UINT, WPARAM>>;
// Filled by the window procedure and shared by the tests. A test clears it after creating its
// window, so that it holds just the messages under test.
Log g_log;

// Notes the key and character messages, and nothing else.
LRESULT CALLBACK Typing_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The two ranges take in key-down, key-up and character messages, plain and system. The
    // dead-character messages lie just outside them.
    if ((msg >= WM_KEYDOWN && msg <= WM_CHAR) || (msg >= WM_SYSKEYDOWN && msg <= WM_SYSCHAR)) {
        g_log.emplace_back(msg, wParam);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Creates the window that receives the typing. A test needs it before the pump runs, since key
// messages go to the window with the focus.
HWND makeWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Typing_Proc;
    wc.lpszClassName = "TypingWindow";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "TypingWindow", "Typing", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
    SetFocus(hwnd);
    return hwnd;
}

// The character messages the log holds, as (message, byte).
Log charactersOf(const Log& log) {
    Log characters;
    for (auto [msg, code] : log) {
        if (msg == WM_CHAR || msg == WM_SYSCHAR) characters.emplace_back(msg, code);
    }
    return characters;
}

// Sets the active code page for a scope. The destructor sets 1252, not whatever was active before.
class CodePage {
public:
    explicit CodePage(UINT codePage) { vorn::kernel::setActiveCodePage(codePage); }
    ~CodePage() { vorn::kernel::setActiveCodePage(1252); }
};

struct TranslateCase {
    // Becomes part of the test's name, so it may hold just letters, digits and underscores.
    const char* name;
    UINT codePage;
    bool alt;  // the key is pressed with Alt: a system key
    // Whole code points, so a character beyond U+FFFF is one element here.
    std::u32string typed;
    // One message for each byte of the text in the code page, in order.
    Log characters;
};

class TranslateTest : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateTest, AKeyTypesItsTextInTheCodePage) {
    const TranslateCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    // After the session: its process reset puts the code page back to 1252.
    CodePage codePage(c.codePage);
    makeWindow();
    auto& router = vorn::user::inputRouter();
    // Alt goes down first and stays down, which makes the next key a system key whose text arrives
    // as WM_SYSCHAR.
    if (c.alt) router.key(VK_MENU, true, {});
    // The key is 'X' in each case while the text varies, so the characters can come from the typed
    // text alone and not from the key code.
    router.key('X', true, c.typed);
    // The key messages are still queued at this point. Clearing drops what was logged earlier and
    // loses nothing of the press.
    g_log.clear();
    session.pump();
    EXPECT_EQ(charactersOf(g_log), c.characters);
}

constexpr UINT kUtf8 = 65001;

// The same character shows the difference between the code pages: U+00E9 is the one byte E9 in
// 1252 and the two bytes C3 A9 in UTF-8, each byte a message of its own. A character missing from
// 1252 is dropped alone, so x, U+1F600, y gives x and y.
INSTANTIATE_TEST_SUITE_P(
    Texts, TranslateTest,
    ::testing::Values(
        TranslateCase{"Letter", 1252, false, U"a", {{WM_CHAR, 'a'}}},
        TranslateCase{"AccentedIsOneByte", 1252, false, U"\u00e9", {{WM_CHAR, 0xE9}}},
        TranslateCase{"EuroIsItsWindows1252Byte", 1252, false, U"\u20ac", {{WM_CHAR, 0x80}}},
        TranslateCase{"AControlCharacterStays", 1252, false, U"\x01", {{WM_CHAR, 1}}},
        TranslateCase{"TwoCharactersInOrder", 1252, false, U"ab", {{WM_CHAR, 'a'}, {WM_CHAR, 'b'}}},
        TranslateCase{"ACharacterTheCodePageLacksTypesNothing", 1252, false, U"\u56fe", {}},
        TranslateCase{
            "AndOnlyThatOne", 1252, false, U"x\U0001F600y", {{WM_CHAR, 'x'}, {WM_CHAR, 'y'}}},
        TranslateCase{"NoTextTypesNothing", 1252, false, U"", {}},
        TranslateCase{
            "Utf8LeadByteFirst", kUtf8, false, U"\u00e9", {{WM_CHAR, 0xC3}, {WM_CHAR, 0xA9}}},
        TranslateCase{"Utf8ThreeBytes",
                      kUtf8,
                      false,
                      U"\u56fe",
                      {{WM_CHAR, 0xE5}, {WM_CHAR, 0x9B}, {WM_CHAR, 0xBE}}},
        TranslateCase{"Utf8FourBytes",
                      kUtf8,
                      false,
                      U"\U0001F600",
                      {{WM_CHAR, 0xF0}, {WM_CHAR, 0x9F}, {WM_CHAR, 0x98}, {WM_CHAR, 0x80}}},
        TranslateCase{"WithAltASystemCharacter", 1252, true, U"a", {{WM_SYSCHAR, 'a'}}},
        TranslateCase{"WithAltEveryByteIsOne",
                      kUtf8,
                      true,
                      U"\u00e9",
                      {{WM_SYSCHAR, 0xC3}, {WM_SYSCHAR, 0xA9}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TranslateMessageTest, OnlyAKeyPressTypesAndOnlyWhatItTyped) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HWND hwnd = makeWindow();
    session.pump();
    g_log.clear();
    // A key message the program posts itself came from no keyboard: it types nothing.
    PostMessageA(hwnd, WM_KEYDOWN, 'A', 1);
    session.pump();
    EXPECT_EQ(charactersOf(g_log), Log{});

    vorn::user::inputRouter().key('A', true, U"q");
    MSG taken{};
    // Takes the key-down out of the queue untranslated, so that the test can decide which messages
    // reach TranslateMessage, and when.
    ASSERT_TRUE(PeekMessageA(&taken, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    MSG other = taken;
    // A copy that differs from the real press in its time alone must not find the text. The return
    // value is still TRUE, as it tells that the message is a key message, not that characters were
    // posted.
    other.time += 1;
    EXPECT_TRUE(TranslateMessage(&other)) << "a key-down is translated, though it typed nothing";
    MSG up{hwnd, WM_KEYUP, 'A', 0, taken.time, POINT{0, 0}};
    EXPECT_TRUE(TranslateMessage(&up));
    MSG character{hwnd, WM_CHAR, 'q', 0, taken.time, POINT{0, 0}};
    // A character message is not a key message, so there is nothing to translate.
    EXPECT_FALSE(TranslateMessage(&character));
    session.pump();
    EXPECT_EQ(charactersOf(g_log), Log{}) << "no other message has the key's text";

    // The attempts above did not use up the text. The real message still yields it, and as 'q',
    // though the key is 'A'.
    EXPECT_TRUE(TranslateMessage(&taken));
    session.pump();
    EXPECT_EQ(charactersOf(g_log), (Log{{WM_CHAR, 'q'}}));
}

TEST(TranslateMessageTest, TheCharactersComeBeforeTheInputThatFollowedTheKey) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    makeWindow();
    session.pump();
    g_log.clear();
    auto& router = vorn::user::inputRouter();
    // All four key events are queued before the pump starts. A character added at the end of the
    // queue would arrive after the later keys, and the comparison of the whole log would show it.
    router.key('Z', true, U"z");
    router.key('Z', false, {});
    router.key(VK_LEFT, true, {});
    router.key(VK_LEFT, false, {});
    session.pump();
    EXPECT_EQ(g_log, (Log{{WM_KEYDOWN, 'Z'},
                          {WM_CHAR, 'z'},
                          {WM_KEYUP, 'Z'},
                          {WM_KEYDOWN, VK_LEFT},
                          {WM_KEYUP, VK_LEFT}}));
}

TEST(TranslateMessageTest, AKeyTakenBeforeAnotherStillTypesAfterIt) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HWND hwnd = makeWindow();
    session.pump();
    g_log.clear();
    auto& router = vorn::user::inputRouter();
    router.key('A', true, U"a");
    router.key('B', true, U"b");
    MSG first{}, second{};
    ASSERT_TRUE(PeekMessageA(&first, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    // Both presses are now out of the queue and both texts must still be remembered, so a record
    // of just the latest press would lose the first.
    ASSERT_TRUE(PeekMessageA(&second, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    // A nested loop took the second before the first was translated.
    TranslateMessage(&second);
    TranslateMessage(&first);
    session.pump();
    // The first key's character comes out first although it was translated last: each translation
    // puts its text ahead of what is already waiting.
    EXPECT_EQ(charactersOf(g_log), (Log{{WM_CHAR, 'a'}, {WM_CHAR, 'b'}}));
}

TEST(TypedTextTest, KeepsTheLatestPressesAndFindsTheLatestThatMatches) {
    vorn::user::TypedText record;
    MSG key{nullptr, WM_KEYDOWN, 'A', 1, 1000, POINT{0, 0}};
    record.taken(key, U"a");
    record.taken(key, U"A");  // the same key again, as the headless clock stands still
    // The record returns a pointer to the text, or null when no press matches.
    ASSERT_NE(record.of(key), nullptr);
    EXPECT_EQ(*record.of(key), U"A");
    // These presses differ in time, from 2000 to 2000 + kKept - 1. There are as many as the record
    // keeps, so they push out both entries made at time 1000.
    for (std::size_t i = 0; i < vorn::user::TypedText::kKept; ++i) {
        MSG later = key;
        later.time = static_cast<DWORD>(2000 + i);
        record.taken(later, U"b");
    }
    EXPECT_EQ(record.of(key), nullptr) << "a press taken that long ago is forgotten";
    MSG last = key;
    // The time of the last press made in the loop, which must still be there.
    last.time = static_cast<DWORD>(2000 + vorn::user::TypedText::kKept - 1);
    EXPECT_NE(record.of(last), nullptr);
}

// The headless script's keyboard: what `key` and `type` steps type into a window.
TEST(ScriptKeyboardTest, KeysTypeAsOnAUSKeyboardAndTypeStepsTypeTheirText) {
    struct Case {
        const char* script;
        UINT codePage;
        Log characters;
    };
    // Control+A types the control character 1, while Control+1 types nothing, so the second script
    // gives three characters for four keys. Keys without text give an empty log. The bytes of a
    // `type` step are read in the active code page: E9 is one character in 1252, and C3 A9 is one
    // in UTF-8.
    const Case cases[] = {
        {"key A\nkey Shift+A\nkey Control+A\n",
         1252,
         {{WM_CHAR, 'a'}, {WM_CHAR, 'A'}, {WM_CHAR, 1}}},
        {"key 1\nkey Shift+1\nkey Shift+0\nkey Control+1\n",
         1252,
         {{WM_CHAR, '1'}, {WM_CHAR, '!'}, {WM_CHAR, ')'}}},
        {"key Space\nkey Return\nkey Escape\nkey Tab\nkey Backspace\n",
         1252,
         {{WM_CHAR, ' '}, {WM_CHAR, '\r'}, {WM_CHAR, 0x1B}, {WM_CHAR, '\t'}, {WM_CHAR, 8}}},
        {"key Left\nkey F1\nkey Delete\nkey Shift\n", 1252, {}},
        {"key Alt+A\n", 1252, {{WM_SYSCHAR, 'a'}}},
        {"type \xe9!\n", 1252, {{WM_CHAR, 0xE9}, {WM_CHAR, '!'}}},
        {"type \xc3\xa9!\n", kUtf8, {{WM_CHAR, 0xC3}, {WM_CHAR, 0xA9}, {WM_CHAR, '!'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        // Declared after the session, so it is set after the session starts and is undone before
        // the session ends.
        CodePage codePage(c.codePage);
        makeWindow();
        g_log.clear();
        MSG msg;
        // GetMessageA returns 0 when it takes WM_QUIT, which ends the loop. TranslateMessage must
        // come before the dispatch, so that the characters are queued while the key-down is
        // handled.
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        EXPECT_EQ(charactersOf(g_log), c.characters);
    }
}

TEST(ScriptKeyboardTest, EachTypedCharacterIsAKeyOfItsOwnWithItsCharacterBetween) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("type ab\n");
    makeWindow();
    g_log.clear();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Typed characters come under VK_PACKET, the key code for text that belongs to no particular
    // key. Its down and up enclose each character, so the two never mix.
    EXPECT_EQ(g_log, (Log{{WM_KEYDOWN, VK_PACKET},
                          {WM_CHAR, 'a'},
                          {WM_KEYUP, VK_PACKET},
                          {WM_KEYDOWN, VK_PACKET},
                          {WM_CHAR, 'b'},
                          {WM_KEYUP, VK_PACKET}}));
}

}  // namespace
