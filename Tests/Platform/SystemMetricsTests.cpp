// GetSystemMetrics' full-screen size: the client area of a window that fills the work area, so
// it follows the taskbar and other programs' docks.
#include <string>

#include "Harness.h"
#include "Platform/Win32.h"

namespace vorn::test {
namespace {

TEST(SystemMetricsTest, TheFullScreenClientAreaIsTheWorkAreaLessACaption) {
    struct Case {
        const char* script;
        RECT work;
        int cx;
        int cy;
    };
    const int caption = 19;
    const Case cases[] = {
        {"", {0, 0, 1024, 740}, 1024, 740 - caption},
        {"taskbar bottom 9\n", {0, 0, 1024, 759}, 1024, 740},
        {"taskbar left 60\n", {60, 0, 1024, 768}, 964, 768 - caption},
        {"appbar Dock right 50\n", {0, 0, 974, 740}, 974, 740 - caption},
        {"screen 800 600\ntaskbar top 30 autohide\n", {0, 0, 800, 600}, 800, 600 - caption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HeadlessSession session(c.script);
        RECT work{};
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
        EXPECT_TRUE(EqualRect(&work, &c.work))
            << work.left << "," << work.top << "," << work.right << "," << work.bottom;
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), caption);
        EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), c.cx);
        EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), c.cy);
    }
}

}  // namespace
}  // namespace vorn::test
