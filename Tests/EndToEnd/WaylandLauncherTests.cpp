// The launcher on a Wayland compositor: a private sway on its headless backend, which offers the
// layer shell. The toolbar must stand as a layer surface at its edge whose exclusive zone keeps
// the windows' area clear of it, launch what is clicked, and end through "Exit Vornbar?" giving
// the area back. The pointer is a virtual one (vornwlpointer), the keys come from wtype.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Pixels.h"
#include "PrivateSway.h"
#include "Process.h"
#include "SplashMedia.h"
#include "Transcript.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::test::ChildProcess;

constexpr const char* kWtype = "/usr/bin/wtype";
constexpr const char* kGrim = "/usr/bin/grim";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

bool installed(const char* path) {
    return access(path, X_OK) == 0;
}

// Tries until it holds, for at most 20 seconds: the compositor and the launcher answer in their
// own time.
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

class WaylandSession : public ::testing::Test {
protected:
    void SetUp() override {
        sway = std::make_unique<vorn::test::PrivateSway>(kWidth, kHeight);
        if (!sway->skipReason().empty()) GTEST_SKIP() << sway->skipReason();
        ASSERT_FALSE(sway->display().empty()) << "sway did not come up:\n" << sway->log();
        std::filesystem::create_directory(dir.path() / "session");
        chmod((dir.path() / "session").c_str(), 0700);
    }

    void TearDown() override {
        if (launcher.pid > 0) {
            kill(launcher.pid, SIGTERM);
            vorn::test::waitProcess(launcher);
            launcher.pid = -1;
        }
        sway.reset();
    }

    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"WAYLAND_DISPLAY", sway->display()},
                {"VORN_HOST", "wayland"},
                {"DISPLAY", ""},
                {"VORN_SESSION_END", "record"},
                {"XDG_RUNTIME_DIR", (dir.path() / "session").string()},
                {"XDG_DATA_HOME", (dir.path() / "data").string()},
                {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}};
    }

    void startLauncher(const DataFile& file,
                       std::vector<std::pair<std::string, std::string>> settings = {}) {
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::writeSplashMedia(dir.path());
        std::vector<std::pair<std::string, std::string>> all = env();
        for (auto& setting : settings) {
            std::erase_if(all, [&](const auto& each) { return each.first == setting.first; });
            all.push_back(setting);
        }
        launcher = vorn::test::startProcess({VORNBAR_EXE}, all);
        ASSERT_TRUE(eventually([&] {
            return transcriptHas("\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\"");
        })) << "the toolbar never docked";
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

    std::string usableArea() const { return sway->usableArea().str(); }

    // The virtual pointer, running its steps (vornwlpointer's).
    ChildProcess startPointer(const std::vector<std::string>& steps) const {
        std::vector<std::string> argv = {VORNWLPOINTER_EXE, std::to_string(kWidth),
                                         std::to_string(kHeight)};
        argv.insert(argv.end(), steps.begin(), steps.end());
        return vorn::test::startProcess(argv, {{"WAYLAND_DISPLAY", sway->display()}});
    }

    // A click of the left button at a point of the output, with the pointer resting there a
    // moment before, as a person's would.
    void click(int x, int y) const {
        auto result = vorn::test::waitProcess(
            startPointer({"wait", "300", "move", std::to_string(x), std::to_string(y), "wait",
                          "150", "press", "wait", "50", "release", "wait", "200"}));
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }

    // Keys typed by a virtual keyboard, which the compositor gives to the focused window.
    void type(const std::vector<std::string>& keys) const {
        std::vector<std::string> argv = {kWtype, "-s", "400"};
        for (const std::string& key : keys) argv.insert(argv.end(), {"-k", key, "-s", "100"});
        auto result = vorn::test::runProcess(argv, {{"WAYLAND_DISPLAY", sway->display()}});
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }

    bool windowShown(const std::string& title) const {
        return contains(sway->message("get_tree"), "\"name\": \"" + title + "\"") ||
               contains(sway->message("get_tree"), "\"name\":\"" + title + "\"");
    }

    vorn::test::TempDir dir;
    std::unique_ptr<vorn::test::PrivateSway> sway;
    ChildProcess launcher;
};

DataFile rightEdgeBar() {
    DataFile file;
    file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
    file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
    return file;
}

// The sample's bar, an eighth of the output wide, docks at the right edge: sway's usable area
// shrinks by its width, and the output shows the bar there in button face, and nothing of it
// beside.
TEST_F(WaylandSession, TheToolbarDocksAtTheRightEdgeAndTheAreaShrinksByItsWidth) {
    startLauncher(rightEdgeBar());
    EXPECT_TRUE(eventually([&] { return usableArea() == "0, 0, 896, 768"; }))
        << "the usable area is " << usableArea();
    EXPECT_TRUE(
        transcriptHas("{\"ev\":\"start\",\"host\":\"wayland\",\"width\":1024,"
                      "\"height\":768,\"dpi\":96}"));
    EXPECT_TRUE(transcriptHas("\"msg\":\"ABM_SETPOS\",\"edge\":2,\"rect\":[896,0,1024,768]"));
    if (!installed(kGrim)) GTEST_SKIP() << kGrim << " is not installed";
    std::string png = (dir.path() / "output.png").string();
    std::optional<vorn::test::PngPicture> shot;
    auto buttonFaceShare = [&](int left, int right) {
        long face = 0;
        for (int y = 0; y < shot->height; y += 4) {
            for (int x = left; x < right; ++x) face += shot->at(x, y) == RGB(192, 192, 192);
        }
        return face * 100 / ((right - left) * ((shot->height + 3) / 4));
    };
    EXPECT_TRUE(eventually([&] {
        vorn::test::runProcess({kGrim, png}, {{"WAYLAND_DISPLAY", sway->display()}});
        shot = vorn::test::readPng(png);
        return shot && shot->width == kWidth && buttonFaceShare(896, 1024) > 50;
    })) << "the bar is not drawn at the right edge";
    EXPECT_LT(buttonFaceShare(0, 896), 5) << "the bar shows beside its strip";
}

// Every edge: the bar's layer surface is anchored there and its zone taken off that side.
struct EdgeCase {
    const char* name;
    std::uint32_t flags;
    const char* area;
};

void PrintTo(const EdgeCase& edge, std::ostream* out) {
    *out << edge.name;
}

class WaylandEdgeTest : public WaylandSession, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(WaylandEdgeTest, TheBarsZoneIsTakenOffItsSideOfTheArea) {
    DataFile file = rightEdgeBar();
    file.header.barFlags = GetParam().flags | vorn::datafile::kOnTop;
    startLauncher(file);
    EXPECT_TRUE(eventually([&] { return usableArea() == GetParam().area; }))
        << "the usable area is " << usableArea();
}

// A bar at the left or right edge is an eighth of 1024 pixels wide; at the top or bottom, an
// eighth of 768 high.
INSTANTIATE_TEST_SUITE_P(
    Edges, WaylandEdgeTest,
    ::testing::Values(EdgeCase{"Left", vorn::datafile::kEdgeLeft, "128, 0, 896, 768"},
                      EdgeCase{"Right", vorn::datafile::kEdgeRight, "0, 0, 896, 768"},
                      EdgeCase{"Top", vorn::datafile::kEdgeTop, "0, 96, 1024, 672"},
                      EdgeCase{"Bottom", vorn::datafile::kEdgeBottom, "0, 0, 1024, 672"}),
    [](const auto& each) { return std::string(each.param.name); });

// An autohiding bar keeps only its two-pixel strip above the windows: it reserves nothing.
TEST_F(WaylandSession, AnAutohidingBarReservesNothing) {
    DataFile file = rightEdgeBar();
    file.header.barFlags |= vorn::datafile::kAutoHide;
    startLauncher(file);
    EXPECT_TRUE(transcriptHas("\"msg\":\"ABM_SETPOS\",\"edge\":2,\"rect\":[1022,0,1024,768]"));
    // Long enough for a zone to be taken if it were.
    usleep(500000);
    EXPECT_EQ(usableArea(), "0, 0, 1024, 768");
}

// The bar's last place as the transcript has it: "[l,t,r,b]" of its last move or show.
std::string lastBarPlace(const std::vector<std::string>& lines) {
    std::string place;
    for (const std::string& line : lines) {
        if (!contains(line, "\"class\":\"VORNToolWin\"") ||
            !(contains(line, "\"op\":\"move\"") || contains(line, "\"op\":\"show\""))) {
            continue;
        }
        size_t at = line.find("\"rect\":");
        if (at != std::string::npos) place = line.substr(at + 7, line.find(']', at) - at - 6);
    }
    return place;
}

// The compositor tells a client nothing of other programs' windows: the pointer leaving an
// autohiding bar is the sign the user went elsewhere. It slides away to its strip, and resting on
// the strip brings it back.
TEST_F(WaylandSession, AnAutohidingBarSlidesAwayWhenLeftAndComesBackFromItsStrip) {
    DataFile file = rightEdgeBar();
    file.header.barFlags |= vorn::datafile::kAutoHide;
    startLauncher(file);
    ASSERT_TRUE(eventually([&] { return lastBarPlace(transcript()) == "[896,0,1024,768]"; }))
        << lastBarPlace(transcript());
    // Over the bar and off it; a rest away from it; then a rest on its strip.
    ChildProcess pointer =
        startPointer({"wait", "300", "move", "960", "400", "wait", "200", "move", "500", "400",
                      "wait", "3000", "move", "1023", "400", "wait", "3000"});
    EXPECT_TRUE(eventually([&] { return lastBarPlace(transcript()) == "[1022,0,1024,768]"; }))
        << "the bar did not slide away: " << lastBarPlace(transcript());
    EXPECT_TRUE(eventually([&] { return lastBarPlace(transcript()) == "[896,0,1024,768]"; }))
        << "the bar did not come back: " << lastBarPlace(transcript());
    EXPECT_EQ(usableArea(), "0, 0, 1024, 768") << "an autohiding bar reserves nothing";
    vorn::test::waitProcess(pointer);
}

TEST_F(WaylandSession, ClickingAnApplicationButtonStartsItsProgram) {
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
    DataFile file = rightEdgeBar();
    file.categories[0] = Category{.name = "Tools", .folder = apps.string() + "/"};
    file.categories[0].buttons = {{.name = "record", .suffix = ".desktop"}};
    startLauncher(file);
    ASSERT_TRUE(eventually([&] { return usableArea() == "0, 0, 896, 768"; })) << usableArea();

    // The application box is the right three quarters of the bar; its one button fills it.
    click(896 + 128 * 5 / 8, kHeight / 2);
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(marker); }))
        << "the program never ran";
    EXPECT_TRUE(
        transcriptHas("\"ev\":\"shellexecute\",\"file\":\"" + (apps / "record.desktop").string()));
}

// The one way a test on a display leaves: the shutdown dialog's "Exit Vornbar?". Even a wrong
// key would only be recorded here (VORN_SESSION_END=record).
TEST_F(WaylandSession, ExitVornbarEndsTheProcessWithZeroAndGivesTheAreaBack) {
    if (!installed(kWtype)) GTEST_SKIP() << kWtype << " is not installed";
    startLauncher(rightEdgeBar());
    ASSERT_TRUE(eventually([&] { return usableArea() == "0, 0, 896, 768"; })) << usableArea();
    // The configuration box is the strip at the foot of the bar; its third icon is the shutdown.
    click(896 + 128 * 5 / 6, kHeight - 12);
    ASSERT_TRUE(eventually([&] { return windowShown("Vornbar Shutdown"); }))
        << "the shutdown dialog never opened";
    ASSERT_TRUE(transcriptHas("\"ev\":\"dialog\",\"op\":\"open\",\"id\":136"));
    // The focus is on the pressed "Shutdown Computer?": two steps down is "Exit Vornbar?".
    type({"Down", "Down", "Return"});
    ASSERT_TRUE(eventually([&] { return transcriptHas("\"ev\":\"exit\""); }))
        << "the launcher did not leave";
    auto result = vorn::test::waitProcess(launcher);
    launcher.pid = -1;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(transcriptHas("\"ev\":\"exitwindows\"")) << "neither shutdown nor restart";
    EXPECT_TRUE(eventually([&] { return usableArea() == "0, 0, 1024, 768"; }))
        << "the area is given back: " << usableArea();
    std::vector<std::string> lines = transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
}

// Without VORN_HOST the session decides: a Wayland session's compositor with the layer shell
// gets the Wayland host, with no X display needed.
TEST_F(WaylandSession, AWaylandSessionChoosesTheWaylandHost) {
    startLauncher(rightEdgeBar(), {{"VORN_HOST", ""}});
    EXPECT_TRUE(transcriptHas("\"ev\":\"start\",\"host\":\"wayland\""));
    EXPECT_TRUE(eventually([&] { return usableArea() == "0, 0, 896, 768"; })) << usableArea();
}

// The compositor going away ends the session: the launcher leaves with 0 through its exit
// handlers, as at logout.
TEST_F(WaylandSession, TheLauncherEndsWithItsCompositor) {
    startLauncher(rightEdgeBar());
    sway.reset();
    auto result = vorn::test::waitProcess(launcher);
    launcher.pid = -1;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> lines = transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
}

}  // namespace
