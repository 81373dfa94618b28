// The clipboard: the global memory it takes, the rules of opening, emptying, giving and taking
// data, who owns it, text in the ANSI code page and in UTF-16 made from each other and shared
// with the desktop's other programs (the headless host's clipboard and its `clipboard` step).
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/User/ClipboardText.h"
#include "Platform/Win32.h"

namespace {

// Global memory.

TEST(GlobalMemoryTest, AMoveableBlockIsLockedByCountAndFixedOneIsItsAddress) {
    // GHND is moveable plus zero-filled. The lock count runs 1, 2 over the two locks. The first
    // unlock leaves 1 and returns TRUE, the second reaches 0 and returns FALSE with NO_ERROR, and
    // the third finds nothing to undo and returns FALSE with ERROR_NOT_LOCKED.
    HGLOBAL moveable = GlobalAlloc(GHND, 16);
    ASSERT_NE(moveable, nullptr);
    EXPECT_EQ(GlobalSize(moveable), 16u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(moveable));
    ASSERT_NE(bytes, nullptr);
    EXPECT_NE(static_cast<void*>(bytes), moveable) << "a moveable handle is not its address";
    EXPECT_EQ(std::count(bytes, bytes + 16, 0), 16) << "GMEM_ZEROINIT";
    EXPECT_EQ(GlobalLock(moveable), bytes);
    EXPECT_TRUE(GlobalUnlock(moveable)) << "still locked once";
    // FALSE alone doesn't tell "now unlocked" from "was not locked", so the last error has to. An
    // unrelated code set beforehand shows that the unlock itself writes NO_ERROR.
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(GlobalUnlock(moveable));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked now";
    EXPECT_FALSE(GlobalUnlock(moveable));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    // Locked once more and left so, to have GlobalFree meet a block whose count is not zero.
    GlobalLock(moveable);
    EXPECT_EQ(GlobalFree(moveable), nullptr) << "a locked block is freed all the same";

    // GPTR is fixed plus zero-filled. The handle is the pointer, so the bytes can be read through
    // it directly.
    HGLOBAL fixed = GlobalAlloc(GPTR, 8);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalLock(fixed), fixed);
    EXPECT_EQ(std::count(static_cast<char*>(fixed), static_cast<char*>(fixed) + 8, 0), 8);
    EXPECT_EQ(GlobalSize(fixed), 8u);
    // The lock above added no count to a fixed block, so there is none to take back and the unlock
    // reports FALSE.
    EXPECT_FALSE(GlobalUnlock(fixed));
    EXPECT_EQ(GlobalFree(fixed), nullptr);
}

TEST(GlobalMemoryTest, AStaleOrStrangeHandleIsRefused) {
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 4);
    GlobalFree(freed);
    // Zero bytes with GMEM_MOVEABLE still give a valid handle, only with no memory behind it.
    // Locking it fails with ERROR_DISCARDED, which is a different failure from that of a freed
    // handle.
    HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(discarded, nullptr);
    struct Case {
        const char* name;
        // Returns true when the call failed in its own way: GlobalFree hands the handle back,
        // GlobalLock and GlobalAlloc give null, GlobalSize gives 0 and GlobalUnlock FALSE. The
        // lambdas hold references to the two handles above.
        std::function<bool()> fails;
        DWORD error;
    };
    const Case cases[] = {
        {"free twice", [&] { return GlobalFree(freed) == freed; }, ERROR_INVALID_HANDLE},
        {"lock a freed block", [&] { return GlobalLock(freed) == nullptr; }, ERROR_INVALID_HANDLE},
        {"size of a freed block", [&] { return GlobalSize(freed) == 0; }, ERROR_INVALID_HANDLE},
        {"unlock a freed block", [&] { return !GlobalUnlock(freed); }, ERROR_INVALID_HANDLE},
        {"lock an empty moveable block", [&] { return GlobalLock(discarded) == nullptr; },
         ERROR_DISCARDED},
        {"unknown flags", [] { return GlobalAlloc(0x8000, 4) == nullptr; },
         ERROR_INVALID_PARAMETER},
        {"too large", [] { return GlobalAlloc(GMEM_FIXED, SIZE_MAX) == nullptr; },
         ERROR_NOT_ENOUGH_MEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four rows in a row expect ERROR_INVALID_HANDLE, so without this reset a code left by one
        // row could pass for the next one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The failed lock must leave the empty block usable: it still has a size of 0 and can be
    // freed, which returns null.
    EXPECT_EQ(GlobalSize(discarded), 0u);
    EXPECT_EQ(GlobalFree(discarded), nullptr);
}

// Blocks and windows for the clipboard.

HGLOBAL ansiBlock(std::string_view text) {
    // One byte more than the text for the NUL, so "x" takes 2 bytes. The block is unlocked again
    // before it is returned and belongs to the caller until a SetClipboardData call succeeds with
    // it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    auto* chars = static_cast<char*>(GlobalLock(block));
    std::copy(text.begin(), text.end(), chars);
    chars[text.size()] = '\0';
    GlobalUnlock(block);
    return block;
}

HGLOBAL wideBlock(std::u16string_view text) {
    // GlobalAlloc counts bytes while the text counts UTF-16 units: "ab" needs (2 + 1) * 2 = 6
    // bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto* chars = static_cast<char16_t*>(GlobalLock(block));
    std::copy(text.begin(), text.end(), chars);
    chars[text.size()] = u'\0';
    GlobalUnlock(block);
    return block;
}

// Copies the text out, so the result stays good after the clipboard frees the block. A null handle
// or a failed lock gives nullopt, which keeps "no data" apart from an empty text.
template <typename Char>
std::optional<std::basic_string<Char>> textOf(HANDLE block) {
    if (block == nullptr) return std::nullopt;
    const auto* chars = static_cast<const Char*>(GlobalLock(block));
    if (chars == nullptr) return std::nullopt;
    // The view is bounded by the block's size, not by a terminator. If no NUL is found, find
    // returns npos and substr keeps everything, so a 3-byte block "abc" reads as "abc" without
    // running past its end.
    std::basic_string_view<Char> all(chars, GlobalSize(block) / sizeof(Char));
    std::basic_string<Char> text(all.substr(0, all.find(Char{0})));
    GlobalUnlock(block);
    return text;
}

// What the clipboard gives as each text format, opened by window.
std::pair<std::optional<std::string>, std::optional<std::u16string>> clipboardTexts(HWND window) {
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void. Both
    // texts are copied before the clipboard closes, because a handle got from it may not outlast
    // the closing.
    EXPECT_TRUE(OpenClipboard(window));
    auto ansi = textOf<char>(GetClipboardData(CF_TEXT));
    auto wide = textOf<char16_t>(GetClipboardData(CF_UNICODETEXT));
    EXPECT_TRUE(CloseClipboard());
    return {ansi, wide};
}

// A size of 0 is also what a live but empty moveable block reports, so only the error code proves
// that the handle is gone. The reset keeps an older error from being taken for it.
bool isFreed(HGLOBAL block) {
    SetLastError(ERROR_SUCCESS);
    return GlobalSize(block) == 0 && GetLastError() == static_cast<DWORD>(ERROR_INVALID_HANDLE);
}

// The cast is unchecked, so this may be called only while the current host is a HeadlessHost.
vorn::host::HeadlessHost& host() {
    return static_cast<vorn::host::HeadlessHost&>(vorn::host::current());
}

// The windows told that the clipboard they owned was emptied.
std::vector<HWND>& destroyedFor() {
    // The list lives as long as the process and carries over from test to test. A test that
    // compares it has to clear it first.
    static std::vector<HWND> windows;
    return windows;
}

LRESULT CALLBACK Viewer_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Noted by window, so a test can check which owner was told and how often.
    if (msg == WM_DESTROYCLIPBOARD) destroyedFor().push_back(hwnd);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND makeWindow(const char* name) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Viewer_Proc;
    wc.lpszClassName = "ClipViewer";
    // The result is ignored because tests make several windows: the second call finds the class
    // already registered, and the window is created from the first registration.
    RegisterClassA(&wc);
    return CreateWindowExA(0, "ClipViewer", name, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                           nullptr);
}

// Puts text on the clipboard as the window, as a program copies.
HGLOBAL copyAnsi(HWND window, std::string_view text) {
    // The order matters: opening names the window, emptying makes it the owner, and only the owner
    // may set data. After that the block is the clipboard's, so callers may ask whether the
    // returned handle is freed but must not free it.
    EXPECT_TRUE(OpenClipboard(window));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL block = ansiBlock(text);
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    return block;
}

// Runs until GetMessageA returns 0, which it does for WM_QUIT, so the script has to bring the
// queue to that end.
void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
}

class ClipboardTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        // Cleared here because the list is shared by the whole process and an earlier test may
        // have left windows in it.
        destroyedFor().clear();
        a = makeWindow("A");
        b = makeWindow("B");
    }
    HWND a = nullptr;
    HWND b = nullptr;
};

// The rules of the calls.

struct RuleCase {
    const char* name;
    // May be null when the case starts from a closed clipboard. Errors it leaves don't count,
    // since the last error is reset after it.
    std::function<void(HWND a, HWND b)> before;
    std::function<bool(HWND a, HWND b)> call;  // true when it succeeded
    bool succeeds;
    // Compared only when succeeds is false; the 0 in the succeeding rows is never looked at.
    DWORD error;  // after a failure
};

// A block given to a failing SetClipboardData is still the caller's to free.
bool setText(UINT format, HANDLE data) {
    bool taken = SetClipboardData(format, data) != nullptr;
    // Taken before GlobalFree, which can change the last error, and put back below, so that the
    // test sees the code SetClipboardData left.
    DWORD error = GetLastError();
    if (!taken) {
        EXPECT_EQ(GlobalFree(data), nullptr);
    }
    SetLastError(error);
    return taken;
}

class ClipboardRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ClipboardRuleTest, FollowsTheRules) {
    const RuleCase& c = GetParam();
    // The suite has no fixture of its own to set up a session, so each case makes one here. Locals
    // go in reverse order, so the session ends before dir does.
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HWND a = makeWindow("A"), b = makeWindow("B");
    if (c.before) c.before(a, b);
    // Reset after the preparation, so that a failure code can come only from the call being
    // tested.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(c.call(a, b), c.succeeds);
    if (!c.succeeds) {
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Some cases end with the clipboard open and others with it closed, so the result is not
    // checked.
    CloseClipboard();
}

auto openedBy(bool empty) {
    // The flag is captured by value because the lambda runs long after openedBy has returned.
    return [empty](HWND a, HWND) {
        OpenClipboard(a);
        if (empty) EmptyClipboard();
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardRuleTest,
    ::testing::Values(
        RuleCase{"CloseWhenNotOpen", nullptr, [](HWND, HWND) { return CloseClipboard() != FALSE; },
                 false, ERROR_CLIPBOARD_NOT_OPEN},
        RuleCase{"EmptyWhenNotOpen", nullptr, [](HWND, HWND) { return EmptyClipboard() != FALSE; },
                 false, ERROR_CLIPBOARD_NOT_OPEN},
        RuleCase{"SetWhenNotOpen", nullptr,
                 [](HWND, HWND) { return setText(CF_TEXT, ansiBlock("x")); }, false,
                 ERROR_CLIPBOARD_NOT_OPEN},
        RuleCase{"GetWhenNotOpen", nullptr,
                 [](HWND, HWND) { return GetClipboardData(CF_TEXT) != nullptr; }, false,
                 ERROR_CLIPBOARD_NOT_OPEN},
        RuleCase{"OpenWhileAnotherWindowHasIt", openedBy(false),
                 [](HWND, HWND b) { return OpenClipboard(b) != FALSE; }, false,
                 ERROR_ACCESS_DENIED},
        RuleCase{"OpenAgainByTheSameWindow", openedBy(false),
                 [](HWND a, HWND) { return OpenClipboard(a) != FALSE; }, true, 0},
        RuleCase{"OpenForAWindowThatIsGone", nullptr,
                 [](HWND, HWND b) {
                     // The handle is kept after its window is gone, so the open has to notice that
                     // it no longer names a window.
                     DestroyWindow(b);
                     return OpenClipboard(b) != FALSE;
                 },
                 false, ERROR_INVALID_WINDOW_HANDLE},
        RuleCase{"AWindowDestroyedWithTheClipboardOpenLeavesItClosed", openedBy(false),
                 [](HWND a, HWND b) {
                     // If destroying the window did not also close the clipboard, b would be
                     // refused with ERROR_ACCESS_DENIED, as in OpenWhileAnotherWindowHasIt.
                     DestroyWindow(a);
                     return OpenClipboard(b) != FALSE;
                 },
                 true, 0},
        RuleCase{"SetWithoutEmptyingFirst", openedBy(false),
                 [](HWND, HWND) { return setText(CF_TEXT, ansiBlock("x")); }, false,
                 ERROR_ACCESS_DENIED},
        RuleCase{"SetWhenOpenedForTheTask",
                 [](HWND, HWND) {
                     // Opened with no window, the emptied clipboard has no owner. Setting data is
                     // then refused with the same code as when it was not emptied at all.
                     OpenClipboard(nullptr);
                     EmptyClipboard();
                 },
                 [](HWND, HWND) { return setText(CF_TEXT, ansiBlock("x")); }, false,
                 ERROR_ACCESS_DENIED},
        RuleCase{"SetNothingForLater", openedBy(true),
                 [](HWND, HWND) { return SetClipboardData(CF_TEXT, nullptr) != nullptr; }, false,
                 ERROR_NOT_SUPPORTED},
        RuleCase{"SetWhatIsNotGlobalMemory", openedBy(true),
                 [](HWND, HWND) {
                     // An address on the stack is no global handle. SetClipboardData is called
                     // directly here, since setText would hand the refused address to GlobalFree.
                     int local = 0;
                     return SetClipboardData(CF_TEXT, &local) != nullptr;
                 },
                 false, ERROR_INVALID_HANDLE},
        RuleCase{"SetFormatZero", openedBy(true),
                 [](HWND, HWND) { return setText(0, ansiBlock("x")); }, false,
                 ERROR_INVALID_PARAMETER},
        RuleCase{"GetAFormatNotThere",
                 [](HWND a, HWND b) {
                     openedBy(true)(a, b);
                     // With CF_TEXT present the clipboard is not empty, so the failure is about
                     // the one format asked for.
                     SetClipboardData(CF_TEXT, ansiBlock("x"));
                 },
                 [](HWND, HWND) { return GetClipboardData(0xC123) != nullptr; }, false,
                 ERROR_NOT_FOUND},
        RuleCase{"GetTextOfAnEmptyClipboard", openedBy(true),
                 [](HWND, HWND) { return GetClipboardData(CF_UNICODETEXT) != nullptr; }, false,
                 ERROR_NOT_FOUND}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Who owns it and whose memory is whose.

TEST_F(ClipboardTest, EmptyingMakesTheOpenerTheOwnerAndTellsTheOwnerBefore) {
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    HGLOBAL first = copyAnsi(a, "one");
    EXPECT_EQ(GetClipboardOwner(), a);
    // The owner stays after closing, while the window that has the clipboard open is given only
    // until then.
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    ASSERT_TRUE(OpenClipboard(b));
    EXPECT_EQ(GetOpenClipboardWindow(), b);
    // One call does three things checked below: a gets WM_DESTROYCLIPBOARD exactly once, its block
    // is freed, and b becomes the owner.
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(destroyedFor(), std::vector<HWND>{a});
    EXPECT_TRUE(isFreed(first)) << "the clipboard freed what it was given";
    EXPECT_EQ(GetClipboardOwner(), b);
    SetClipboardData(CF_TEXT, ansiBlock("two"));
    EXPECT_TRUE(CloseClipboard());

    // The data outlives its owner.
    DestroyWindow(b);
    // The owner reads as null once its window is destroyed, not as a stale handle, yet the formats
    // remain and another window can read them.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(clipboardTexts(a).first, "two");
}

TEST_F(ClipboardTest, DataGivenAgainLetsTheOldBlockGoAndGetGivesTheClipboardsOwn) {
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL first = ansiBlock("first"), second = ansiBlock("second");
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    // Set twice in one opening without emptying between: the second block replaces the first,
    // which is freed at once rather than at the next emptying.
    EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);
    EXPECT_TRUE(isFreed(first));
    EXPECT_EQ(GetClipboardData(CF_TEXT), second);
    // One block for two private formats is freed once.
    HGLOBAL shared = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_EQ(SetClipboardData(0xC001, shared), shared);
    EXPECT_EQ(SetClipboardData(0xC002, shared), shared);
    EXPECT_EQ(CountClipboardFormats(), 4) << "CF_TEXT, CF_UNICODETEXT made of it, two private";
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(isFreed(second));
    EXPECT_TRUE(isFreed(shared));
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_TRUE(CloseClipboard());
}

// Uses its own session instead of the fixture because the script has to be passed in when the
// session is made.
TEST(ClipboardHostTest, AnotherProgramsTextIsReadAfreshForEachOpening) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("clipboard theirs\n");
    destroyedFor().clear();
    HWND a = makeWindow("A");
    // Copied before the script is pumped, so that a owns the clipboard when "theirs" arrives and
    // there is an owner to tell and a block to free.
    HGLOBAL mine = copyAnsi(a, "mine");
    runScript();
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(destroyedFor(), std::vector<HWND>{a}) << "its owner hears that it is gone";
    EXPECT_TRUE(isFreed(mine));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(0xC001));
    // Both text formats are offered for the desktop's text, though no window set either of them.
    EXPECT_EQ(CountClipboardFormats(), 2);

    ASSERT_TRUE(OpenClipboard(a));
    // The block made for this opening is given again on a second request, so the handle stays
    // stable until the clipboard closes. The closing frees it, hence the text is compared before.
    HANDLE text = GetClipboardData(CF_TEXT);
    EXPECT_EQ(textOf<char>(text), "theirs");
    EXPECT_EQ(GetClipboardData(CF_TEXT), text);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(isFreed(text)) << "a handle serves until the clipboard closes";
    // Only what the program put there is recorded.
    std::vector<vorn::host::Event> recorded = session.events("clipboard");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].str("text"), "mine");
}

TEST(ClipboardHostTest, EmptyingItEmptiesTheDesktopsClipboardToo) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("clipboard theirs\n");
    HWND a = makeWindow("A");
    runScript();
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    // No text at all, which is not the same as an empty text.
    EXPECT_EQ(host().clipboardText(), std::nullopt);
    std::vector<vorn::host::Event> recorded = session.events("clipboard");
    ASSERT_EQ(recorded.size(), 1u);
    // Emptying is recorded as an event without a "text" field, so the transcript can tell it from
    // copying an empty string.
    EXPECT_EQ(recorded[0].find("text"), nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(CountClipboardFormats(), 0);
    // Emptying alone makes a the owner, even though it set no data, and closing doesn't undo it.
    EXPECT_EQ(GetClipboardOwner(), a);
}

// Text in both formats and on the desktop.

struct TextCase {
    const char* name;
    // Selects which of the two texts below is put on the clipboard; the other one is then the
    // expected conversion.
    UINT given;
    std::string ansi;      // given as CF_TEXT, or expected of it
    std::u16string wide;   // given as CF_UNICODETEXT, or expected of it
    std::string desktop;   // the host's, UTF-8
    std::string recorded;  // in the transcript, UTF-8
};

class ClipboardTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ClipboardTextTest, OneFormatIsMadeOfTheOtherAndTheDesktopGetsUtf8) {
    const TextCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HWND a = makeWindow("A"), b = makeWindow("B");
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_TRUE(EmptyClipboard());
    // Only one format is set, so the other one read below has to be made from it.
    HGLOBAL given = c.given == CF_TEXT ? ansiBlock(c.ansi) : wideBlock(c.wide);
    EXPECT_EQ(SetClipboardData(c.given, given), given);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(host().clipboardText(), c.desktop);
    std::vector<vorn::host::Event> recorded = session.events("clipboard");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].str("text"), c.recorded);
    auto [ansi, wide] = clipboardTexts(b);
    // The snowman U+2603 has no byte in Windows-1252 and becomes '?', so the ANSI form is E9 80
    // 3F, while the desktop's UTF-8 keeps it as E2 98 83.
    EXPECT_EQ(ansi, c.ansi);
    EXPECT_EQ(wide, c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardTextTest,
    ::testing::Values(
        TextCase{"AccentsAndTheEuroOfTheCodePage", CF_TEXT, "caf\xe9 \x80 5", u"caf\u00e9 \u20ac 5",
                 "caf\xc3\xa9 \xe2\x82\xac 5", "caf\xc3\xa9 \xe2\x82\xac 5"},
        TextCase{"UnicodeBeyondTheCodePage", CF_UNICODETEXT, "\xe9\x80?", u"\u00e9\u20ac\u2603",
                 "\xc3\xa9\xe2\x82\xac\xe2\x98\x83", "\xc3\xa9\xe2\x82\xac\xe2\x98\x83"},
        TextCase{"LinesEndInLfOnTheDesktop", CF_TEXT, "a\r\nb", u"a\r\nb", "a\nb", "a\nb"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ClipboardTextTest, TheTextEndsAtItsNulOrElseAtTheEndOfTheBlock) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HWND a = makeWindow("A");
    // Three bytes leave no room for a NUL, so only the block's size can end the text. The block is
    // fixed, so its handle can be written through without a lock.
    HGLOBAL unended = GlobalAlloc(GMEM_FIXED, 3);
    std::copy_n("abc", 3, static_cast<char*>(unended));
    // Makes a the owner, which is why the next opening may set data without emptying first; the
    // empty text is replaced.
    copyAnsi(a, "");
    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_EQ(SetClipboardData(CF_TEXT, unended), unended);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(host().clipboardText(), "abc");
    EXPECT_EQ(clipboardTexts(a).second, u"abc");

    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_TRUE(EmptyClipboard());
    // The explicit length 5 keeps the NUL inside the string; without it the literal would stop at
    // "ab" and test nothing. The block holds "cd" too, but the text ends at the first NUL.
    SetClipboardData(CF_UNICODETEXT, wideBlock(std::u16string(u"ab\0cd", 5)));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(host().clipboardText(), "ab");
    EXPECT_EQ(clipboardTexts(a).first, "ab");
}

TEST(ClipboardTextTest, TheDesktopsTextInTheProgramsForms) {
    struct Case {
        std::string desktop;
        std::string ansi;
        std::u16string wide;
    };
    const Case cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xe9 \x80", u"caf\u00e9 \u20ac"},
        {"one\ntwo\r\nthree\rfour", "one\r\ntwo\r\nthree\rfour", u"one\r\ntwo\r\nthree\rfour"},
        {"bad \xff byte, \xf0\x9f\x99\x82", "bad ? byte, ?", u"bad \ufffd byte, \U0001F642"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktop);
        // A lone LF becomes CR LF, while CR LF and a lone CR stay. A bad byte becomes '?' in ANSI
        // and U+FFFD in UTF-16; the emoji becomes a single '?' though it takes two UTF-16 units.
        // The ANSI column is Windows-1252, so that must be the active code page.
        EXPECT_EQ(vorn::user::clipboard::ansiFromDesktop(c.desktop), c.ansi);
        EXPECT_EQ(vorn::user::clipboard::wideFromDesktop(c.desktop), c.wide);
    }
}

TEST(ClipboardStepTest, TheScriptPutsUtf8TextThereAsAnotherProgramWould) {
    vorn::test::TempDir dir;
    // Two blanks follow the word: the first separates it from the text and the second belongs to
    // the text. The backslashes must arrive as they are, not as escapes.
    vorn::test::HeadlessSession session("clipboard  C:\\Tools\\caf\xc3\xa9 \xe2\x82\xac\n");
    HWND a = makeWindow("A");
    runScript();
    EXPECT_EQ(host().clipboardText(), " C:\\Tools\\caf\xc3\xa9 \xe2\x82\xac");
    // Text from the script counts as another program's, so the host must not take it for this
    // program's own.
    EXPECT_FALSE(host().clipboardIsOurs());
    EXPECT_EQ(clipboardTexts(a).first, " C:\\Tools\\caf\xe9 \x80") << "one blank after the word";
    EXPECT_TRUE(session.events("script-error").empty());
}

}  // namespace
