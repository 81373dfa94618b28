// The desktop's DPI on a private Xvfb: the X11 host takes Xft.dpi from the resource database
// that xrdb writes on the root window, and the launcher started on a desktop of 192 dpi shows
// its icons at 64 pixels where one of 96 dpi shows them at 32.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Pixels.h"
#include "Platform/Host/Linux/X11Display.h"
#include "Process.h"
#include "ShellTestDesktop.h"
#include "SplashMedia.h"
#include "Transcript.h"

namespace {

namespace fs = std::filesystem;
using vorn::datafile::Category;
using vorn::datafile::DataFile;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXrdb = "/usr/bin/xrdb";
constexpr const char* kXwd = "/usr/bin/xwd";

// The application's icon in the user's hicolor theme, a colour for each size.
constexpr std::uint32_t kIcon32 = 0xC00000;
constexpr std::uint32_t kIcon64 = 0x0000C0;

bool installed(const char* path) {
    return access(path, X_OK) == 0;
}

std::string convertTool() {
    for (const char* path : {"/usr/bin/convert", "/usr/local/bin/convert"}) {
        if (installed(path)) return path;
    }
    return "";
}

bool eventually(const std::function<bool()>& holds) {
    for (int tries = 0; tries < 400; ++tries) {
        if (holds()) return true;
        usleep(50000);
    }
    return holds();
}

class X11DpiTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kXvfb, kXrdb}) {
            if (!installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
    }

    void TearDown() override {
        if (launcher.pid > 0) {
            kill(launcher.pid, SIGTERM);
            vorn::test::waitProcess(launcher);
        }
    }

    std::vector<std::pair<std::string, std::string>> env(const std::string& display) const {
        return {{"DISPLAY", display},
                {"VORN_HOST", "x11"},
                {"VORN_SESSION_END", "record"},
                {"XDG_RUNTIME_DIR", (dir.path() / "session").string()},
                {"XDG_DATA_HOME", (dir.path() / "data").string()},
                {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}};
    }

    // Merges resource lines into the display's database, as a desktop's settings do. A client
    // of the session holds the display meanwhile: a server that loses its last client starts
    // afresh, without the resources.
    void merge(const std::string& display, const std::string& resources) {
        if (!sessionClient) {
            std::string error;
            sessionClient = vorn::host::X11Display::open(display.c_str(), error);
            ASSERT_NE(sessionClient, nullptr) << error;
        }
        fs::path file = dir.path() / "resources";
        std::ofstream(file) << resources;
        auto result = vorn::test::runProcess({kXrdb, "-nocpp", "-merge", file.string()},
                                             {{"DISPLAY", display}});
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    // The launcher with one application button, whose icon is the theme's vorn-dpi-mail.
    void startLauncher(const std::string& display) {
        fs::create_directory(dir.path() / "session");
        chmod((dir.path() / "session").c_str(), 0700);
        vorn::test::ShellDesktop desktop(dir.path() / "desktop");
        fs::path icons = dir.path() / "data/icons/hicolor";
        desktop.write(icons / "index.theme",
                      "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps,64x64/apps\n"
                      "[32x32/apps]\nSize=32\nType=Fixed\n[64x64/apps]\nSize=64\nType=Fixed\n");
        desktop.png(icons / "32x32/apps/vorn-dpi-mail.png", 32, kIcon32);
        desktop.png(icons / "64x64/apps/vorn-dpi-mail.png", 64, kIcon64);
        fs::path apps = dir.path() / "apps";
        desktop.write(apps / "Mail.desktop",
                      "[Desktop Entry]\nType=Application\nName=Mail\nIcon=vorn-dpi-mail\nExec=" +
                          desktop.program(dir.path() / "bin/mail") + "\n");
        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = apps.string() + "/"});
        file.categories[0].buttons = {{.name = "Mail", .suffix = ".desktop"}};
        file.header.appStyle.flags |= 3u << 3;  // the caption below the icon
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::writeSplashMedia(dir.path());
        launcher = vorn::test::startProcess({VORNBAR_EXE}, env(display));
    }

    // The screen as a PNG picture, through xwd and ImageMagick.
    std::optional<vorn::test::PngPicture> screenshot(const std::string& display) const {
        fs::path png = dir.path() / "screen.png";
        auto taken = vorn::test::runProcess({"/bin/sh", "-c",
                                             std::string(kXwd) + " -root -silent | " +
                                                 convertTool() + " xwd:- '" + png.string() + "'"},
                                            env(display));
        if (taken.exitCode != 0) return std::nullopt;
        return vorn::test::readPng(png.string());
    }

    // Pixels of the icon's colour for each size, once the launcher has drawn as many as it
    // should, or as many as it drew in 20 seconds.
    std::pair<int, int> iconPixels(const std::string& display, int expected) const {
        std::pair<int, int> counts{0, 0};
        eventually([&] {
            std::optional<vorn::test::PngPicture> shot = screenshot(display);
            if (!shot) return false;
            counts = {0, 0};
            for (int y = 0; y < shot->height; ++y) {
                for (int x = 0; x < shot->width; ++x) {
                    COLORREF c = shot->at(x, y);
                    counts.first += c == RGB(0xC0, 0, 0) ? 1 : 0;
                    counts.second += c == RGB(0, 0, 0xC0) ? 1 : 0;
                }
            }
            return counts.first + counts.second >= expected;
        });
        return counts;
    }

    std::optional<std::int64_t> transcriptDpi() const {
        for (const std::string& line :
             vorn::test::transcriptLines(dir.path() / "transcript.jsonl")) {
            size_t at = line.find("\"dpi\":");
            if (line.find("\"ev\":\"start\"") != std::string::npos && at != std::string::npos) {
                return std::stoll(line.substr(at + 6));
            }
        }
        return std::nullopt;
    }

    // A private display of that size; its name, "" when it did not come up.
    std::string startDisplay(const std::string& screen) {
        xvfb = std::make_unique<vorn::test::PrivateXvfb>(screen);
        return xvfb->display;
    }

    vorn::test::TempDir dir;
    // Gone in this order: the launcher (TearDown), the session's client, then the display.
    std::unique_ptr<vorn::test::PrivateXvfb> xvfb;
    std::unique_ptr<vorn::host::X11Display> sessionClient;
    vorn::test::ChildProcess launcher;
};

TEST_F(X11DpiTest, TheHostTakesXftDpiFromTheResourcesXrdbWrote) {
    std::string display = startDisplay("1024x768x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not come up";
    std::string error;
    auto before = vorn::host::X11Display::open(display.c_str(), error);
    ASSERT_NE(before, nullptr) << error;
    // Xvfb's screen is of about 96 dots per inch.
    EXPECT_EQ(before->dotsPerInch(), 96);

    merge(display, "Xft.antialias: 1\nXft.dpi: 192\n");
    auto after = vorn::host::X11Display::open(display.c_str(), error);
    ASSERT_NE(after, nullptr) << error;
    EXPECT_EQ(after->dotsPerInch(), 192);
    EXPECT_EQ(before->dotsPerInch(), 96) << "a connection keeps the DPI it started with";

    merge(display, "Xft.dpi: 120\n");
    EXPECT_EQ(vorn::host::X11Display::open(display.c_str(), error)->dotsPerInch(), 120);
}

TEST_F(X11DpiTest, At96DpiTheLauncherShowsThe32PixelIcon) {
    if (!installed(kXwd) || convertTool().empty()) GTEST_SKIP() << "xwd or convert is missing";
    std::string display = startDisplay("1024x768x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not come up";
    startLauncher(display);
    std::pair<int, int> pixels = iconPixels(display, 32 * 32);
    EXPECT_EQ(pixels.first, 32 * 32);
    EXPECT_EQ(pixels.second, 0);
    EXPECT_EQ(transcriptDpi(), 96);
}

TEST_F(X11DpiTest, WithXftDpi192TheLauncherShowsThe64PixelIconWhole) {
    if (!installed(kXwd) || convertTool().empty()) GTEST_SKIP() << "xwd or convert is missing";
    // The same screen with twice the pixels each way.
    std::string display = startDisplay("2048x1536x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not come up";
    merge(display, "Xft.dpi:\t192\n");
    startLauncher(display);
    std::pair<int, int> pixels = iconPixels(display, 64 * 64);
    EXPECT_EQ(pixels.second, 64 * 64) << "the picture made for 64 pixels, all of it";
    EXPECT_EQ(pixels.first, 0);
    EXPECT_EQ(transcriptDpi(), 192);
}

}  // namespace
