// A Wayland session whose compositor cannot dock the launcher: without the layer shell (as
// GNOME's), or with nothing answering at WAYLAND_DISPLAY, the launcher says so on standard error
// and runs on X11 through Xwayland (here a private Xvfb). Asked for Wayland alone, it stops.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "FakeCompositor.h"
#include "Harness.h"
#include "Process.h"
#include "SplashMedia.h"
#include "Transcript.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;

// Starts the launcher where Wayland cannot carry it and checks, by its transcript and output,
// which host it ends up on. The fixture prepares the data file, splash files and session
// directory, and env() builds the settings that steer the choice of host. While a launcher is
// still running, its transcript is polled: eventually() asks up to 400 times with 50 ms between,
// about 20 seconds, and once more at the end.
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

class WaylandFallbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir.path() / "session");
        // XDG_RUNTIME_DIR has to be open to its owner alone, and the umask could leave a new
        // directory wider than that.
        chmod((dir.path() / "session").c_str(), 0700);
        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::writeSplashMedia(dir.path());
    }

    // An empty host leaves the choice to the launcher, while "wayland" rules out the fallback; an
    // empty x11 names no X display.
    std::vector<std::pair<std::string, std::string>> env(const std::string& wayland,
                                                         const std::string& host,
                                                         const std::string& x11) const {
        return {{"WAYLAND_DISPLAY", wayland},
                {"VORN_HOST", host},
                {"DISPLAY", x11},
                {"VORN_SESSION_END", "record"},
                {"XDG_RUNTIME_DIR", (dir.path() / "session").string()},
                {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}};
    }

    bool transcriptHas(const std::string& part) const {
        for (const std::string& line :
             vorn::test::transcriptLines(dir.path() / "transcript.jsonl")) {
            if (contains(line, part)) return true;
        }
        return false;
    }

    vorn::test::TempDir dir;
};

TEST_F(WaylandFallbackTest, ACompositorThatCannotDockLeavesTheLauncherOnX11) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    vorn::test::FakeCompositor gnomeLike(dir.path() / "no-layer-shell");
    ASSERT_FALSE(gnomeLike.socket().empty());
    struct Case {
        const char* name;
        std::string wayland;
        const char* said;
    };
    // The first row's socket answers but lacks the protocol, the second's path has no socket at
    // all; the messages differ, the fallback is the same.
    const Case cases[] = {
        {"no layer shell", gnomeLike.socket(), "offers no layer shell"},
        {"nothing answers", (dir.path() / "nobody-here").string(), "cannot connect"},
    };
    for (const Case& c : cases) {
        // Both rows share one transcript path, and an appbar line left by the first would satisfy
        // the second's wait at once.
        std::filesystem::remove(dir.path() / "transcript.jsonl");
        // Each row needs its own server, because it ends by taking the server down.
        auto xvfb = std::make_unique<vorn::test::PrivateXvfb>();
        ASSERT_FALSE(xvfb->display.empty()) << "Xvfb did not come up";
        auto launcher = vorn::test::startProcess({VORNBAR_EXE}, env(c.wayland, "", xvfb->display));
        EXPECT_TRUE(eventually([&] { return transcriptHas("\"ev\":\"appbar\""); })) << c.name;
        EXPECT_TRUE(transcriptHas("{\"ev\":\"start\",\"host\":\"x11\"")) << c.name;
        // The display goes: the launcher ends with its session.
        xvfb.reset();
        // Nothing else tells this launcher to stop, so the wait depends on the lost display ending
        // it.
        vorn::test::ProcessResult result = vorn::test::waitProcess(launcher);
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.output;
        EXPECT_TRUE(contains(result.output, c.said)) << c.name << ": " << result.output;
        EXPECT_TRUE(contains(result.output, "running on X11 through Xwayland"))
            << c.name << ": " << result.output;
    }
}

TEST_F(WaylandFallbackTest, AskedForWaylandAloneTheLauncherStopsWhereItCannotDock) {
    vorn::test::FakeCompositor gnomeLike(dir.path() / "no-layer-shell");
    ASSERT_FALSE(gnomeLike.socket().empty());
    vorn::test::ProcessResult result =
        vorn::test::runProcess({VORNBAR_EXE}, env(gnomeLike.socket(), "wayland", ""));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_TRUE(contains(result.output, "offers no layer shell")) << result.output;
    // The notice of the fallback contains this word, so its absence shows that none was announced.
    EXPECT_FALSE(contains(result.output, "Xwayland")) << result.output;
}

}  // namespace
