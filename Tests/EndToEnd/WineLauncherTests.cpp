// The launcher's modules built as a 32-bit Windows program, run under Wine on a private Xvfb
// with openbox: the toolbar docks as an appbar at the right edge, a click on an application
// starts it, and "Exit Vornbar?" in the shutdown dialog ends the program with code 0.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Process.h"
#include "SplashMedia.h"

#ifdef VORN_WINDOWS_DIR

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::test::ChildProcess;

constexpr const char* kWine = "/usr/bin/wine";
constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";
constexpr const char* kXdotool = "/usr/bin/xdotool";

bool installed(const char* path) {
    return access(path, X_OK) == 0;
}

// Wine starts its own services on the first run of a prefix: allow a minute.
bool eventually(const std::function<bool()>& holds, int seconds = 60) {
    for (int tries = 0; tries < seconds * 20; ++tries) {
        if (holds()) return true;
        usleep(50000);
    }
    return holds();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The folder's name as Wine's Z: drive shows the Unix root.
std::string windowsPath(const std::filesystem::path& path) {
    std::string name = "Z:" + path.string();
    for (char& c : name) {
        if (c == '/') c = '\\';
    }
    return name;
}

class WineLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kWine, kOpenbox, kXwininfo, kXdotool}) {
            if (!installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        ASSERT_FALSE(xvfb.display.empty()) << "Xvfb did not come up";
        openbox = vorn::test::startProcess({kOpenbox}, env());
        std::filesystem::create_directories(run);
        std::filesystem::create_directories(apps);
        std::filesystem::copy_file(std::filesystem::path(VORN_WINDOWS_DIR) / "vornbar.exe",
                                   run / "vornbar.exe");
        std::filesystem::copy_file(std::filesystem::path(VORN_WINDOWS_DIR) / "vornrecord.exe",
                                   apps / "record.exe");
        vorn::test::writeSplashMedia(run);
    }

    void TearDown() override {
        for (ChildProcess* child : {&launcher, &openbox}) {
            if (child->pid > 0) {
                kill(child->pid, SIGTERM);
                vorn::test::waitProcess(*child);
            }
        }
        // The prefix's server and services end with the display; make sure they do.
        vorn::test::runProcess({"/usr/bin/wineserver", "-k"}, env());
    }

    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"DISPLAY", xvfb.display},
                {"WINEPREFIX", (dir.path() / "prefix").string()},
                {"WINEDEBUG", "-all"},
                // No Mono or Gecko to install: the program needs neither.
                {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                {"XDG_RUNTIME_DIR", dir.path().string()}};
    }

    std::string x(const std::vector<std::string>& argv) const {
        return vorn::test::runProcess(argv, env()).output;
    }

    // The toolbar's X window, by the window text Wine gives it as its name.
    std::string toolbarWindow() const {
        std::string tree = x({kXwininfo, "-root", "-tree"});
        size_t at = tree.find("\"VORNToolWin\": (\"vornbar.exe\"");
        if (at == std::string::npos) return "";
        size_t start = tree.rfind("0x", at);
        return tree.substr(start, tree.find(' ', start) - start);
    }

    int geometryField(const std::string& window, const std::string& field) const {
        std::string info = x({kXwininfo, "-id", window});
        size_t at = info.find(field + ": ");
        if (at == std::string::npos) return -1;
        return std::atoi(info.c_str() + at + field.size() + 2);
    }

    std::string xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {kXdotool};
        argv.insert(argv.end(), args.begin(), args.end());
        return x(argv);
    }

    void startLauncher() {
        DataFile file;
        file.categories.push_back(Category{.name = "Tools", .folder = windowsPath(apps) + "\\"});
        file.categories[0].buttons = {{.name = "record", .suffix = ".exe"}};
        // A category written on Linux: Wine finds no file at such a path, and the buttons show
        // the stock application icon.
        file.categories.push_back(Category{.name = "Linux", .folder = "/usr/share/applications/"});
        file.categories[1].buttons = {{.name = "missing", .suffix = ".desktop"}};
        file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
        file.write(run / "VORNData.Cfg");
        // Wine runs the program in the folder it is started from, as Explorer would.
        launcher = vorn::test::startProcess(
            {"/bin/sh", "-c", "cd \"$1\" && exec \"$2\" vornbar.exe", "sh", run.string(), kWine},
            env());
    }

    vorn::test::TempDir dir;
    vorn::test::PrivateXvfb xvfb{"1024x768x24"};
    std::filesystem::path run = dir.path() / "run";
    std::filesystem::path apps = dir.path() / "apps";
    ChildProcess openbox;
    ChildProcess launcher;
};

TEST_F(WineLauncherTest, DocksAtTheRightEdgeStartsWhatIsClickedAndLeavesThroughExitVornbar) {
    startLauncher();
    std::string bar;
    ASSERT_TRUE(eventually([&] {
        bar = toolbarWindow();
        return !bar.empty() && geometryField(bar, "Map State") != -1 &&
               contains(x({kXwininfo, "-id", bar}), "IsViewable");
    })) << "the toolbar never showed";
    EXPECT_EQ(xdotool({"search", "--onlyvisible", "--name", "Vornbar Error"}), "")
        << "an error box came up";
    // An eighth of the screen wide, docked against the right edge, the screen's height.
    int width = geometryField(bar, "Width");
    int height = geometryField(bar, "Height");
    int left = geometryField(bar, "Absolute upper-left X");
    EXPECT_EQ(width, 128);
    EXPECT_EQ(left + width, 1024);
    EXPECT_EQ(geometryField(bar, "Absolute upper-left Y"), 0);
    EXPECT_EQ(height, 768);

    // The application box is the right three quarters of the bar; its one button fills it.
    xdotool({"mousemove", std::to_string(left + width * 5 / 8), std::to_string(height / 2), "click",
             "1"});
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(apps / "started"); }))
        << "the clicked program never ran";

    // The configuration box is the strip at the foot of the bar; its third icon is the shutdown.
    xdotool({"mousemove", std::to_string(left + width * 5 / 6), std::to_string(height - 12),
             "click", "1"});
    std::string dialog;
    ASSERT_TRUE(eventually([&] {
        dialog = xdotool({"search", "--onlyvisible", "--name", "Vornbar Shutdown"});
        return !dialog.empty() && dialog == xdotool({"getactivewindow"});
    })) << "the shutdown dialog never opened, or never took the focus";
    // The focus is on the pressed "Shutdown Computer?": two steps down is "Exit Vornbar?".
    xdotool({"key", "--delay", "100", "Down", "Down", "Return"});
    vorn::test::ProcessResult result = vorn::test::waitProcess(launcher);
    launcher.pid = -1;
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

// Every constant the layer defines has the value the Windows headers give it.
TEST(WineApiCheckTest, TheLayersConstantsAreWindowsOwn) {
    if (!installed(kWine)) GTEST_SKIP() << kWine << " is not installed";
    vorn::test::TempDir dir;
    vorn::test::ProcessResult result =
        vorn::test::runProcess({kWine, std::string(VORN_WINDOWS_DIR) + "/vornapicheck.exe"},
                               {{"WINEPREFIX", (dir.path() / "prefix").string()},
                                {"WINEDEBUG", "-all"},
                                {"WINEDLLOVERRIDES", "mscoree,mshtml="},
                                {"DISPLAY", ""}});
    vorn::test::runProcess({"/usr/bin/wineserver", "-k"},
                           {{"WINEPREFIX", (dir.path() / "prefix").string()}});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, " constants checked, 0 differ")) << result.output;
}

}  // namespace

#endif
