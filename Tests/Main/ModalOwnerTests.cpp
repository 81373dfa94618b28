// The toolbar under its own modal windows: while the shell's box or the shutdown dialog is up,
// the toolbar and every button in it are disabled, so a click there starts nothing, opens no
// second dialog and leaves the keys with the box.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Win32.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::host::Event;

// The first application button starts a program; the second names a file that is not there.
constexpr const char* kClickTool = "clickwin BttnBoxWin1 0x100\n";
constexpr const char* kClickMissing = "clickwin BttnBoxWin1 0x101\n";
constexpr const char* kClickShutdown = "clickwin BttnBoxWin3 0x302\n";

class ModalOwnerTest : public ::testing::Test {
protected:
    explicit ModalOwnerTest(const std::string& script) : session(script) {}

    void SetUp() override {
        std::filesystem::create_directory(dir.path() / "apps");
        dir.write("apps/tool", "#!/bin/sh\nexit 0\n");
        chmod((dir.path() / "apps/tool").c_str(), 0755);
        DataFile file;
        file.categories.push_back(
            Category{.name = "Tools", .folder = (dir.path() / "apps").string() + "/"});
        file.categories[0].buttons = {{.name = "tool"}, {.name = "missing"}};
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::startLauncherModules();
        ASSERT_EQ(Main_Reload(1), 1);
        ToolWin_Show(SW_SHOWDEFAULT);
    }
    void TearDown() override { vorn::test::stopLauncherModules(); }

    // The launches and the boxes, in their order: "start", "fail", "box", "box-closed".
    std::vector<std::string> launchesAndBoxes() const {
        std::vector<std::string> kinds;
        for (const Event& e : session.events()) {
            if (e.ev() == "shellexecute") kinds.push_back(e.find("argv") ? "start" : "fail");
            if (e.ev() == "messagebox") kinds.push_back("box");
            if (e.ev() == "messagebox-closed") kinds.push_back("box-closed");
        }
        return kinds;
    }

    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
};

// The missing file's box is up while the other button is clicked; Enter answers it, and only
// then does a click start the program.
class ShellBoxOwnerTest : public ModalOwnerTest {
protected:
    ShellBoxOwnerTest()
        : ModalOwnerTest(std::string(kClickMissing) + kClickTool + kClickShutdown + "key Return\n" +
                         kClickTool) {}
};

TEST_F(ShellBoxOwnerTest, ClicksOnTheToolbarWaitForTheBoxAndEnterAnswersIt) {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(launchesAndBoxes(), (std::vector<std::string>{"fail", "box", "box-closed", "start"}));
    auto closed = session.events("messagebox-closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].num("result"), IDOK);
    EXPECT_TRUE(session.events("dialog").empty()) << "no shutdown dialog behind the box";
    EXPECT_TRUE(IsWindowEnabled(g_hToolWin));
}

// Where the focus and activation stand while the shutdown dialog waits, after the clicks.
struct Standing {
    HWND dialog = nullptr;
    HWND active = nullptr;
    HWND focusParent = nullptr;
    int focusId = 0;
};
Standing g_standing;

void CALLBACK NoteStanding(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_standing = {FindWindowA(nullptr, "Vornbar Shutdown"), GetActiveWindow(),
                  GetParent(GetFocus()), GetDlgCtrlID(GetFocus())};
}

// "Exit Vornbar?" is chosen, the toolbar's buttons are clicked behind the dialog, and NO ends it.
class ShutdownOwnerTest : public ModalOwnerTest {
protected:
    ShutdownOwnerTest()
        : ModalOwnerTest(std::string("clickwin \"Vornbar Shutdown\" 1015\n") + kClickTool +
                         kClickShutdown + "wait 100\nclickwin \"Vornbar Shutdown\" 7\n") {}
};

TEST_F(ShutdownOwnerTest, TheDialogKeepsTheFocusAndNothingBehindItStarts) {
    g_standing = {};
    SetTimer(nullptr, 0, 50, NoteStanding);
    ConfigButton_Action(2);

    auto dialogs = session.events("dialog");
    ASSERT_EQ(dialogs.size(), 2u) << "one dialog, opened and ended";
    EXPECT_EQ(dialogs[1].str("op"), "end");
    EXPECT_EQ(dialogs[1].num("result"), 0) << "NO answered the one dialog";
    EXPECT_TRUE(session.events("shellexecute").empty());
    EXPECT_TRUE(session.events("exitwindows").empty());
    EXPECT_TRUE(session.events("script-error").empty());
    ASSERT_NE(g_standing.dialog, nullptr);
    EXPECT_EQ(g_standing.active, g_standing.dialog);
    EXPECT_EQ(g_standing.focusParent, g_standing.dialog);
    EXPECT_EQ(g_standing.focusId, 1015) << "the focus stays on the choice";
    EXPECT_TRUE(IsWindowEnabled(g_hToolWin));
    EXPECT_TRUE(IsWindowVisible(g_hToolWin));
}

}  // namespace
