// The splash screen on a private Xvfb under openbox: a window of the splash type that takes no
// input and stands where the launcher puts it, and a start that never moves the focus away from
// the program the user works in.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Process.h"
#include "SplashMedia.h"
#include "Transcript.h"

namespace {

using vorn::test::ChildProcess;

constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr const char* kXprop = "/usr/bin/xprop";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kXlogo = "/usr/bin/xlogo";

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

class X11SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/Xvfb", kOpenbox, kXprop, kXwininfo, kXdotool, kXlogo}) {
            if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
        }
        std::filesystem::create_directory(dir.path() / "session");
        chmod((dir.path() / "session").c_str(), 0700);
        vorn::test::writeSplashMedia(dir.path());
        vorn::datafile::DataFile file;
        file.categories.push_back(
            vorn::datafile::Category{.name = "Office", .folder = "/usr/bin/"});
        file.header.barFlags = vorn::datafile::kEdgeRight;
        file.write(dir.path() / "VORNData.Cfg");
        xvfb = std::make_unique<vorn::test::PrivateXvfb>("1024x768x24");
        ASSERT_FALSE(xvfb->display.empty()) << "Xvfb did not come up";
        openbox = vorn::test::startProcess({kOpenbox}, env());
        ASSERT_TRUE(eventually([&] {
            return contains(x({kXprop, "-root", "_NET_SUPPORTING_WM_CHECK"}), "window id");
        })) << "openbox did not take the display";
    }

    void TearDown() override {
        // The display goes first: the launcher ends with its session.
        xvfb.reset();
        for (ChildProcess* child : {&openbox, &launcher, &xlogo, &spy}) {
            if (child->pid > 0) {
                kill(child->pid, SIGTERM);
                vorn::test::waitProcess(*child);
                child->pid = -1;
            }
        }
    }

    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"DISPLAY", xvfb->display},
                {"VORN_HOST", "x11"},
                {"VORN_SESSION_END", "record"},
                {"XDG_RUNTIME_DIR", (dir.path() / "session").string()},
                {"XDG_DATA_HOME", (dir.path() / "data").string()},
                {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}};
    }

    std::string x(const std::vector<std::string>& argv) const {
        return vorn::test::runProcess(argv, env()).output;
    }

    bool transcriptHas(const std::string& part) const {
        for (const std::string& line :
             vorn::test::transcriptLines(dir.path() / "transcript.jsonl")) {
            if (contains(line, part)) return true;
        }
        return false;
    }

    // The X window id of ours with that window name, "" while there is none.
    std::string windowNamed(const std::string& name) const {
        std::string tree = x({kXwininfo, "-root", "-tree"});
        size_t at = tree.find("\"" + name + "\": (\"vornbar\" \"Vornbar\")");
        if (at == std::string::npos) return "";
        size_t start = tree.rfind("0x", at);
        return tree.substr(start, tree.find(' ', start) - start);
    }

    // _NET_ACTIVE_WINDOW as xprop prints it: "0x..." .
    std::string activeWindow() const {
        std::string out = x({kXprop, "-root", "_NET_ACTIVE_WINDOW"});
        size_t at = out.find("# 0x");
        return at == std::string::npos ? ""
                                       : out.substr(at + 2, out.find_first_of(",\n", at) - at - 2);
    }

    // An X window id, hexadecimal as xprop and xwininfo print it, in decimal as xdotool does;
    // "" for none.
    // An xlogo with the focus, its window id in decimal ("" if it never gets the focus). A
    // window mapped while openbox still starts up may stay unmanaged: then another xlogo.
    std::string startFocusedXlogo() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            xlogo = vorn::test::startProcess({kXlogo}, env());
            for (int tries = 0; tries < 60; ++tries) {
                std::string found = x({kXdotool, "search", "--onlyvisible", "--class", "xlogo"});
                std::string logo = found.substr(0, found.find('\n'));
                if (!logo.empty() && number(activeWindow()) == logo) return logo;
                usleep(50000);
            }
            kill(xlogo.pid, SIGTERM);
            vorn::test::waitProcess(xlogo);
            xlogo.pid = -1;
        }
        return "";
    }

    static std::string number(const std::string& id) {
        return id.empty() ? "" : std::to_string(std::stoul(id, nullptr, 16));
    }

    vorn::test::TempDir dir;
    std::unique_ptr<vorn::test::PrivateXvfb> xvfb;
    ChildProcess openbox;
    ChildProcess launcher;
    ChildProcess xlogo;
    ChildProcess spy;
};

// Held up by its error box, the splash can be looked at: a splash window in the middle of the
// full-screen area (the whole screen less a caption, without a panel), taking no input.
TEST_F(X11SplashTest, TheSplashIsACentredSplashWindowThatTakesNoInput) {
    std::filesystem::remove(dir.path() / "Media/Splash.bmp");
    launcher = vorn::test::startProcess({VORNBAR_EXE}, env());
    std::string splash;
    ASSERT_TRUE(eventually([&] {
        splash = windowNamed("SplashWin");
        return !splash.empty() && !windowNamed("Vornbar Error").empty();
    })) << "no splash window and error box";

    std::string type = x({kXprop, "-id", splash, "_NET_WM_WINDOW_TYPE"});
    EXPECT_TRUE(contains(type, "= _NET_WM_WINDOW_TYPE_SPLASH")) << type;
    std::string hints = x({kXprop, "-id", splash, "WM_HINTS"});
    EXPECT_TRUE(contains(hints, "Client accepts input or input focus: False")) << hints;
    EXPECT_TRUE(contains(x({kXprop, "-id", splash, "_NET_WM_USER_TIME"}), "= 0"));
    std::string geometry = x({kXwininfo, "-id", splash});
    EXPECT_TRUE(contains(geometry, "Absolute upper-left X:  213")) << geometry;
    EXPECT_TRUE(contains(geometry, "Absolute upper-left Y:  212")) << geometry;
    EXPECT_TRUE(contains(geometry, "Width: 598")) << geometry;
    EXPECT_TRUE(contains(geometry, "Height: 324")) << geometry;
    EXPECT_TRUE(contains(geometry, "Map State: IsViewable")) << geometry;
    EXPECT_NE(number(activeWindow()), number(splash))
        << "the box may have the focus, never the splash";

    // The box answered, the start goes on; the splash is gone before the toolbar docks.
    std::string box = windowNamed("Vornbar Error");
    ASSERT_TRUE(eventually([&] { return number(activeWindow()) == number(box); }))
        << "the box never had the focus";
    x({kXdotool, "key", "--window", box, "Return"});
    EXPECT_TRUE(eventually([&] {
        return transcriptHas("\"op\":\"show\",\"class\":\"VORNToolWin\"");
    })) << "the toolbar never came up";
    EXPECT_TRUE(eventually([&] { return windowNamed("SplashWin").empty(); }));
    EXPECT_TRUE(transcriptHas("\"op\":\"destroy\",\"class\":\"SplashClass\""));
}

// Another program has the focus: while the launcher starts, its splash comes and goes and the
// toolbar docks, and the focus never leaves that program.
TEST_F(X11SplashTest, TheStartNeverTakesTheFocusFromTheUsersProgram) {
    std::string logo = startFocusedXlogo();
    ASSERT_FALSE(logo.empty()) << "xlogo never had the focus";

    // Every change of the active window from now on, as the window manager announces it.
    spy = vorn::test::startProcess({kXprop, "-root", "-spy", "_NET_ACTIVE_WINDOW"}, env());
    usleep(300000);
    launcher = vorn::test::startProcess({VORNBAR_EXE}, env());
    ASSERT_TRUE(eventually([&] {
        // The toolbar shows the program's name.
        return transcriptHas("\"op\":\"show\",\"class\":\"VORNToolWin\"") &&
               !windowNamed("Vornbar").empty();
    })) << "the toolbar never came up";
    usleep(500000);
    EXPECT_TRUE(transcriptHas("\"op\":\"show\",\"class\":\"SplashClass\""));
    EXPECT_TRUE(transcriptHas("\"op\":\"destroy\",\"class\":\"SplashClass\""));
    EXPECT_FALSE(transcriptHas("\"ev\":\"messagebox\""));

    kill(spy.pid, SIGTERM);
    std::string seen = vorn::test::waitProcess(spy).output;
    spy.pid = -1;
    std::vector<std::string> changes;
    for (size_t at = seen.find("# 0x"); at != std::string::npos; at = seen.find("# 0x", at + 1)) {
        changes.push_back(seen.substr(at + 2, seen.find_first_of(",\n", at) - at - 2));
    }
    ASSERT_FALSE(changes.empty()) << seen;
    for (const std::string& active : changes) {
        EXPECT_EQ(number(active), logo) << seen;
    }
    EXPECT_EQ(number(activeWindow()), logo);
}

}  // namespace
