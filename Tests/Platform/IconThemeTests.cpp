// The icon theme lookup on themes the tests build: which file a name and size find through the
// user's theme, its parents, hicolor and the unthemed folders; the closest size; inheritance that
// loops; damaged indexes and pictures passed over; folders read once.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Gdi/IconTable.h"
#include "Platform/Gdi/PngFile.h"
#include "Platform/Shell/IconFile.h"
#include "Platform/Shell/IconTheme.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

namespace fs = std::filesystem;
using vorn::shell::IconQuery;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGrey = 0x808080;

std::string fixed(int size) {
    return "Size=" + std::to_string(size) + "\nType=Fixed\n";
}

class IconThemeTest : public vorn::test::ShellTest {
protected:
    // Themes in share/icons, unthemed icons there and in a pixmaps folder of the test's own.
    vorn::shell::IconSearchPath path() const {
        std::string icons = (desktop.share() / "icons").string();
        return {.themeDirs = {icons}, .looseDirs = {icons, pixmaps().string()}};
    }
    fs::path pixmaps() const { return dir.path() / "pixmaps"; }
    fs::path themeDir(const std::string& theme) const { return desktop.share() / "icons" / theme; }

    std::string find(const std::string& name, int size, const std::string& theme,
                     std::vector<std::string> fallbacks = {}) const {
        IconQuery query{.name = name, .fallbacks = std::move(fallbacks), .size = size};
        return vorn::shell::findIcon(query, theme, path()).value_or("(none)");
    }
    std::string icon(const std::string& theme, int size, const std::string& name) const {
        return desktop.themeIcon(theme, size, name, kGrey);
    }
};

// The own name, and the shorter names its dashes give, are looked for in every theme of the
// chain and among the unthemed icons before any generic name.
TEST_F(IconThemeTest, TheOwnNameEverywhereBeforeAnyGenericName) {
    desktop.theme("Adwaita", {16, 32, 48});
    desktop.theme("hicolor", {16, 32, 48});
    std::string generic = icon("Adwaita", 32, "application-x-executable");
    std::string inHicolor = icon("hicolor", 48, "editor");
    std::string shorter = icon("hicolor", 32, "mail");
    std::string loose = desktop.png(pixmaps() / "player.png", 32, kGrey);
    std::string thirdGeneric = icon("hicolor", 32, "system-run");
    struct Case {
        const char* name;
        std::string expected;
    };
    for (const Case& c : {Case{"editor", inHicolor}, Case{"mail-client-beta", shorter},
                          Case{"player", loose}, Case{"nowhere", generic}}) {
        EXPECT_EQ(find(c.name, 32, "Adwaita", {"application-x-executable", "system-run"}),
                  c.expected)
            << c.name;
    }
    EXPECT_EQ(find("nowhere", 32, "Adwaita", {"gone", "system-run"}), thirdGeneric);
    EXPECT_EQ(find("nowhere", 32, "Adwaita", {"gone"}), "(none)");
}

// Within a theme a folder serving the size wins, in the index's order; else the nearest size.
// The first theme of the chain with any size of the name wins, however near another's is.
TEST_F(IconThemeTest, TheClosestSizeWins) {
    desktop.themeIndex("Sizes", {{"16x16/apps", fixed(16)},
                                 {"32x32/apps", fixed(32)},
                                 {"48x48/apps", fixed(48)},
                                 {"64x64/apps", fixed(64)},
                                 {"32x32@2/apps", fixed(32) + "Scale=2\n"},
                                 {"40x40/apps", "Size=40\nType=Threshold\nThreshold=3\n"},
                                 {"scalable/apps",
                                  "Size=128\nMinSize=96\nMaxSize=256\n"
                                  "Type=Scalable\n"}});
    desktop.theme("hicolor", {32});
    fs::path root = themeDir("Sizes");
    auto file = [&](const std::string& folder, const std::string& name, const char* ext = ".png") {
        return desktop.write(root / folder / (name + ext), "");
    };
    std::vector<std::string> every;
    for (const char* folder : {"16x16/apps", "32x32/apps", "48x48/apps", "64x64/apps"}) {
        every.push_back(file(folder, "every"));
    }
    std::string small = file("16x16/apps", "edges");
    std::string large = file("48x48/apps", "edges");
    std::string far = file("64x64/apps", "edges");
    std::string doubled = file("32x32@2/apps", "doubled");
    std::string doubledFixed = file("48x48/apps", "doubled");
    std::string near = file("40x40/apps", "threshold");
    std::string vector = file("scalable/apps", "vector", ".svg");
    std::string vectorFar = file("16x16/apps", "vector");
    std::string ownSmall = file("16x16/apps", "own");
    icon("hicolor", 32, "own");
    struct Case {
        const char* name;
        int size;
        std::string expected;
    };
    for (const Case& c :
         {Case{"every", 32, every[1]}, Case{"every", 64, every[3]}, Case{"every", 16, every[0]},
          Case{"edges", 32, small}, Case{"edges", 40, large}, Case{"edges", 60, far},
          Case{"doubled", 64, doubled}, Case{"doubled", 48, doubledFixed},
          Case{"threshold", 43, near}, Case{"threshold", 32, near}, Case{"vector", 200, vector},
          Case{"vector", 20, vectorFar}, Case{"own", 32, ownSmall}}) {
        EXPECT_EQ(find(c.name, c.size, "Sizes"), c.expected) << c.name << " at " << c.size;
    }
}

// A theme's parents are searched depth first, each once, however the themes name each other;
// hicolor comes last even when a parent names it.
TEST_F(IconThemeTest, InheritanceThatLoopsEndsAndHicolorComesLast) {
    desktop.theme("Mine", {32}, "Middle,Mine");
    desktop.theme("Middle", {32}, "hicolor,Mine,Missing,Deep");
    desktop.theme("Deep", {32}, "Middle");
    desktop.theme("hicolor", {32}, "Mine");
    std::string deep = icon("Deep", 32, "deep");
    icon("hicolor", 32, "deep");
    std::string fromHicolor = icon("hicolor", 32, "only");
    EXPECT_EQ(find("deep", 32, "Mine"), deep) << "a parent before hicolor";
    EXPECT_EQ(find("only", 32, "Mine"), fromHicolor);
    EXPECT_EQ(find("absent", 32, "Mine"), "(none)");
    EXPECT_EQ(find("only", 32, "Deep"), fromHicolor);
    EXPECT_EQ(find("only", 32, "NoSuchTheme"), fromHicolor);
    EXPECT_EQ(find("only", 32, ""), fromHicolor);
    // A theme is a folder of a base: a name that climbs out of it is none.
    desktop.theme("Outside", {32});
    fs::rename(themeDir("Outside"), dir.path() / "Outside");
    desktop.write(dir.path() / "Outside/32x32/apps/escaped.png", "");
    EXPECT_EQ(find("escaped", 32, "../../Outside"), "(none)");
}

// A theme whose first index is damaged is read from the next base that has a sound one; with
// none it is no theme, and the rest of the chain is searched.
TEST_F(IconThemeTest, ADamagedIndexIsPassedOver) {
    fs::path other = dir.path() / "other-icons";
    desktop.write(themeDir("Broken") / "index.theme", "this is\nno key file [\n");
    desktop.write(themeDir("Repaired") / "index.theme",
                  "[Icon Theme]\nDirectories=32x32/apps\n"
                  "[32x32/apps\nSize=32\n");
    desktop.write(other / "Repaired/index.theme",
                  "[Icon Theme]\nDirectories=32x32/apps,bad,nosize\n[32x32/apps]\nSize=32\n"
                  "[bad]\nSize=many\n[nosize]\nType=Fixed\n");
    desktop.theme("hicolor", {32});
    std::string repaired = icon("Repaired", 32, "mended");
    desktop.write(themeDir("Broken") / "32x32/apps/lost.png", "");
    std::string lost = icon("hicolor", 32, "lost");
    vorn::shell::IconSearchPath both = path();
    both.themeDirs.push_back(other.string());
    IconQuery query{.name = "mended", .size = 32};
    EXPECT_EQ(vorn::shell::findIcon(query, "Repaired", both).value_or(""), repaired);
    query.name = "lost";
    EXPECT_EQ(vorn::shell::findIcon(query, "Broken", both).value_or(""), lost);
}

// A file marked unusable (it would not draw) is passed over for the next best, in the same
// theme or beyond it.
TEST_F(IconThemeTest, AnUnusableFileGivesWayToTheNextBest) {
    desktop.theme("Mine", {32, 48});
    desktop.theme("hicolor", {32});
    std::string first = icon("Mine", 32, "app");
    std::string second = icon("Mine", 48, "app");
    std::string third = icon("hicolor", 32, "app");
    EXPECT_EQ(find("app", 32, "Mine"), first);
    vorn::shell::markIconUnusable(first);
    EXPECT_EQ(find("app", 32, "Mine"), second);
    vorn::shell::markIconUnusable(second);
    EXPECT_EQ(find("app", 32, "Mine"), third);
}

// Each folder is read once: what changes afterwards is not seen until the folders are read
// again (after two seconds, or when forgotten), so a lookup costs no file system call.
TEST_F(IconThemeTest, FoldersAreReadOnce) {
    desktop.theme("hicolor", {32});
    std::string first = icon("hicolor", 32, "app");
    EXPECT_EQ(find("app", 32, "hicolor"), first);
    EXPECT_EQ(find("other", 32, "hicolor"), "(none)");
    icon("hicolor", 32, "other");
    fs::remove(first);
    EXPECT_EQ(find("app", 32, "hicolor"), first) << "answered from what was read";
    EXPECT_EQ(find("app", 24, "hicolor"), first) << "a new question, the same index";
    EXPECT_EQ(find("other", 32, "hicolor"), "(none)");
    vorn::shell::forgetIconThemes();
    EXPECT_EQ(find("app", 32, "hicolor"), "(none)");
    EXPECT_EQ(find("other", 32, "hicolor"),
              (themeDir("hicolor") / "32x32/apps/other.png").string());
}

// A theme folder's icon-theme.cache, as gtk-update-icon-cache writes it, is read in place of
// its folders while it is not older than the folder; an old or damaged one is passed over.
TEST_F(IconThemeTest, AThemesIconCacheStandsForItsFolders) {
    desktop.theme("Cached", {16, 32});
    desktop.theme("hicolor", {32});
    std::string gone = icon("Cached", 32, "gone");
    std::string small = icon("Cached", 16, "small");
    fs::path root = themeDir("Cached");
    std::string update = "gtk-update-icon-cache -f -q '" + root.string() + "' 2>/dev/null";
    if (std::system(update.c_str()) != 0) GTEST_SKIP() << "no gtk-update-icon-cache";
    fs::remove(gone);
    EXPECT_EQ(find("gone", 32, "Cached"), gone) << "known from the cache alone";
    EXPECT_EQ(find("small", 32, "Cached"), small) << "its folders are the index's";

    auto setFolderTime = [&](std::time_t when) {
        timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, root.c_str(), times, 0), 0);
    };
    setFolderTime(std::time(nullptr) + 3600);
    vorn::shell::forgetIconThemes();
    EXPECT_EQ(find("gone", 32, "Cached"), "(none)") << "an old cache: the folders are read";
    EXPECT_EQ(find("small", 32, "Cached"), small);

    // A cache whose only bucket's icon chains to itself, then one cut short.
    std::string looping(
        "\0\1\0\0\0\0\0\x0c\0\0\0\x30"    // version 1.0, hash at 12, folders at 48
        "\0\0\0\1\0\0\0\x14"              // one bucket, its icon at 20
        "\0\0\0\x14\0\0\0\x43\0\0\0\x20"  // next: itself; name at 67; images at 32
        "\0\0\0\1\0\0\0\4\0\0\0\0"        // one image: folder 0, a PNG
        "\0\0\0\0"                        // (to 48)
        "\0\0\0\1\0\0\0\x38"              // one folder, its name at 56
        "32x32/apps\0"
        "gone\0",
        72);
    for (const std::string& cache : {looping, looping.substr(0, 30)}) {
        desktop.write(root / "icon-theme.cache", cache);
        setFolderTime(std::time(nullptr) - 3600);
        vorn::shell::forgetIconThemes();
        EXPECT_EQ(find("gone", 32, "Cached"), "(none)");
        EXPECT_EQ(find("small", 32, "Cached"), small) << "a damaged cache: the folders are read";
    }
}

// The environment's search path: themes in ~/.icons and every data folder, unthemed icons
// there and in each data folder's pixmaps.
TEST_F(IconThemeTest, TheSearchPathFollowsTheEnvironment) {
    vorn::shell::IconSearchPath path = vorn::shell::iconSearchPath();
    std::string home = (dir.path() / "home").string();
    std::string share = desktop.share().string();
    EXPECT_EQ(path.themeDirs,
              (std::vector<std::string>{home + "/.icons", home + "/.local/share/icons",
                                        share + "/icons"}));
    EXPECT_EQ(path.looseDirs, (std::vector<std::string>{
                                  home + "/.icons", home + "/.local/share/icons", share + "/icons",
                                  home + "/.local/share/pixmaps", share + "/pixmaps"}));
    vorn::test::ScopedEnvironment unset{{"XDG_DATA_DIRS", ""}};
    EXPECT_EQ(vorn::shell::iconSearchPath().looseDirs.back(), "/usr/share/pixmaps");
}

// Pictures become icons of the size asked for: an SVG drawn at it, a PNG of another size
// scaled by area, a picture that is not square fitted and centred.
TEST_F(IconThemeTest, PicturesAreDrawnAtTheSizeAskedFor) {
    struct Probe {
        int x, y;
        std::uint32_t argb;
    };
    auto probe = [](const std::string& file, int size, std::vector<Probe> probes) {
        HICON handle = vorn::shell::loadIconFile(file, size);
        const vorn::gdi::Icon* icon = vorn::gdi::findIcon(handle);
        ASSERT_NE(icon, nullptr) << file;
        const vorn::gdi::IconImage& image = icon->images.front();
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        for (const Probe& p : probes) {
            EXPECT_EQ(image.argb[static_cast<size_t>(p.y * size + p.x)], p.argb)
                << file << " at " << p.x << "," << p.y;
        }
        DestroyIcon(handle);
    };
    std::string svg = desktop.svg(dir.path() / "halves.svg", kRed, kBlue);
    probe(svg, 64,
          {{0, 0, 0xFFFF0000}, {31, 63, 0xFFFF0000}, {32, 0, 0xFF0000FF}, {63, 63, 0xFF0000FF}});
    probe(svg, 24, {{11, 12, 0xFFFF0000}, {12, 12, 0xFF0000FF}});
    // A 2 x 2 checker of red and blue scaled to one pixel is their mean.
    vorn::gdi::PixelBuffer checker(2, 2, kRed);
    checker.pixels[1] = kBlue;
    checker.pixels[2] = kBlue;
    std::string png = (dir.path() / "checker.png").string();
    vorn::gdi::writePng(png, checker);
    probe(png, 1, {{0, 0, 0xFF800080}});
    probe(png, 4, {{0, 0, 0xFFFF0000}, {3, 0, 0xFF0000FF}, {3, 3, 0xFFFF0000}});
    vorn::gdi::PixelBuffer wide(4, 2, kGreen);
    std::string widePng = (dir.path() / "wide.png").string();
    vorn::gdi::writePng(widePng, wide);
    probe(widePng, 4, {{0, 0, 0}, {0, 1, 0xFF00FF00}, {3, 2, 0xFF00FF00}, {3, 3, 0}});
    std::string xpm = desktop.xpm(dir.path() / "square.xpm", 8, kGreen);
    probe(xpm, 16, {{0, 0, 0xFF00FF00}, {15, 15, 0xFF00FF00}});
}

TEST_F(IconThemeTest, DamagedPicturesAreNoIcons) {
    std::string svg =
        desktop.write(dir.path() / "broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'");
    std::string png = desktop.write(dir.path() / "broken.png", "\x89PNG\r\n\x1a\n...");
    std::string xpm =
        desktop.write(dir.path() / "broken.xpm", "/* XPM */\nstatic char *x[] = {\"9");
    std::string text = desktop.write(dir.path() / "notes.txt", "hello\n");
    std::string huge =
        desktop.write(dir.path() / "huge.xpm",
                      "/* XPM */\nstatic char *x[] = {\n\"30000 30000 1 1\",\n\"a c #000000\",\n");
    for (const std::string& file :
         {svg, png, xpm, text, (dir.path() / "gone.png").string(), dir.path().string()}) {
        EXPECT_EQ(vorn::shell::loadIconFile(file, 32), nullptr) << file;
    }
}

}  // namespace
