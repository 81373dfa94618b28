// The screen metrics from the monitors a display reports: which is the primary, what the
// virtual screen bounds, and how many monitors count.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Host/ScreenMetrics.h"

namespace {

using Sides = std::array<LONG, 4>;
using vorn::host::Monitor;

// RECT has no comparison of its own; an array can be compared with == and is printed side by side
// when a check fails.
Sides sides(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

TEST(ScreenMetricsTest, PrimaryVirtualScreenAndCountFromTheMonitors) {
    struct Case {
        const char* name;
        SIZE whole;
        std::vector<Monitor> monitors;
        Sides primary;
        Sides virtualScreen;
        int count;
    };
    // Monitors are cut to the screen. In the case with three, the one from 1024 to 1824 only
    // touches the edge of the 1024-wide screen and is dropped, while the one from 900 to 1300
    // overlaps it and counts, yet the virtual screen still ends at 1024. A monitor that drops out
    // also loses its primary mark, so the first remaining one takes over. When none is left, the
    // whole screen stands in as one monitor.
    const Case cases[] = {
        {"no monitors: the whole screen is one",
         {1280, 1024},
         {},
         {0, 0, 1280, 1024},
         {0, 0, 1280, 1024},
         1},
        {"one monitor smaller than the screen",
         {1280, 1024},
         {{{0, 0, 800, 600}, false}},
         {0, 0, 800, 600},
         {0, 0, 800, 600},
         1},
        {"the one marked primary, though listed second",
         {1824, 768},
         {{{0, 0, 800, 600}, false}, {{800, 0, 1824, 768}, true}},
         {800, 0, 1824, 768},
         {0, 0, 1824, 768},
         2},
        {"none marked primary: the first",
         {1824, 768},
         {{{1024, 0, 1824, 600}, false}, {{0, 0, 1024, 768}, false}},
         {1024, 0, 1824, 600},
         {0, 0, 1824, 768},
         2},
        {"stacked, the virtual screen bounds both",
         {1024, 1368},
         {{{0, 0, 1024, 768}, true}, {{112, 768, 912, 1368}, false}},
         {0, 0, 1024, 768},
         {0, 0, 1024, 1368},
         2},
        {"a monitor without an area does not count",
         {1024, 768},
         {{{0, 0, 0, 0}, true}, {{0, 0, 1024, 768}, false}},
         {0, 0, 1024, 768},
         {0, 0, 1024, 768},
         1},
        {"a monitor counts only inside the screen",
         {1024, 768},
         {{{0, 0, 1024, 768}, true}, {{1024, 0, 1824, 600}, false}, {{900, 0, 1300, 300}, false}},
         {0, 0, 1024, 768},
         {0, 0, 1024, 768},
         2},
        {"no monitor inside the screen: the whole screen",
         {800, 600},
         {{{800, 0, 1600, 600}, true}},
         {0, 0, 800, 600},
         {0, 0, 800, 600},
         1},
    };
    for (const Case& c : cases) {
        // The result depends on the two arguments alone, so no display is needed.
        vorn::host::ScreenMetrics m = vorn::host::screenMetricsOf(c.whole, c.monitors);
        // These checks do not stop the loop, so the name has to say which layout failed.
        EXPECT_EQ(sides(m.primary), c.primary) << c.name;
        EXPECT_EQ(sides(m.virtualScreen), c.virtualScreen) << c.name;
        EXPECT_EQ(m.monitorCount, c.count) << c.name;
    }
}

}  // namespace
