// The launcher on a real X display: a private Xvfb under openbox, an EWMH window manager. The
// toolbar must stand as a dock holding its strip, keep maximised windows clear of it, launch
// what is clicked, autohide, move its strip when another process asks for a reload, and end
// with the display as a desktop session ends.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Process.h"
#include "ShellTestDesktop.h"
#include "SplashMedia.h"
#include "Transcript.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::test::ChildProcess;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr const char* kXprop = "/usr/bin/xprop";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kXlogo = "/usr/bin/xlogo";
constexpr const char* kOpenboxRc = "/etc/xdg/openbox/rc.xml";
constexpr const char* kXwd = "/usr/bin/xwd";
constexpr const char* kXrandr = "/usr/bin/xrandr";

// ImageMagick's convert, wherever the system keeps it; "" when there is none.
std::string convertTool() {
    for (const char* path : {"/usr/bin/convert", "/usr/local/bin/convert"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return "";
}

// A picture of the screen as read from a binary PPM file.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool load(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The header's fields, past any comment lines between them.
        auto field = [&in] {
            std::string token;
            while (in >> token && token[0] == '#') {
                std::string rest;
                std::getline(in, rest);
            }
            return token;
        };
        std::string magic = field();
        width = std::atoi(field().c_str());
        height = std::atoi(field().c_str());
        int maxValue = std::atoi(field().c_str());
        in.get();  // the one white-space byte before the pixels
        if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return false;
        rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        return static_cast<size_t>(in.gcount()) == rgb.size();
    }

    bool is(int x, int y, int grey) const { return is(x, y, grey, grey, grey); }

    bool is(int x, int y, int red, int green, int blue) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return rgb[at] == red && rgb[at + 1] == green && rgb[at + 2] == blue;
    }

    // The share, out of 100, of the pixels in [left, right) x [top, bottom) of that grey.
    int percentOf(int grey, int left, int top, int right, int bottom) const {
        long count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) count += is(x, y, grey) ? 1 : 0;
        }
        long all = static_cast<long>(right - left) * (bottom - top);
        return all == 0 ? 0 : static_cast<int>(count * 100 / all);
    }

    // The pixels in [left, right) x [top, bottom) of that colour.
    long countOf(int red, int green, int blue, int left, int top, int right, int bottom) const {
        long count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) count += is(x, y, red, green, blue) ? 1 : 0;
        }
        return count;
    }

    // The columns in [left, right) of that grey from top to bottom.
    std::vector<int> columnsOf(int grey, int left, int right, int top, int bottom) const {
        std::vector<int> found;
        for (int x = left; x < right; ++x) {
            bool whole = true;
            for (int y = top; y < bottom && whole; ++y) whole = is(x, y, grey);
            if (whole) found.push_back(x);
        }
        return found;
    }
};

bool installed(const char* path) {
    return access(path, X_OK) == 0;
}

// Tries until it holds, for at most 20 seconds: the window manager and the launcher answer in
// their own time.
bool eventually(const std::function<bool()>& holds) {
    for (int tries = 0; tries < 400; ++tries) {
        if (holds()) return true;
        usleep(50000);
    }
    return holds();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A private display under openbox; each test starts the launcher with its own data file.
class X11Session : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kXvfb, kOpenbox, kXprop, kXwininfo}) {
            if (!installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        std::filesystem::create_directory(dir.path() / "session");
        chmod((dir.path() / "session").c_str(), 0700);
        vorn::test::writeSplashMedia(dir.path());
        startDisplay();
        ASSERT_FALSE(display.empty()) << "Xvfb did not come up";
        std::vector<std::string> argv = {kOpenbox};
        if (writeOpenboxConfig()) {
            argv.insert(argv.end(), {"--config-file", (dir.path() / "rc.xml").string()});
        }
        openbox = vorn::test::startProcess(argv, env());
        ASSERT_TRUE(eventually([&] {
            return contains(x({kXprop, "-root", "_NET_SUPPORTING_WM_CHECK"}), "window id");
        })) << "openbox did not take the display";
    }

    // The distribution's openbox settings, plus a rule that maximises every xlogo as it maps,
    // so that the window manager itself fits a window to the work area. False without them.
    bool writeOpenboxConfig() const {
        std::ifstream in(kOpenboxRc);
        std::string rc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = rc.find("<applications>");
        if (at == std::string::npos) return false;
        rc.insert(at + std::string("<applications>").size(),
                  "\n<application class=\"XLogo\"><maximized>yes</maximized></application>\n");
        std::ofstream(dir.path() / "rc.xml") << rc;
        return true;
    }

    void startLauncher(const DataFile& file) {
        file.write(dir.path() / "VORNData.Cfg");
        launcher = vorn::test::startProcess({VORNBAR_EXE}, env());
        ASSERT_TRUE(eventually([&] {
            return !toolbarHandle().empty() && !toolbarWindow().empty();
        })) << "the toolbar never came up";
    }

    void TearDown() override {
        // The display goes first: the launcher ends with its session.
        for (ChildProcess* child : {&xvfb, &openbox, &launcher, &xlogo, &config}) {
            if (child->pid > 0) {
                kill(child->pid, SIGTERM);
                vorn::test::waitProcess(*child);
                child->pid = -1;
            }
        }
    }

    // Xvfb picks a free display number and says which.
    void startDisplay() {
        xvfb = vorn::test::startProcess(
            {kXvfb, "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"});
        std::string number = vorn::test::readNumberLine(xvfb);
        if (!number.empty()) display = ":" + number;
    }

    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"DISPLAY", display},
                {"VORN_HOST", "x11"},
                {"VORN_SESSION_END", "record"},
                {"XDG_RUNTIME_DIR", (dir.path() / "session").string()},
                {"XDG_DATA_HOME", (dir.path() / "data").string()},
                {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}};
    }

    std::string x(const std::vector<std::string>& argv) const {
        return vorn::test::runProcess(argv, env()).output;
    }

    std::vector<std::string> transcript() const {
        return vorn::test::transcriptLines(dir.path() / "transcript.jsonl");
    }

    bool transcriptHas(const std::string& part) const {
        for (const std::string& line : transcript()) {
            if (contains(line, part)) return true;
        }
        return false;
    }

    // The toolbar's handle in decimal, from its creation in the transcript.
    std::string toolbarHandle() const { return vorn::test::createdHandle(transcript()); }

    // The toolbar's X window id, once it is mapped.
    std::string toolbarWindow() const {
        std::string tree = x({kXwininfo, "-root", "-tree"});
        // Listed by its window name or by the readable name it shows.
        size_t at = tree.find("\"VORNToolWin\": (\"vornbar\" \"Vornbar\")");
        if (at == std::string::npos) at = tree.find("\"Vornbar\": (\"vornbar\" \"Vornbar\")");
        if (at == std::string::npos) return "";
        size_t start = tree.rfind("0x", at);
        return tree.substr(start, tree.find(' ', start) - start);
    }

    std::string property(const std::string& name) const {
        return x({kXprop, "-id", toolbarWindow(), name});
    }

    std::string workArea() const {
        std::string out = x({kXprop, "-root", "_NET_WORKAREA"});
        size_t eq = out.find("= ");
        // The first desktop's four numbers.
        size_t end = eq;
        for (int commas = 0; commas < 4 && end != std::string::npos; ++commas) {
            end = out.find(',', end + 1);
        }
        return eq == std::string::npos ? out : out.substr(eq + 2, end - eq - 2);
    }

    // xwininfo's "Width: N" and the like for an X window.
    int geometryField(const std::string& window, const std::string& field) const {
        std::string info = x({kXwininfo, "-id", window});
        size_t at = info.find(field + ": ");
        if (at == std::string::npos) return -1;
        return std::atoi(info.c_str() + at + field.size() + 2);
    }

    // The application box is the right three quarters of the bar; its one button fills it.
    void clickTheApplicationBox() const {
        std::string bar = toolbarWindow();
        int left = geometryField(bar, "Absolute upper-left X");
        int width = geometryField(bar, "Width");
        int height = geometryField(bar, "Height");
        xdotool({"mousemove", std::to_string(left + width * 5 / 8), std::to_string(height / 2),
                 "click", "1"});
    }

    std::string xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {kXdotool};
        argv.insert(argv.end(), args.begin(), args.end());
        return x(argv);
    }

    // Another client's window: an xlogo, its X window id once it is mapped ("" if never).
    std::string startXlogo() {
        xlogo = vorn::test::startProcess({kXlogo}, env());
        std::string id;
        eventually([&] {
            std::string found = xdotool({"search", "--onlyvisible", "--class", "xlogo"});
            id = found.substr(0, found.find('\n'));
            return !id.empty();
        });
        return id;
    }

    // The whole screen of the private display, kept as a PNG beside the other files.
    bool takeScreenshot(Screenshot& shot) const {
        std::filesystem::path png = dir.path() / "screen.png";
        std::filesystem::path ppm = dir.path() / "screen.ppm";
        std::string convert = convertTool();
        auto taken = vorn::test::runProcess(
            {"/bin/sh", "-c",
             std::string(kXwd) + " -root -silent | " + convert + " xwd:- '" + png.string() +
                 "' && " + convert + " '" + png.string() + "' -depth 8 '" + ppm.string() + "'"},
            env());
        return taken.exitCode == 0 && shot.load(ppm);
    }

    vorn::test::TempDir dir;
    std::string screen = "1024x768x24";  // Xvfb's screen, and the largest RandR may make it
    std::string display;
    ChildProcess xvfb;
    ChildProcess openbox;
    ChildProcess launcher;
    ChildProcess xlogo;
    ChildProcess config;  // the configuration program
};

// The sample's bar along the right edge, on top.
class X11LauncherTest : public X11Session {
protected:
    void SetUp() override {
        X11Session::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
        file.categories[0].buttons.push_back({.name = "xterm"});
        file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
        startLauncher(file);
    }
};

TEST_F(X11LauncherTest, ToolbarIsADockOnTopAtTheRightEdgeHoldingItsWidth) {
    // The sample's bar: an eighth of the 1024-pixel screen, the whole height.
    EXPECT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }))
        << "the work area is " << workArea();
    std::string geometry = x({kXwininfo, "-id", toolbarWindow()});
    EXPECT_TRUE(contains(geometry, "Absolute upper-left X:  896")) << geometry;
    EXPECT_TRUE(contains(geometry, "Absolute upper-left Y:  0")) << geometry;
    EXPECT_TRUE(contains(geometry, "Width: 128")) << geometry;
    EXPECT_TRUE(contains(geometry, "Height: 768")) << geometry;

    EXPECT_TRUE(contains(property("_NET_WM_WINDOW_TYPE"), "= _NET_WM_WINDOW_TYPE_DOCK"));
    EXPECT_TRUE(
        contains(property("_NET_WM_STRUT_PARTIAL"), "= 0, 128, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0"))
        << property("_NET_WM_STRUT_PARTIAL");
    EXPECT_TRUE(contains(property("_NET_WM_STRUT"), "= 0, 128, 0, 0"));
    EXPECT_TRUE(contains(property("_NET_WM_DESKTOP"), "= 4294967295"));
    std::string state;
    eventually([&] {
        state = property("_NET_WM_STATE");
        return contains(state, "_NET_WM_STATE_ABOVE");
    });
    for (const char* each :
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        EXPECT_TRUE(contains(state, each)) << state;
    }
    // What a dock should say of itself: its program, its machine, a name a person can read.
    EXPECT_TRUE(contains(property("WM_CLASS"), "= \"vornbar\", \"Vornbar\""))
        << property("WM_CLASS");
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_TRUE(contains(property("WM_CLIENT_MACHINE"), std::string("= \"") + host + "\""))
        << property("WM_CLIENT_MACHINE");
    EXPECT_TRUE(contains(property("_NET_WM_NAME"), "= \"Vornbar\"")) << property("_NET_WM_NAME");
}

TEST_F(X11LauncherTest, TheScreenShowsTheToolbarInButtonFaceWithItsFrameBorders) {
    if (!installed(kXwd) || convertTool().empty()) GTEST_SKIP() << "xwd or convert is missing";
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));
    std::string bar = toolbarWindow();
    int left = geometryField(bar, "Absolute upper-left X");
    int width = geometryField(bar, "Width");
    int height = geometryField(bar, "Height");
    ASSERT_EQ(left + width, 1024);
    constexpr int kButtonFace = 192;
    constexpr int kShadow = 128;
    // Painted once the layer has presented it: mostly button face, with a border between the
    // category box and the application box, two shadow-grey columns from top to bottom.
    Screenshot shot;
    std::vector<int> borders;
    EXPECT_TRUE(eventually([&] {
        if (!takeScreenshot(shot) || shot.width != 1024 || shot.height != 768) return false;
        borders = shot.columnsOf(kShadow, left, left + width, height / 8, height * 7 / 8);
        return shot.percentOf(kButtonFace, left, 0, left + width, height) > 50 && !borders.empty();
    })) << "button face: "
        << shot.percentOf(kButtonFace, left, 0, left + width, height)
        << "%, shadow columns: " << borders.size();
    // A frame border divides the bar: two adjacent columns well inside its outer edges (the
    // bar's own 3-D edge is shadow grey too, one column wide).
    bool twoWide = false;
    for (size_t i = 0; i + 1 < borders.size(); ++i) {
        twoWide = twoWide || (borders[i + 1] == borders[i] + 1 && borders[i] > left + 3 &&
                              borders[i + 1] < left + width - 4);
    }
    EXPECT_TRUE(twoWide) << "no border two pixels wide inside the bar; shadow columns at "
                         << ::testing::PrintToString(borders);
    // The desktop beside the bar is not ours to paint.
    EXPECT_LT(shot.percentOf(kButtonFace, 0, 0, left, height), 5);
}

TEST_F(X11LauncherTest, ReloadPostedByAnotherProcessMovesTheStripToTheLeft) {
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));
    DataFile left;
    left.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
    left.header.barFlags = vorn::datafile::kEdgeLeft | vorn::datafile::kOnTop;
    left.write(dir.path() / "VORNData.Cfg");

    std::string hwnd = toolbarHandle();
    auto refused = vorn::test::runProcess({VORNPOST_EXE, hwnd, "0x10"}, env());
    EXPECT_EQ(refused.exitCode, 1) << "WM_CLOSE is not taken from outside";
    auto posted = vorn::test::runProcess({VORNPOST_EXE, hwnd, "0x401"}, env());
    EXPECT_EQ(posted.exitCode, 0) << posted.output;

    EXPECT_TRUE(eventually([&] { return workArea() == "128, 0, 896, 768"; }))
        << "the work area is " << workArea();
    EXPECT_TRUE(transcriptHas("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":0,"));
    EXPECT_TRUE(
        contains(property("_NET_WM_STRUT_PARTIAL"), "= 128, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0"))
        << property("_NET_WM_STRUT_PARTIAL");
    std::string geometry = x({kXwininfo, "-id", toolbarWindow()});
    EXPECT_TRUE(contains(geometry, "Absolute upper-left X:  0")) << geometry;
}

TEST_F(X11LauncherTest, TheLauncherEndsWithItsDisplayThroughItsExitHandlers) {
    kill(xvfb.pid, SIGTERM);
    vorn::test::waitProcess(xvfb);
    xvfb.pid = -1;
    auto result = vorn::test::waitProcess(launcher);
    launcher.pid = -1;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> lines = transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
}

// The one way a test on a display leaves: the shutdown dialog's "Exit Vornbar?". Even a wrong
// key would only be recorded here (VORN_SESSION_END=record).
TEST_F(X11LauncherTest, ExitVornbarFromTheShutdownDialogEndsTheProcessAndGivesTheStripBack) {
    if (!installed(kXdotool)) GTEST_SKIP() << kXdotool << " is not installed";
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));
    // The configuration box is the strip at the foot of the bar; its third icon is the shutdown.
    std::string bar = toolbarWindow();
    int left = geometryField(bar, "Absolute upper-left X");
    int width = geometryField(bar, "Width");
    int height = geometryField(bar, "Height");
    xdotool({"mousemove", std::to_string(left + width * 5 / 6), std::to_string(height - 12),
             "click", "1"});
    // The keys go to the window with the focus: wait until the dialog has it.
    ASSERT_TRUE(eventually([&] {
        std::string dialog = xdotool({"search", "--onlyvisible", "--name", "Vornbar Shutdown"});
        return !dialog.empty() && dialog == xdotool({"getactivewindow"});
    })) << "the shutdown dialog never opened, or never took the focus";
    ASSERT_TRUE(transcriptHas("\"ev\":\"dialog\",\"op\":\"open\",\"id\":136"));
    // The focus is on the pressed "Shutdown Computer?": two steps down is "Exit Vornbar?".
    xdotool({"key", "--delay", "100", "Down", "Down", "Return"});
    ASSERT_TRUE(eventually([&] { return transcriptHas("\"ev\":\"exit\""); }))
        << "the launcher did not leave";
    auto result = vorn::test::waitProcess(launcher);
    launcher.pid = -1;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(transcriptHas("\"ev\":\"exitwindows\"")) << "neither shutdown nor restart";
    EXPECT_TRUE(eventually([&] { return workArea() == "0, 0, 1024, 768"; }))
        << "the strip is given back: " << workArea();
    std::vector<std::string> lines = transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
    size_t removed = lines.size(), destroyed = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (contains(lines[i], "ABM_REMOVE")) removed = i;
        if (contains(lines[i], "\"op\":\"destroy\",\"class\":\"VORNToolWin\"")) destroyed = i;
    }
    EXPECT_LT(removed, destroyed) << "the appbar goes before its window";
    EXPECT_LT(destroyed, lines.size());
}

TEST_F(X11LauncherTest, AWindowMaximisedByTheWindowManagerKeepsClearOfTheToolbar) {
    if (!installed(kXdotool) || !installed(kXlogo)) GTEST_SKIP() << "xdotool or xlogo is missing";
    if (!std::filesystem::exists(dir.path() / "rc.xml"))
        GTEST_SKIP() << kOpenboxRc << " is missing";
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));
    std::string logo = startXlogo();
    ASSERT_FALSE(logo.empty()) << "xlogo never mapped";
    // The frame's right border stands outside the client window.
    auto frameRight = [&] {
        std::string extents = x({kXprop, "-id", logo, "_NET_FRAME_EXTENTS"});
        size_t eq = extents.find("= ");
        int right =
            eq == std::string::npos ? 0 : std::atoi(extents.c_str() + extents.find(", ", eq) + 2);
        return geometryField(logo, "Absolute upper-left X") + geometryField(logo, "Width") + right;
    };
    // Maximised: wider than half the screen; then it ends where the toolbar's strip begins.
    ASSERT_TRUE(eventually([&] { return geometryField(logo, "Width") > 512; }))
        << x({kXwininfo, "-id", logo});
    EXPECT_TRUE(eventually([&] { return frameRight() == 896; }))
        << "the maximised frame ends at " << frameRight();
    EXPECT_EQ(geometryField(toolbarWindow(), "Absolute upper-left X"), 896);
}

// At the bottom edge the toolbar is a bar across the screen, its strut a bottom strut: the work
// area shrinks from below by its thickness, trunc(768 x 0.125) = 96.
TEST_F(X11Session, ABottomToolbarReservesTheFootOfTheScreen) {
    DataFile file;
    file.categories.push_back(Category{.name = "Tools", .folder = "/usr/bin/"});
    file.header.barFlags = vorn::datafile::kEdgeBottom | vorn::datafile::kOnTop;
    startLauncher(file);
    EXPECT_TRUE(eventually([&] { return workArea() == "0, 0, 1024, 672"; })) << workArea();
    std::string bar = toolbarWindow();
    EXPECT_EQ(geometryField(bar, "Absolute upper-left X"), 0);
    EXPECT_EQ(geometryField(bar, "Absolute upper-left Y"), 672);
    EXPECT_EQ(geometryField(bar, "Width"), 1024);
    EXPECT_EQ(geometryField(bar, "Height"), 96);
    EXPECT_TRUE(
        contains(property("_NET_WM_STRUT_PARTIAL"), "0, 0, 0, 96, 0, 0, 0, 0, 0, 0, 0, 1023"))
        << property("_NET_WM_STRUT_PARTIAL");
}

TEST_F(X11Session, ClickingAnApplicationStartsItsProgram) {
    if (!installed(kXdotool)) GTEST_SKIP() << kXdotool << " is not installed";
    std::filesystem::path marker = dir.path() / "started";
    std::filesystem::path program = dir.path() / "bin" / "record";
    std::filesystem::create_directories(program.parent_path());
    // Started by its argv, not a shell line: the marker records that it ran.
    std::ofstream(program) << "#!/bin/sh\ntouch '" << marker.string() << "'\n";
    chmod(program.c_str(), 0755);
    std::filesystem::path apps = dir.path() / "apps";
    std::filesystem::create_directories(apps);
    std::ofstream(apps / "record.desktop")
        << "[Desktop Entry]\nType=Application\nName=Record\nExec=" << program.string() << " %f\n";

    DataFile file;
    file.categories.push_back(Category{.name = "Tools", .folder = apps.string() + "/"});
    file.categories[0].buttons = {{.name = "record", .suffix = ".desktop"}};
    file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
    startLauncher(file);
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));

    clickTheApplicationBox();
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(marker); }))
        << "the program never ran";
    EXPECT_TRUE(
        transcriptHas("\"ev\":\"shellexecute\",\"file\":\"" + (apps / "record.desktop").string()));
}

// A program clicked on the toolbar starts in the home folder, without the platform's settings,
// and, as its entry asks, with the id of the start the desktop was told of.
TEST_F(X11Session, AClickedEntryStartsAtHomeAnnouncedToTheDesktop) {
    if (!installed(kXdotool)) GTEST_SKIP() << kXdotool << " is not installed";
    std::filesystem::path marker = dir.path() / "seen";
    std::filesystem::path program = dir.path() / "bin" / "dump";
    std::filesystem::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\npwd > '" << marker.string() << ".part' && env >> '"
                           << marker.string() << ".part' && mv '" << marker.string() << ".part' '"
                           << marker.string() << "'\n";
    chmod(program.c_str(), 0755);
    std::filesystem::path apps = dir.path() / "apps";
    std::filesystem::create_directories(apps);
    std::ofstream(apps / "dump.desktop")
        << "[Desktop Entry]\nType=Application\nName=Dump\nExec=" << program.string()
        << "\nStartupNotify=true\n";

    DataFile file;
    file.categories.push_back(Category{.name = "Tools", .folder = apps.string() + "/"});
    file.categories[0].buttons = {{.name = "dump", .suffix = ".desktop"}};
    file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
    startLauncher(file);
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));
    clickTheApplicationBox();
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(marker); }))
        << "the program never ran: " << ::testing::PrintToString(transcript());
    std::vector<std::string> seen = vorn::test::fileLines(marker);
    ASSERT_FALSE(seen.empty());
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(seen.front(), std::filesystem::path(home).lexically_normal().string());
    auto with = [&](const std::string& prefix) {
        return std::count_if(seen.begin() + 1, seen.end(),
                             [&](const std::string& line) { return line.starts_with(prefix); });
    };
    EXPECT_EQ(with("VORN_"), 0) << ::testing::PrintToString(seen);
    EXPECT_EQ(with("DESKTOP_STARTUP_ID=vornbar-"), 1) << ::testing::PrintToString(seen);
    EXPECT_TRUE(
        transcriptHas("\"folder\":" + vorn::host::jsonQuote(home) + ",\"startup\":[\"Dump\",\"\"]"))
        << ::testing::PrintToString(transcript());
}

// A document opens with the application the desktop names for its type; the transcript records
// the argv that ran, as the program itself saw it.
TEST_F(X11Session, ADocumentOpensWithItsApplicationAndTheTranscriptHasTheArgvThatRan) {
    if (!installed(kXdotool)) GTEST_SKIP() << kXdotool << " is not installed";
    vorn::test::ShellDesktop desktop(dir.path() / "desktop");
    std::filesystem::path marker = dir.path() / "argv";
    std::filesystem::path program = dir.path() / "bin" / "viewer";
    desktop.write(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + marker.string() +
                               ".part' && mv '" + marker.string() + ".part' '" + marker.string() +
                               "'\n");
    chmod(program.c_str(), 0755);
    desktop.globs("50:text/x-vornnote:*.vnote\n");
    desktop.write(desktop.share() / "applications/vorn-viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + program.string() +
                      " %f\nMimeType=text/x-vornnote;\n");
    std::filesystem::path apps = dir.path() / "apps";
    std::string document = desktop.write(apps / "list.vnote", "milk\n");

    DataFile file;
    file.categories.push_back(Category{.name = "Notes", .folder = apps.string() + "/"});
    file.categories[0].buttons = {{.name = "list", .suffix = ".vnote"}};
    file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
    startLauncher(file);
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));
    clickTheApplicationBox();
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(marker); }))
        << "the viewer never ran: " << ::testing::PrintToString(transcript());
    std::ifstream in(marker);
    std::vector<std::string> ran;
    for (std::string line; std::getline(in, line);) ran.push_back(line);
    EXPECT_EQ(ran, (std::vector<std::string>{program.string(), document}));
    std::string argv = "\"argv\":[" + vorn::host::jsonQuote(program.string()) + "," +
                       vorn::host::jsonQuote(document) + "]";
    EXPECT_TRUE(transcriptHas(argv)) << ::testing::PrintToString(transcript());
}

TEST_F(X11Session, AnAutohidingToolbarSlidesAwayAndComesBackFromItsStrip) {
    if (!installed(kXdotool) || !installed(kXlogo)) GTEST_SKIP() << "xdotool or xlogo is missing";
    DataFile file;
    file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
    file.header.barFlags =
        vorn::datafile::kEdgeRight | vorn::datafile::kOnTop | vorn::datafile::kAutoHide;
    startLauncher(file);
    std::string bar = toolbarWindow();
    ASSERT_TRUE(eventually([&] { return geometryField(bar, "Width") == 128; }))
        << x({kXwininfo, "-id", bar});

    // Away from the bar, a click in another client's window gives that client the focus.
    std::string logo = startXlogo();
    ASSERT_FALSE(logo.empty()) << "xlogo never mapped";
    xdotool({"mousemove", "100", "100", "click", "1"});
    EXPECT_TRUE(eventually([&] {
        return geometryField(bar, "Width") == 2 &&
               geometryField(bar, "Absolute upper-left X") == 1022;
    })) << x({kXwininfo, "-id", bar});

    // Resting on the two-pixel strip brings the bar back.
    xdotool({"mousemove", "1023", "384"});
    EXPECT_TRUE(eventually([&] {
        return geometryField(bar, "Width") == 128 &&
               geometryField(bar, "Absolute upper-left X") == 896;
    })) << x({kXwininfo, "-id", bar});
}

// The configuration program's window opens with the focus on its list of categories, the first
// selected: the wheel scrolls that list with the pointer over another part of the window.
TEST_F(X11Session, TheWheelScrollsTheFocusedListWhereverThePointerIsInItsWindow) {
    if (!installed(kXdotool) || !installed(kXwd) || convertTool().empty()) {
        GTEST_SKIP() << "xdotool, xwd or convert is missing";
    }
    DataFile file;
    for (int i = 0; i < 25; ++i) {
        file.categories.push_back(
            Category{.name = "Category " + std::to_string(i), .folder = "/tmp/"});
    }
    file.write(dir.path() / "VORNData.Cfg");
    config = vorn::test::startProcess({VORNCONFIG_EXE}, env());
    std::string window;
    ASSERT_TRUE(eventually([&] {
        std::string found = xdotool({"search", "--onlyvisible", "--name", "Vornbar Configuration"});
        window = found.substr(0, found.find('\n'));
        return !window.empty();
    })) << "the configuration window never opened";
    int left = 0, top = 0, width = 0, height = 0;
    // The list of categories stands in the left quarter of the window, below the caption; the
    // selected first category shows in the highlight colour while it is in view. The window
    // manager may still be placing the window: its geometry is read each time.
    auto selectionShown = [&] {
        left = geometryField(window, "Absolute upper-left X");
        top = geometryField(window, "Absolute upper-left Y");
        width = geometryField(window, "Width");
        height = geometryField(window, "Height");
        Screenshot shot;
        return takeScreenshot(shot) && shot.countOf(0, 0, 128, left, top + height / 8,
                                                    left + width / 4, top + height * 3 / 5) > 0;
    };
    ASSERT_TRUE(eventually(selectionShown)) << "the first category is not shown selected";
    // The pointer over the list of global buttons, at the right.
    xdotool({"mousemove", std::to_string(left + width * 3 / 4), std::to_string(top + height / 3),
             "click", "5"});
    EXPECT_TRUE(eventually([&] { return !selectionShown(); }))
        << "a notch towards the user scrolls the selection out of view";
    xdotool({"click", "4"});
    EXPECT_TRUE(eventually(selectionShown)) << "a notch away from the user brings it back";
}

// A display whose resolution and monitors change through RandR, as the desktop's display
// settings change them. Each test starts the display at its own size.
class X11ScreenTest : public X11Session {
protected:
    void SetUp() override {}

    void startOn(const char* size) {
        if (!installed(kXrandr)) GTEST_SKIP() << kXrandr << " is not installed";
        screen = size;
        X11Session::SetUp();
    }

    // Runs xrandr on the private display; its output when it fails.
    testing::AssertionResult xrandr(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {kXrandr};
        argv.insert(argv.end(), args.begin(), args.end());
        auto result = vorn::test::runProcess(argv, env());
        if (result.exitCode == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "xrandr failed: " << result.output;
    }

    // The toolbar's X window as xwininfo sees it: left, top, width, height.
    std::vector<int> toolbarGeometry() const {
        std::string bar = toolbarWindow();
        return {geometryField(bar, "Absolute upper-left X"),
                geometryField(bar, "Absolute upper-left Y"), geometryField(bar, "Width"),
                geometryField(bar, "Height")};
    }

    void startRightEdgeBar() {
        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
        file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
        startLauncher(file);
    }
};

// Xvfb's one output ("screen") takes each resolution as a mode, and the screen shrinks and
// grows with it; the bar, an eighth of the width, follows to the new right edge.
TEST_F(X11ScreenTest, AChangeOfResolutionDocksTheToolbarAgainAtTheNewRightEdge) {
    startOn("1280x1024x24");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(xrandr(
        {"--newmode", "800x600", "40", "800", "840", "968", "1056", "600", "601", "605", "628"}));
    ASSERT_TRUE(xrandr({"--addmode", "screen", "800x600"}));
    ASSERT_NO_FATAL_FAILURE(startRightEdgeBar());
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 1120, 1024"; })) << workArea();

    struct Resolution {
        int width;
        int height;
    };
    for (Resolution r : {Resolution{800, 600}, Resolution{1280, 1024}}) {
        std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
        SCOPED_TRACE(size);
        ASSERT_TRUE(xrandr({"--output", "screen", "--mode", size, "--fb", size}));
        int bar = r.width / 8;
        std::vector<int> expected = {r.width - bar, 0, bar, r.height};
        EXPECT_TRUE(eventually([&] { return toolbarGeometry() == expected; }))
            << testing::PrintToString(toolbarGeometry());
        std::string strut = "= 0, " + std::to_string(bar) + ", 0, 0, 0, 0, 0, " +
                            std::to_string(r.height - 1) + ", 0, 0, 0, 0";
        EXPECT_TRUE(eventually([&] { return contains(property("_NET_WM_STRUT_PARTIAL"), strut); }))
            << property("_NET_WM_STRUT_PARTIAL");
        std::string area =
            "0, 0, " + std::to_string(r.width - bar) + ", " + std::to_string(r.height);
        EXPECT_TRUE(eventually([&] { return workArea() == area; })) << workArea();
    }
}

// Two monitors side by side on a 1824 x 768 screen: first a primary of 1024 x 768 at the left
// beside one of 800 x 600, then (changed while the launcher runs) a primary of 800 x 600 at the
// left beside one of 1024 x 768, then that primary at the right. The bar is an eighth of the
// primary, as high as it, at its right edge; the strut holds that strip, measured from the
// right of the whole X screen, over the primary's rows only.
TEST_F(X11ScreenTest, WithTwoMonitorsTheToolbarDocksOnThePrimaryAndItsStrutSpansOnlyIt) {
    startOn("1824x768x24");
    if (IsSkipped() || HasFatalFailure()) return;
    struct Layout {
        const char* primary;  // xrandr's geometry of each monitor
        const char* second;
        std::vector<int> bar;  // left, top, width, height
        const char* strut;
    };
    const Layout layouts[] = {
        {"1024/270x768/203+0+0",
         "800/211x600/159+1024+0",
         {896, 0, 128, 768},
         "= 0, 928, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0"},
        {"800/211x600/159+0+0",
         "1024/270x768/203+800+0",
         {700, 0, 100, 600},
         "= 0, 1124, 0, 0, 0, 0, 0, 599, 0, 0, 0, 0"},
        {"1024/270x768/203+800+0",
         "800/211x600/159+0+0",
         {1696, 0, 128, 768},
         "= 0, 128, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0"},
    };
    bool started = false;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.primary);
        if (started) {
            ASSERT_TRUE(xrandr({"--delmonitor", "Primary"}));
            ASSERT_TRUE(xrandr({"--delmonitor", "Second"}));
        }
        ASSERT_TRUE(xrandr({"--setmonitor", "*Primary", layout.primary, "screen"}));
        ASSERT_TRUE(xrandr({"--setmonitor", "Second", layout.second, "none"}));
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(startRightEdgeBar());
            started = true;
        }
        EXPECT_TRUE(eventually([&] { return toolbarGeometry() == layout.bar; }))
            << testing::PrintToString(toolbarGeometry());
        EXPECT_TRUE(eventually([&] {
            return contains(property("_NET_WM_STRUT_PARTIAL"), layout.strut);
        })) << property("_NET_WM_STRUT_PARTIAL");
    }
}

}  // namespace
