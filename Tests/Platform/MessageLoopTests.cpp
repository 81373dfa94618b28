// Window classes, windows, the message queue and timers on the headless host.
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Win32.h"

namespace {

// What a test window received, in order.
std::vector<std::pair<UINT, WPARAM>>& received() {
    // The log outlives a single test, so each test that reads it must clear it first.
    static std::vector<std::pair<UINT, WPARAM>> log;
    return log;
}

// Only the messages the tests compare are logged; the others would disturb the expected lists. All
// of them still go to DefWindowProcA, whose answer to WM_NCCREATE lets the creation go on.
LRESULT CALLBACK Recording_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER || msg == WM_USER + 7 || msg == WM_CREATE || msg == WM_DESTROY ||
        msg == WM_NCDESTROY) {
        received().push_back({msg, wParam});
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// SetUp and makeWindow are public so that the TimerScriptTest cases, which bring their own
// scripted sessions, can call makeWindow without this fixture.
class MessageLoopTest : public vorn::test::HeadlessTest {
public:
    void SetUp() override { received().clear(); }

    static HWND makeWindow(const char* cls = "TestWin", HWND parent = nullptr) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Recording_Proc;
        wc.lpszClassName = cls;
        // A second call with the same class name fails here and the result is ignored on purpose:
        // the class from the first call serves. A child's position counts from its parent's client
        // area, a popup's from the screen.
        RegisterClassA(&wc);
        DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        return CreateWindowExA(0, cls, "Test", style, 10, 20, 100, 50, parent, nullptr, nullptr,
                               nullptr);
    }
};

TEST_F(MessageLoopTest, ClassesAreRegisteredOnceAndHeldByTheirWindows) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Recording_Proc;
    wc.lpszClassName = "Once";
    ASSERT_NE(RegisterClassA(&wc), 0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    HWND hwnd =
        CreateWindowExA(0, "once", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr) << "class names are case-insensitive";
    // The window made from the class blocks its removal. Once DestroyWindow has run, the same call
    // succeeds, and a third one finds no class.
    EXPECT_FALSE(UnregisterClassA("Once", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClassA("Once", nullptr));
    EXPECT_FALSE(UnregisterClassA("Once", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));

    EXPECT_EQ(
        CreateWindowExA(0, "Once", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(MessageLoopTest, WindowsAreCreatedAndDestroyedWithTheirMessagesAndRecords) {
    HWND parent = makeWindow();
    HWND child = makeWindow("TestChild", parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    RECT r;
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(r.left, 20);  // 10 + 10
    EXPECT_EQ(r.top, 40);

    // Drops the WM_CREATE entries, so that the log holds just what the destruction sends.
    received().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    // WM_DESTROY parent first, WM_NCDESTROY child first.
    std::vector<UINT> order;
    for (auto [msg, unused] : received()) order.push_back(msg);
    EXPECT_EQ(order, (std::vector<UINT>{WM_DESTROY, WM_DESTROY, WM_NCDESTROY, WM_NCDESTROY}));

    std::vector<std::string> ops;
    for (const auto& e : session.events("window")) ops.push_back(e.str("op"));
    EXPECT_EQ(ops, (std::vector<std::string>{"create", "show", "hide", "destroy"}))
        << "only top-level windows are recorded";
    // A destroyed window's handle must be refused at the time of posting, not later in the queue.
    EXPECT_FALSE(PostMessageA(parent, WM_USER + 7, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageLoopTest, HandlesSurviveADecimalRoundTrip) {
    HWND hwnd = makeWindow();
    char text[16];
    // An int in decimal takes at most 11 characters and the terminator, so 16 bytes are enough.
    // The handle has to fit a positive int to come back unchanged.
    std::snprintf(text, sizeof text, "%i", static_cast<int>(reinterpret_cast<std::intptr_t>(hwnd)));
    EXPECT_GT(std::atoi(text), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::atoi(text))), hwnd);
}

TEST_F(MessageLoopTest, PostedMessagesArriveInOrderAndQuitComesLast) {
    HWND hwnd = makeWindow();
    // Quit is asked for before the two posts, yet GetMessageA must hand it over only after them.
    PostQuitMessage(3);
    PostMessageA(hwnd, WM_USER + 7, 1, 0);
    PostMessageA(hwnd, WM_USER + 7, 2, 0);
    MSG msg;
    std::vector<WPARAM> seen;
    // GetMessageA returns 0 on WM_QUIT but still fills msg, which is why the exit code 3 can be
    // read after the loop. seen takes the wParam of every message before that, so {1, 2} also
    // shows that nothing else came between.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
        seen.push_back(msg.wParam);
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(seen, (std::vector<WPARAM>{1, 2}));
}

TEST_F(MessageLoopTest, EndOfScriptEndsTheLoopInProcess) {
    MSG msg;
    // Nothing was posted here, not even a quit. GetMessageA makes up a WM_QUIT with code 0 when
    // the script has no more to give, so a loop under test ends instead of waiting for ever.
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 0u);
}

// Timers fire on the virtual clock while a scripted wait runs.
std::vector<DWORD>& procTicks() {
    static std::vector<DWORD> ticks;
    return ticks;
}

void CALLBACK Tick_Proc(HWND, UINT msg, UINT_PTR id, DWORD tick) {
    // The thread timer is set with id 0 but gets a nonzero id of its own, and the procedure must
    // receive that one.
    if (msg == WM_TIMER && id != 0) procTicks().push_back(tick);
}

TEST(TimerScriptTest, RepeatingTimerFiresAtItsPeriodDuringAWait) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("wait 1000\n");
    received().clear();
    HWND hwnd = MessageLoopTest::makeWindow();
    // Times are taken as differences from here, so the test does not depend on where the virtual
    // clock starts.
    DWORD start = GetTickCount();
    ASSERT_EQ(SetTimer(hwnd, 5, 300, nullptr), 5u);
    std::vector<DWORD> at;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER) at.push_back(GetTickCount() - start);
        DispatchMessageA(&msg);
    }
    // Three periods of 300 ms fit into the wait of 1000; the fourth would be due at 1200. The
    // clock still runs on to the full 1000.
    EXPECT_EQ(at, (std::vector<DWORD>{300, 600, 900}));
    EXPECT_EQ(GetTickCount() - start, 1000u);
}

TEST(TimerScriptTest, SettingARunningTimerRestartsItAndKillStopsIt) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("wait 250\nwait 1000\n");
    HWND hwnd = MessageLoopTest::makeWindow();
    DWORD start = GetTickCount();
    SetTimer(hwnd, 1, 500, nullptr);
    SetTimer(nullptr, 0, 100, Tick_Proc);  // a thread timer through a procedure
    // Clearing after SetTimer loses no tick, because the procedure runs only from DispatchMessageA
    // in the loop below.
    procTicks().clear();
    std::vector<DWORD> at;
    MSG msg;
    bool restarted = false;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        // The thread timer's messages carry a null window, so comparing msg.hwnd keeps the two
        // timers apart.
        if (msg.message == WM_TIMER && msg.hwnd == hwnd) {
            at.push_back(GetTickCount() - start);
            if (at.size() == 2) KillTimer(hwnd, 1);
        }
        DispatchMessageA(&msg);
        // Checked after the dispatch, since that is where Tick_Proc adds its tick. The flag keeps
        // the restart to once, even if another message is handled while the count is still 2.
        if (!restarted && procTicks().size() == 2) {
            SetTimer(hwnd, 1, 500, nullptr);  // at 200: next at 700, not 500
            restarted = true;
        }
    }
    // Restarted at 200, the timer fires at 700 and 1200; without the restart it would fire at 500
    // and 1000. It is killed at its second tick, so the KillTimer at the end finds nothing.
    EXPECT_EQ(at, (std::vector<DWORD>{700, 1200}));
    EXPECT_EQ(procTicks().size(), 12u);  // every 100 ms for 1250 ms
    EXPECT_FALSE(KillTimer(hwnd, 1));
}

}  // namespace
