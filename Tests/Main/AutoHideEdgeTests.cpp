// The toolbar asking for autohide on its edge: where the taskbar already autohides, the edge's
// place is taken and the toolbar stays a plain appbar without a word; elsewhere it is the edge's
// autohide bar and holds only a thin strip.
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Win32.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::host::Event;

struct EdgeCase {
    const char* name;
    const char* desktop;  // the script's desktop steps
    bool autoHides;       // the toolbar became the right edge's autohide bar
};

class AutoHideEdgeTest : public ::testing::TestWithParam<EdgeCase> {
protected:
    AutoHideEdgeTest() : session(GetParam().desktop) {}
    void TearDown() override { vorn::test::stopLauncherModules(); }

    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
};

TEST_P(AutoHideEdgeTest, TheShellsTwoAnswersAgree) {
    const EdgeCase& c = GetParam();
    DataFile file;
    file.header.barFlags = vorn::datafile::kAutoHide;
    file.categories.push_back(Category{.name = "Tools", .folder = "/usr/bin/"});
    file.write(dir.path() / "VORNData.Cfg");
    vorn::test::startLauncherModules();
    ASSERT_EQ(Main_Reload(1), 1);

    EXPECT_TRUE(session.messageBoxes().empty()) << session.messageBoxes()[0].str("text");
    APPBARDATA data{.cbSize = sizeof data, .uEdge = ABE_RIGHT};
    auto holder = reinterpret_cast<HWND>(SHAppBarMessage(ABM_GETAUTOHIDEBAR, &data));
    EXPECT_EQ(holder == g_hToolWin, c.autoHides);
    EXPECT_NE(holder, nullptr) << "the edge's place is always someone's";

    std::vector<Event> reserved;
    for (const Event& e : session.events("appbar")) {
        if (e.str("msg") == "ABM_SETPOS") reserved.push_back(e);
    }
    ASSERT_FALSE(reserved.empty());
    RECT strip = std::get<RECT>(reserved.back().find("rect")->value);
    EXPECT_EQ(strip.right, 1024);
    if (c.autoHides) {
        EXPECT_EQ(strip.right - strip.left, 2) << "an autohide bar holds two pixels";
    } else {
        EXPECT_GT(strip.right - strip.left, 2) << "a plain appbar holds its width";
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, AutoHideEdgeTest,
                         ::testing::Values(EdgeCase{"TaskbarAutoHidesOnTheSameEdge",
                                                    "taskbar right 28 autohide\n", false},
                                           EdgeCase{"TaskbarAutoHidesElsewhere",
                                                    "taskbar bottom 28 autohide\n", true},
                                           EdgeCase{"TaskbarStaysOut", "", true}),
                         [](const ::testing::TestParamInfo<EdgeCase>& p) { return p.param.name; });

}  // namespace
