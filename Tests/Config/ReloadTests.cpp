// The reload reaches the launcher's toolbar window in another process; a wrong handle is told
// with the system's words.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ConfigReload.h"
#include "ConfigTestSupport.h"
#include "Harness.h"
#include "Platform/Win32.h"

namespace vorn::test {
namespace {

std::vector<MSG>& Delivered() {
    static std::vector<MSG> log;
    return log;
}

LRESULT CALLBACK Toolbar_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only messages from WM_USER up are recorded; those the system sends while creating the window
    // go to the default procedure and do not disturb the count.
    if (msg >= WM_USER) {
        Delivered().push_back(MSG{hwnd, msg, wParam, lParam, 0, {0, 0}});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ConfigReloadTest : public HeadlessTest {
protected:
    void SetUp() override {
        Delivered().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Toolbar_Proc;
        wc.lpszClassName = "VORNToolWin";
        ASSERT_NE(RegisterClassA(&wc), 0);
        toolbar = CreateWindowExA(0, "VORNToolWin", "VORNToolWin", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(toolbar, nullptr);
        // The handle is written as a signed 32-bit number, so one with the top bit set comes out
        // negative; even the longest takes 11 characters and the zero.
        std::snprintf(decimal, sizeof decimal, "%i",
                      static_cast<int>(reinterpret_cast<std::intptr_t>(toolbar)));
    }

    HWND toolbar = nullptr;
    char decimal[16] = {};
};

TEST_F(ConfigReloadTest, ReachesTheToolbarWindowOfTheLauncher) {
    ProcessResult result = RunConfig({"reload", decimal});

    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The window belongs to this thread, so the queue is pumped before the log is read.
    session.pump();
    ASSERT_EQ(Delivered().size(), 1u);
    EXPECT_EQ(Delivered()[0].hwnd, toolbar);
    EXPECT_EQ(Delivered()[0].message, static_cast<UINT>(WM_USER + 1));
}

TEST_F(ConfigReloadTest, AHandleNobodyHoldsFailsWithTheSystemText) {
    char stale[16];
    // The value is 1879048193, or 0x70000001, well formed as a handle but belonging to no window,
    // so the failure comes from the system and not from the parsing.
    std::snprintf(stale, sizeof stale, "%i", (0x7000 << 16) | 1);

    ProcessResult result = RunConfig({"reload", stale});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "vornconfig: cannot ask the launcher to reload: Invalid window handle.\n");
    session.pump();
    EXPECT_TRUE(Delivered().empty());
}

TEST(ConfigWindowHandle, IsReadAsTheLauncherWritesIt) {
    struct Case {
        const char* text;
        std::optional<std::uintptr_t> handle;
    };
    // "-5" becomes 0xFFFFFFFB, widened with zeros and not with the sign. 4294967296 is one more
    // than 32 bits hold and is refused, as are a leading space, hexadecimal and trailing letters.
    const std::vector<Case> cases = {
        {"1879048193", 0x70000001u}, {"-5", 0xFFFFFFFBu},          {"0", 0u},
        {"0x10", std::nullopt},      {"", std::nullopt},           {"12a", std::nullopt},
        {" 12", std::nullopt},       {"4294967296", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<HWND> parsed = config::ParseWindowHandle(c.text);
        ASSERT_EQ(parsed.has_value(), c.handle.has_value()) << c.text;
        // "0" does parse, to a null handle; only the optional tells it from a text that was
        // refused.
        if (parsed) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(*parsed), *c.handle) << c.text;
        }
    }
}

}  // namespace
}  // namespace vorn::test
