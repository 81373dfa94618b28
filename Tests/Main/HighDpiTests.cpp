// The launcher on a screen of 96 and of 192 dots per inch, the same screen with twice the pixels
// each way: at 192 the toolbar, its icons and its captions are twice the size, and the icons are
// the pictures made for that size, not smaller ones stretched.
#include <filesystem>
#include <string>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Pixels.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

namespace fs = std::filesystem;
using vorn::datafile::Category;
using vorn::datafile::DataFile;

constexpr int kAppBox = 1;  // in WinMain's order of creation
// The application's icon in the theme: a picture of each size in a colour of its own.
constexpr std::uint32_t kIcon32 = 0xC00000;  // 0xRRGGBB
constexpr std::uint32_t kIcon64 = 0x0000C0;
constexpr COLORREF kIcon32Shown = RGB(0xC0, 0, 0);
constexpr COLORREF kIcon64Shown = RGB(0, 0, 0xC0);
constexpr COLORREF kButtonFace = RGB(192, 192, 192);

// What the launcher shows of itself at one DPI.
struct Shown {
    int toolbarWidth = 0;
    int imageListIcon = 0;     // the application box's image list
    int iconWidth = 0;         // where each button draws its icon
    int icon32Pixels = 0;      // pixels of the 32-pixel picture's colour in the first button
    int icon64Pixels = 0;      // and of the 64-pixel one's
    int captionInkHeight = 0;  // the caption as drawn, from its highest to its lowest ink
    int captionCellHeight = 0;
    int toolStripHeight = 0;  // the tool box's strip of small icon buttons
};

class HighDpiTest : public ::testing::Test {
protected:
    // Runs the launcher's modules on a screen of 1024 x 768 pixels at 96 dpi, scaled by dpi.
    Shown showAt(int dpi) {
        vorn::test::TempDir dir;
        int scale = dpi / 96;
        vorn::test::HeadlessSession session("screen " + std::to_string(1024 * scale) + " " +
                                            std::to_string(768 * scale) + "\ndpi " +
                                            std::to_string(dpi) + "\nwait 60000\n");
        vorn::test::ShellDesktop desktop(dir.path() / "desktop");
        desktop.theme("hicolor", {32, 64});
        desktop.themeIcon("hicolor", 32, "vorn-mail", kIcon32);
        desktop.themeIcon("hicolor", 64, "vorn-mail", kIcon64);
        fs::path apps = dir.path() / "apps";
        desktop.write(apps / "Mail.desktop",
                      "[Desktop Entry]\nType=Application\nName=Mail\nIcon=vorn-mail\nExec=" +
                          desktop.program(dir.path() / "bin/mail") + "\n");

        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = apps.string() + "/"});
        file.categories[0].buttons = {{.name = "Mail", .suffix = ".desktop"}};
        // The caption below the icon, in the data file's font of 11 pixels at 96 dpi.
        file.header.appStyle.flags |= 3u << 3;
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::startLauncherModules();
        Shown shown;
        if (!HasFatalFailure() && Main_Reload(1) == 1) {
            ToolWin_Show(SW_SHOWDEFAULT);
            session.pump();
            measure(shown);
        } else {
            ADD_FAILURE() << "the launcher did not start at " << dpi << " dpi";
        }
        vorn::test::stopLauncherModules();
        return shown;
    }

    static void measure(Shown& shown) {
        RECT bar{};
        GetWindowRect(g_hToolWin, &bar);
        shown.toolbarWidth = bar.right - bar.left;
        const ButtonBox* app = Button_GetBox(kAppBox);
        ASSERT_NE(app, nullptr);
        ASSERT_EQ(app->count, 1u);
        int cx = 0, cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(app->desc->imageList, &cx, &cy));
        shown.imageListIcon = cx;
        shown.iconWidth = app->iconRect.width;
        HWND button = app->buttons[0];
        RECT client{};
        GetClientRect(button, &client);
        shown.icon32Pixels = vorn::test::countPixels(button, client, kIcon32Shown);
        shown.icon64Pixels = vorn::test::countPixels(button, client, kIcon64Shown);
        RECT caption{app->textRect.x, app->textRect.y, app->textRect.x + app->textRect.width,
                     app->textRect.y + app->textRect.height};
        RECT ink = vorn::test::inkBox(button, caption, kButtonFace);
        shown.captionInkHeight = ink.bottom - ink.top;
        HDC hdc = GetDC(button);
        HGDIOBJ old = SelectObject(hdc, app->font);
        TEXTMETRICA tm{};
        GetTextMetricsA(hdc, &tm);
        SelectObject(hdc, old);
        ReleaseDC(button, hdc);
        shown.captionCellHeight = tm.tmHeight;

        const ButtonBox* tools = Button_GetBox(ToolBox_SelectorBox());
        ASSERT_NE(tools, nullptr);
        RECT strip{};
        GetClientRect(tools->window, &strip);
        shown.toolStripHeight = strip.bottom;
    }
};

TEST_F(HighDpiTest, At192DpiTheToolbarItsIconsAndItsCaptionsAreTwiceTheSize) {
    Shown at96 = showAt(96);
    Shown at192 = showAt(192);

    EXPECT_EQ(at96.toolbarWidth, 128) << "an eighth of the screen";
    EXPECT_EQ(at192.toolbarWidth, 256);
    EXPECT_EQ(at96.imageListIcon, 32);
    EXPECT_EQ(at192.imageListIcon, 64) << "the large icon is SM_CYICON, 64 at 192 dpi";
    EXPECT_EQ(at96.iconWidth, 32);
    EXPECT_EQ(at192.iconWidth, 64);

    // Sharp: each DPI shows the theme's own picture of its size, whole.
    EXPECT_EQ(at96.icon32Pixels, 32 * 32);
    EXPECT_EQ(at96.icon64Pixels, 0);
    EXPECT_EQ(at192.icon64Pixels, 64 * 64);
    EXPECT_EQ(at192.icon32Pixels, 0) << "not the small picture stretched";

    EXPECT_EQ(at96.toolStripHeight, 20);
    EXPECT_EQ(at192.toolStripHeight, 36) << "a small icon of 32 pixels and its margins";

    // The data file's 11 pixels are pixels at 96 dpi: 22 at 192.
    ASSERT_GT(at96.captionCellHeight, 0);
    ASSERT_GT(at96.captionInkHeight, 0);
    EXPECT_NEAR(at192.captionCellHeight, 2 * at96.captionCellHeight, 2);
    EXPECT_NEAR(at192.captionInkHeight, 2 * at96.captionInkHeight, 2)
        << "ink " << at96.captionInkHeight << " and " << at192.captionInkHeight << " high";
}

}  // namespace
