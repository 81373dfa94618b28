// SHGetFileInfoA's icons: what a Linux desktop shows for each kind of file, found in icon themes
// that the tests make, at both sizes; none for a missing file.
#include <string>

#include "Platform/Gdi/IconTable.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Shell/FileIcon.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

// Each icon file gets one flat colour, so a single pixel tells which file was chosen. The values
// have no alpha byte, and iconOf() strips it from what it reads.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGrey = 0x808080;

// The defaults are also the answer for a file without an icon: all three stay 0.
struct ShellIcon {
    DWORD_PTR result = 0;
    int size = 0;
    std::uint32_t colour = 0;  // the centre pixel, 0xRRGGBB
};

// Asks for one icon as a caller of the API would, then looks behind the handle for its width and
// centre pixel. A test can so tell which theme file was used and whether it was scaled.
ShellIcon iconOf(const std::string& path, bool small) {
    SHFILEINFOA info{};
    ShellIcon icon;
    icon.result = SHGetFileInfoA(path.c_str(), 0, &info, sizeof info,
                                 SHGFI_ICON | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON));
    if (const vorn::gdi::Icon* found = vorn::gdi::findIcon(info.hIcon)) {
        const vorn::gdi::IconImage& image = found->images.front();
        icon.size = image.width;
        // For a 32 by 32 image the index is 16 * 32 + 16 = 528. The mask drops the alpha byte, so
        // the colour compares directly with the constants above.
        icon.colour =
            image.argb[static_cast<size_t>(image.height / 2 * image.width + image.width / 2)] &
            0xFFFFFF;
        // Destroyed only after the pixels are read, because found and image refer to the icon's
        // own data.
        EXPECT_TRUE(DestroyIcon(info.hIcon)) << "the caller owns the icon";
    }
    return icon;
}

// Gives every test the same chain of themes to search: Mine, which the user chose, then its parent
// Base, then hicolor. The themes start without icons, and each test adds those it needs.
class ShellIconTest : public vorn::test::ShellTest {
protected:
    void SetUp() override {
        desktop.theme("Mine", {16, 32}, "Base");
        desktop.theme("Base", {16, 32});
        // Only hicolor has a 48 pixel folder, which lets tests place an icon that fits neither of
        // the usual sizes.
        desktop.theme("hicolor", {16, 32, 48});
        desktop.chooseTheme("Mine");
    }
    std::string entry(const std::string& name, const std::string& icon) {
        return desktop.write(dir.path() / name,
                             "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\n"
                             "Icon=" +
                                 icon + "\n");
    }
};

TEST_F(ShellIconTest, DesktopEntryIconNameAtBothSizes) {
    // The two sizes have different colours, so scaling one file to serve both would be noticed.
    desktop.themeIcon("Mine", 16, "editor", kRed);
    desktop.themeIcon("Mine", 32, "editor", kGreen);
    std::string file = entry("editor.desktop", "editor");
    struct Case {
        bool small;
        int size;
        std::uint32_t colour;
    };
    for (Case c : {Case{true, 16, kRed}, Case{false, 32, kGreen}}) {
        ShellIcon icon = iconOf(file, c.small);
        EXPECT_NE(icon.result, 0u);
        EXPECT_EQ(icon.size, c.size);
        EXPECT_EQ(icon.colour, c.colour) << "size " << c.size;
    }
}

TEST_F(ShellIconTest, ThemeChainParentThenHicolorThenClosestSize) {
    desktop.themeIcon("Base", 32, "inherited", kBlue);
    desktop.themeIcon("hicolor", 32, "fallback", kGrey);
    // The same name in two themes: Base must win, since it is searched before hicolor.
    desktop.themeIcon("hicolor", 32, "shadowed", kRed);
    desktop.themeIcon("Base", 32, "shadowed", kGreen);
    // Exists at 48 pixels only and is asked for at 16, so it must be found as the closest size and
    // then scaled down.
    desktop.themeIcon("hicolor", 48, "onlylarge", kBlue);
    struct Case {
        const char* icon;
        bool small;
        std::uint32_t colour;
        int size;
    };
    for (Case c : {Case{"inherited", false, kBlue, 32}, Case{"fallback", false, kGrey, 32},
                   Case{"shadowed", false, kGreen, 32}, Case{"onlylarge", true, kBlue, 16}}) {
        ShellIcon icon = iconOf(entry(std::string(c.icon) + ".desktop", c.icon), c.small);
        EXPECT_EQ(icon.colour, c.colour) << c.icon;
        EXPECT_EQ(icon.size, c.size) << c.icon << ": scaled to the size asked for";
    }
}

TEST_F(ShellIconTest, DesktopEntryIconAbsolutePath) {
    // An absolute Icon= path needs no theme. The picture is 48 pixels wide, so the 32 below shows
    // that it is scaled as well.
    std::string picture = desktop.png(dir.path() / "pictures/own.png", 48, kBlue);
    ShellIcon icon = iconOf(entry("own.desktop", picture), false);
    EXPECT_EQ(icon.size, 32);
    EXPECT_EQ(icon.colour, kBlue);
}

TEST_F(ShellIconTest, FolderDocumentAndExecutable) {
    // The icon names come from the kind of file: the type text/x-vornnote becomes text-x-vornnote,
    // and readme.txt falls back to the generic text icon. The four are spread over the three
    // themes, so the whole chain is used.
    desktop.themeIcon("Mine", 32, "folder", kRed);
    desktop.themeIcon("Base", 32, "text-x-vornnote", kGreen);
    desktop.themeIcon("hicolor", 32, "text-x-generic", kGrey);
    desktop.themeIcon("Mine", 32, "application-x-executable", kBlue);
    desktop.globs("50:text/x-vornnote:*.vnote\n");
    std::filesystem::create_directories(dir.path() / "Docs");
    dir.write("list.vnote", "milk\n");
    dir.write("readme.txt", "hello\n");
    desktop.program(dir.path() / "tool");
    struct Case {
        const char* path;
        std::uint32_t colour;
    };
    for (Case c : {Case{"Docs", kRed}, Case{"list.vnote", kGreen}, Case{"readme.txt", kGrey},
                   Case{"tool", kBlue}}) {
        EXPECT_EQ(iconOf(c.path, false).colour, c.colour) << c.path;
    }
}

// An application's own icon wins over the generic one of the user's theme wherever it is: in
// hicolor, as an SVG only, or among the unthemed pixmaps.
TEST_F(ShellIconTest, AnApplicationsOwnIconBeatsTheGenericOne) {
    // The generic icon sits in the theme that is searched first, so a search that tried all names
    // theme by theme would wrongly pick this one.
    desktop.themeIcon("Mine", 32, "application-x-executable", kGrey);
    desktop.themeIcon("hicolor", 32, "painter", kGreen);
    // The same name as XPM and as PNG. The PNG must win while it is there, and the XPM is tried
    // again once it has been removed.
    desktop.xpm(desktop.share() / "pixmaps/oldtool.xpm", 32, kBlue);
    desktop.png(desktop.share() / "pixmaps/oldtool.png", 32, kRed);
    struct Case {
        const char* icon;
        std::uint32_t colour;
    };
    // "painter.png" shows that an extension in Icon= is ignored for the theme search. "unknown"
    // has no icon anywhere and so gets the generic one.
    for (Case c : {Case{"painter", kGreen}, Case{"painter.png", kGreen}, Case{"oldtool", kRed},
                   Case{"unknown", kGrey}}) {
        EXPECT_EQ(iconOf(entry(std::string(c.icon) + ".desktop", c.icon), false).colour, c.colour)
            << c.icon;
    }
    std::filesystem::remove(desktop.share() / "pixmaps/oldtool.png");
    // Drops what was found before, so that the next lookup searches the folders again and does not
    // answer with the deleted PNG.
    vorn::shell::forgetFileIcons();
    EXPECT_EQ(iconOf(entry("oldtool.desktop", "oldtool"), false).colour, kBlue) << "an XPM";
}

// An application whose only icon is an SVG in hicolor's scalable folder shows it, drawn at the
// size asked for: its left half red, its right half blue.
TEST_F(ShellIconTest, AnSvgOnlyIconIsDrawnAtTheSizeAskedFor) {
    // Replaces the index from SetUp() with one that has a scalable folder. Its range of 8 to 512
    // covers both sizes asked for below.
    desktop.themeIndex("hicolor", {{"16x16/apps", "Size=16\nType=Fixed\n"},
                                   {"scalable/apps",
                                    "Size=128\nMinSize=8\nMaxSize=512\n"
                                    "Type=Scalable\n"}});
    desktop.themeIcon("Mine", 32, "application-x-executable", kGrey);
    desktop.svg(desktop.share() / "icons/hicolor/scalable/apps/vector.svg", kRed, kBlue);
    std::string file = entry("vector.desktop", "vector");
    for (bool small : {false, true}) {
        SHFILEINFOA info{};
        // Called directly and not through iconOf(), which reports only the centre pixel, while
        // this test reads several across a row.
        ASSERT_NE(SHGetFileInfoA(file.c_str(), 0, &info, sizeof info,
                                 SHGFI_ICON | (small ? SHGFI_SMALLICON : SHGFI_LARGEICON)),
                  0u);
        const vorn::gdi::Icon* icon = vorn::gdi::findIcon(info.hIcon);
        ASSERT_NE(icon, nullptr);
        const vorn::gdi::IconImage& image = icon->images.front();
        int size = small ? 16 : 32;
        ASSERT_EQ(image.width, size);
        // Reads the first and last row at both ends and on either side of the middle: columns 0,
        // 15, 16 and 31 at size 32. Exact, opaque colours next to the middle line show a drawing
        // made at this size; a picture scaled from another could blend there.
        for (int y : {0, size - 1}) {
            EXPECT_EQ(image.argb[static_cast<size_t>(y * size)], 0xFF000000u | kRed);
            EXPECT_EQ(image.argb[static_cast<size_t>(y * size + size / 2 - 1)], 0xFF000000u | kRed);
            EXPECT_EQ(image.argb[static_cast<size_t>(y * size + size / 2)], 0xFF000000u | kBlue);
            EXPECT_EQ(image.argb[static_cast<size_t>(y * size + size - 1)], 0xFF000000u | kBlue);
        }
        DestroyIcon(info.hIcon);
    }
}

// A found file that does not draw gives way to the next best: the own name's PNG in hicolor
// over a damaged SVG or PNG of the user's theme, before any generic icon.
TEST_F(ShellIconTest, AFileThatDoesNotDrawGivesWayToTheNextBest) {
    desktop.themeIndex("Mine",
                       {{"32x32/apps", "Size=32\nType=Fixed\n"},
                        {"scalable/apps",
                         "Size=64\nMinSize=8\nMaxSize=512\n"
                         "Type=Scalable\n"}},
                       "Base");
    desktop.themeIcon("Mine", 32, "application-x-executable", kGrey);
    // Both files are found by name and size but cannot be drawn: the SVG breaks off and the PNG is
    // plain text. The good PNG is further down the chain, with a size that needs scaling.
    desktop.write(desktop.share() / "icons/Mine/scalable/apps/viewer.svg", "<svg><rect");
    desktop.write(desktop.share() / "icons/Mine/32x32/apps/viewer.png", "not a picture");
    desktop.themeIcon("hicolor", 48, "viewer", kGreen);
    EXPECT_EQ(iconOf(entry("viewer.desktop", "viewer"), false).colour, kGreen);
    // Another entry with the same icon name, so a repeated lookup must also pass over the damaged
    // files.
    EXPECT_EQ(iconOf(entry("viewer2.desktop", "viewer"), false).colour, kGreen) << "again";
}

// A bare program name shows the program its launch would run, found along PATH; an entry
// without an icon shows its program's.
TEST_F(ShellIconTest, BareProgramNamesAreFoundOnThePath) {
    desktop.program(dir.path() / "bin/sketcher");
    desktop.program(dir.path() / "bin/plain");
    desktop.themeIcon("hicolor", 32, "sketcher", kGreen);
    desktop.themeIcon("Mine", 32, "application-x-executable", kGrey);
    vorn::test::ScopedEnvironment path{{"PATH", (dir.path() / "bin").string() + ":/usr/bin"}};
    std::filesystem::create_directories(dir.path() / "elsewhere");
    // An empty current folder, so the bare names can be found only along PATH.
    std::filesystem::current_path(dir.path() / "elsewhere");
    // sketcher has an icon named after the program, while plain has none and gets the generic
    // executable icon.
    EXPECT_EQ(iconOf("sketcher", false).colour, kGreen);
    EXPECT_EQ(iconOf("plain", false).colour, kGrey);
    EXPECT_EQ(iconOf("nosuchprogram", false).result, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Without Icon=, the program in Exec= is looked up instead, with its arguments left out.
    std::string noIcon = desktop.write(dir.path() / "noicon.desktop",
                                       "[Desktop Entry]\nType=Application\nName=S\n"
                                       "Exec=sketcher --new %f\n");
    EXPECT_EQ(iconOf(noIcon, false).colour, kGreen);
    // The current folder belongs to the whole process, so it is set back by hand; PATH is restored
    // when its ScopedEnvironment goes out of scope.
    std::filesystem::current_path(dir.path());
}

// At 192 dpi the system's icons are 64 and 32 pixels, and the theme's folders of those sizes
// serve them.
TEST_F(ShellIconTest, At192DpiTheIconsComeFromTheFoldersOfTheirSize) {
    // Installs a new host whose script sets the dpi, before the first icon is asked for. 192 is
    // twice the usual 96, so the sizes 32 and 16 become 64 and 32.
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.script = "dpi 192\n"}));
    desktop.theme("hicolor", {16, 32, 48, 64});
    // The grey icons at 16 and 48 are decoys: scaling one of them would give the right size but
    // the wrong colour.
    desktop.themeIcon("hicolor", 16, "editor", kGrey);
    desktop.themeIcon("hicolor", 32, "editor", kRed);
    desktop.themeIcon("hicolor", 48, "editor", kGrey);
    desktop.themeIcon("hicolor", 64, "editor", kGreen);
    std::string file = entry("editor.desktop", "editor");
    ShellIcon large = iconOf(file, false);
    EXPECT_EQ(large.size, 64);
    EXPECT_EQ(large.colour, kGreen);
    ShellIcon small = iconOf(file, true);
    EXPECT_EQ(small.size, 32);
    EXPECT_EQ(small.colour, kRed);
}

TEST_F(ShellIconTest, MissingFileHasNoIcon) {
    // A generic icon is available, so an empty result can come only from the missing file and not
    // from a poor theme.
    desktop.themeIcon("Mine", 32, "text-x-generic", kGrey);
    SHFILEINFOA info{};
    EXPECT_EQ(SHGetFileInfoA("C:\\nowhere\\gone.txt", 0, &info, sizeof info, SHGFI_ICON), 0u);
    EXPECT_EQ(info.hIcon, nullptr);
    // The folder is missing here, while below only the file is, and the two errors keep that
    // apart.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    std::string missing = (dir.path() / "gone.txt").string();
    EXPECT_EQ(iconOf(missing, true).result, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ShellIconTest, ThemeWithoutTheIconGivesNone) {
    dir.write("readme.txt", "hello\n");
    // The file exists, but no theme holds an icon for it, not even a generic one, so the call
    // gives 0 instead of a made-up picture.
    EXPECT_EQ(iconOf("readme.txt", false).result, 0u) << "the caller shows its stock icon";
}

}  // namespace
