// A frame border dragged across the application box: the button it passes over paints itself
// again where the border was, so no trail of old border positions stays on it.
#include <string>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Pixels.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::host::MouseAction;

class BorderDragPaintTest : public vorn::test::HeadlessTest {
protected:
    void TearDown() override { vorn::test::stopLauncherModules(); }
};

TEST_F(BorderDragPaintTest, TheInnerBorderLeavesNoTrailOnTheApplicationButton) {
    DataFile file;
    file.categories.push_back(Category{.name = "Tools", .folder = "/usr/bin/"});
    file.categories[0].buttons = {{.name = "true"}};
    file.write(dir.path() / "VORNData.Cfg");
    vorn::test::startLauncherModules();
    ASSERT_EQ(Main_Reload(1), 1);
    ToolWin_Show(SW_SHOWDEFAULT);
    session.pump();

    // The inner vertical border stands between the categories and the applications.
    const BoxArea app = *ToolWin_GetBoxArea(TOOLWIN_BOX_APP);
    POINT origin{0, 0};
    ClientToScreen(g_hToolWin, &origin);
    LONG borderX = app.x - 2;
    LONG y = app.y + app.height / 2;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_EQ(vorn::test::pixelAt(g_hToolWin, borderX, y), shadow) << "the border is there";
    LONG inside = app.x + app.width / 3;  // well inside the button, away from its bevel
    ASSERT_NE(vorn::test::pixelAt(g_hToolWin, inside, y), shadow);

    auto& router = vorn::user::inputRouter();
    POINT press{origin.x + borderX, origin.y + y};
    router.mouse(MouseAction::Move, press);
    router.mouse(MouseAction::Press, press);
    session.pump();
    for (LONG x : {inside, inside + 10}) {
        router.mouse(MouseAction::Move, POINT{origin.x + x, press.y});
        session.pump();
    }
    EXPECT_EQ(vorn::test::pixelAt(g_hToolWin, inside + 10, y), shadow) << "the border is here";
    EXPECT_NE(vorn::test::pixelAt(g_hToolWin, inside, y), shadow) << "and no longer there";
    router.mouse(MouseAction::Release, POINT{origin.x + inside + 10, press.y});
    session.pump();
}

}  // namespace
