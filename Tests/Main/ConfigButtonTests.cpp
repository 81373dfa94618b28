// The configuration box: its three icon buttons, the configuration program started with the
// toolbar's handle, the help file, and the shutdown dialog driven through its real template,
// down to the exit path.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Win32.h"
#include "SoundFiles.h"
#include "VORN_Button.h"
#include "VORN_ConfigButton.h"
#include "VORN_Shutdown.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::host::Event;

constexpr int kConfigBox = 3;  // after the category, application and global boxes

// Writes the smallest useful data file, one category with one button. The flags let a derived
// fixture turn on autohide before the first load.
void writeSample(const std::filesystem::path& path, std::uint32_t barFlags = 0) {
    DataFile file;
    file.header.barFlags = barFlags;
    file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
    file.categories[0].buttons.push_back({.name = "xterm"});
    file.write(path);
}

// The launcher's modules and its first load, on a session that runs the given script.
class ConfigBoxTest : public ::testing::Test {
protected:
    // The script goes to the session's constructor, so a derived fixture has to choose it in its
    // own constructor; SetUp would be too late.
    explicit ConfigBoxTest(const std::string& script = "", std::uint32_t barFlags = 0)
        : session(script), barFlags_(barFlags) {}

    // The data file, the sound and its shortcut are written before the modules start and the first
    // load reads them. If that load fails, the test body is skipped, but TearDown still runs.
    void SetUp() override {
        writeSample(dir.path() / "VORNData.Cfg", barFlags_);
        vorn::test::writeTone(dir.path() / "Media" / "Sounds" / "bye.wav", 300);
        vorn::test::writeLink(dir.path() / "Media" / "Shutdown.wav.lnk",
                              {.relativePath = ".\\Sounds\\bye.wav"});
        vorn::test::startLauncherModules();
        ASSERT_EQ(Main_Reload(1), 1);
        ToolWin_Show(SW_SHOWDEFAULT);
    }
    void TearDown() override { vorn::test::stopLauncherModules(); }

    // The kinds of the effects that tell of the exit path, in their order.
    std::vector<std::string> exitEffects() const {
        // Picks out four kinds of event and drops the rest, so that a test can compare the whole
        // exit sequence with one list. Every sound counts, whichever file it plays.
        std::vector<std::string> kinds;
        for (const Event& e : session.events()) {
            if (e.ev() == "exitwindows" || e.ev() == "sound") {
                kinds.push_back(e.ev());
            } else if (e.ev() == "appbar" && e.str("msg") == "ABM_REMOVE") {
                kinds.push_back("appbar-remove");
            } else if (e.ev() == "window" && e.str("op") == "destroy" &&
                       e.str("class") == "VORNToolWin") {
                kinds.push_back("toolbar-destroyed");
            }
        }
        return kinds;
    }

    // Whether WM_QUIT is waiting, with its exit code.
    static bool quitPosted(WPARAM& code) {
        MSG msg;
        // PeekMessageA returns true for WM_QUIT too, so the loop can see it. Messages found before
        // it are removed without being dispatched, so call this after the other checks. Without a
        // WM_QUIT the code is left as the caller set it.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                code = msg.wParam;
                return true;
            }
        }
        return false;
    }

    // Declared before the session, so the directory is there when the session starts and is
    // removed only after the session has ended.
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    std::uint32_t barFlags_;
};

TEST_F(ConfigBoxTest, ThreeIconsInOneRowWithoutCaptionsOrSelection) {
    const ButtonBox* box = Button_GetBox(kConfigBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->desc->count, 3u);
    // The flags are compared as a whole, so a caption bit or any other extra bit would fail the
    // test as well.
    EXPECT_EQ(box->desc->flags, static_cast<DWORD>(BBF_ICONS | BBF_SMALLICONS));
    EXPECT_EQ(box->desc->rows, 1u);
    EXPECT_EQ(box->desc->getCaption, nullptr);
    ASSERT_NE(box->desc->imageList, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(box->desc->imageList), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box->desc->imageIndices[i], i);
    EXPECT_TRUE(session.messageBoxes().empty());

    // The strip at the foot of the toolbar, and untouched by a reload.
    const BoxArea* area = ToolWin_GetBoxArea(TOOLWIN_BOX_CONFIG);
    RECT client;
    GetClientRect(g_hToolWin, &client);
    EXPECT_GT(area->height, 0);
    EXPECT_EQ(area->y + area->height, client.bottom);
    // The image list is remembered so that the same handle can be looked for after the reload; a
    // list built anew would most likely show up as a different one.
    HIMAGELIST images = box->desc->imageList;
    ASSERT_TRUE(PostMessageA(g_hToolWin, WM_USER + 1, 0, 0));
    // A posted message is handled only once the queue is pumped. The box is looked up again
    // afterwards instead of relying on the old pointer.
    session.pump();
    EXPECT_EQ(Button_GetBox(kConfigBox)->desc->imageList, images);
    EXPECT_EQ(Button_GetBox(kConfigBox)->desc->count, 3u);
}

TEST_F(ConfigBoxTest, TheConfigurationProgramGetsTheToolbarHandleInDecimal) {
    struct Case {
        bool installed;
        size_t boxes;  // the shell's box and ours when it cannot start
    };
    // The order of the cases matters. The message boxes add up over the whole session, so the case
    // that expects none must run before the one that expects two.
    for (const Case& c : {Case{true, 0}, Case{false, 2}}) {
        SCOPED_TRACE(c.installed ? "installed" : "missing");
        std::filesystem::remove(dir.path() / "Config.exe");
        if (c.installed) {
            dir.write("Config.exe", "#!/bin/sh\n");
            // Without the execute permission the file would exist but could not be started.
            chmod((dir.path() / "Config.exe").c_str(), 0755);
        }
        // Launches add up over both cases as well, so each round checks that exactly one was added
        // and looks at the last.
        size_t before = session.events("shellexecute").size();
        ConfigButton_Action(0);
        auto launches = session.events("shellexecute");
        ASSERT_EQ(launches.size(), before + 1);
        const Event& launch = launches.back();
        // The handle is narrowed to an int before it is written out, so the expected text has to
        // go through the same conversion to match.
        std::string handle =
            std::to_string(static_cast<int>(reinterpret_cast<INT_PTR>(g_hToolWin)));
        EXPECT_EQ(launch.str("file"), "Config.exe");
        EXPECT_EQ(launch.str("params"), handle);
        auto boxes = session.messageBoxes();
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.installed) {
            std::vector<std::string> argv = launch.texts("argv");
            ASSERT_EQ(argv.size(), 2u);
            EXPECT_TRUE(argv[0].ends_with("/Config.exe")) << argv[0];
            EXPECT_EQ(argv[1], handle);
        } else {
            EXPECT_EQ(launch.num("result"), ERROR_FILE_NOT_FOUND);
            EXPECT_EQ(boxes[0].str("title"), "Config.exe") << "the shell's own box comes first";
            // A search from the end limited to position 0 finds the text only at the very start.
            // Only the beginning and the end of the message are fixed; what stands between them is
            // left open.
            std::string text = boxes[1].str("text");
            EXPECT_EQ(text.rfind("Failed to execute Config.exe.\n"
                                 "The system cannot find the file specified.\r\n",
                                 0),
                      0u)
                << text;
            EXPECT_TRUE(text.ends_with(", File=Src\\Main\\VORN_ConfigButton")) << text;
        }
    }
    EXPECT_TRUE(session.events("exitwindows").empty());
}

TEST_F(ConfigBoxTest, TheHelpButtonOpensTheViewerAtTheContents) {
    // The help file needs a topic named Contents, since that is the topic the viewer is expected
    // to open.
    dir.write("Vornbar.hlp",
              "Vornbar Help\n\n== Contents ==\n- [[Docking]]\n\n== 10 Docking ==\nThe edge.\n");
    ConfigButton_Action(1);
    auto help = session.events("help");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].str("file"), "Vornbar.hlp");
    EXPECT_EQ(help[0].num("command"), HELP_CONTENTS);
    EXPECT_EQ(help[0].str("topic"), "Contents");
    HWND viewer = FindWindowA("VornHelpViewer", nullptr);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_TRUE(IsWindow(g_hToolWin)) << "nothing else happens";
    EXPECT_TRUE(session.events("shellexecute").empty());
}

TEST_F(ConfigBoxTest, OtherIndicesDoNothing) {
    size_t before = session.events().size();
    ConfigButton_Action(3);
    // The index just past the last button and the largest one, which is -1 seen as an unsigned
    // number. Neither may add an event of any kind.
    ConfigButton_Action(0xFFFFFFFF);
    EXPECT_EQ(session.events().size(), before);
    EXPECT_TRUE(IsWindow(g_hToolWin));
}

// The shutdown dialog through the box's third button, answered by a script.
struct ShutdownCase {
    const char* name;
    const char* script;
    int result;                 // what the dialog returned
    std::vector<int> requests;  // the ExitWindowsEx flags asked for
};

class ShutdownTest : public ConfigBoxTest, public ::testing::WithParamInterface<ShutdownCase> {
protected:
    // The test framework sets the parameter before it constructs the fixture, so GetParam can
    // already be used here to hand the script to the session.
    ShutdownTest() : ConfigBoxTest(GetParam().script) {}
};

TEST_P(ShutdownTest, TheChoiceIsCarriedOutAndOnlyAResultOfOneLeaves) {
    const ShutdownCase& c = GetParam();
    // The handle is kept because the window may be gone after the action, and the test must still
    // ask about this very window.
    HWND toolbar = g_hToolWin;
    ConfigButton_Action(2);

    auto dialogs = session.events("dialog");
    // A dialog leaves two events, one on opening with its id and title, and one on closing with
    // its result. The action returns only after the dialog has closed, so both are there.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].num("id"), 136);
    EXPECT_EQ(dialogs[0].str("title"), "Vornbar Shutdown");
    EXPECT_EQ(dialogs[1].num("result"), c.result);
    std::vector<int> requests;
    for (const Event& e : session.events("exitwindows")) {
        requests.push_back(static_cast<int>(e.num("flags")));
    }
    EXPECT_EQ(requests, c.requests);
    EXPECT_TRUE(session.events("script-error").empty());

    // A value the exit code is not expected to have. Since quitPosted writes only when it finds
    // WM_QUIT, a 0 afterwards must have come from the message.
    WPARAM code = 99;
    if (c.result == 1) {
        // The sound starts after any request; the appbar goes before its window.
        std::vector<std::string> expected;
        if (!c.requests.empty()) expected.push_back("exitwindows");
        expected.insert(expected.end(), {"sound", "appbar-remove", "toolbar-destroyed"});
        EXPECT_EQ(exitEffects(), expected);
        EXPECT_EQ(session.events("sound")[0].str("file"), "Media/Sounds/bye.wav");
        EXPECT_FALSE(IsWindow(toolbar));
        EXPECT_TRUE(quitPosted(code));
        EXPECT_EQ(code, 0u);
    } else {
        EXPECT_TRUE(exitEffects().empty()) << "no sound, no request, the toolbar stays";
        EXPECT_TRUE(IsWindow(toolbar));
        EXPECT_TRUE(IsWindowVisible(toolbar));
        EXPECT_FALSE(quitPosted(code));
    }
}

// The button numbers 6 and 7 are Yes and No; 1012 picks restart and 1015 picks leaving without a
// request. Return alone accepts the choice that is already checked, which asks for shutdown with
// power off. The flags must match exactly, so EWX_REBOOT with a force bit would fail. After two
// Escapes the dialog must still be open for the click on No to give 0.
INSTANTIATE_TEST_SUITE_P(
    Choices, ShutdownTest,
    ::testing::Values(
        ShutdownCase{"EnterShutsDown", "key Return\n", 1, {EWX_SHUTDOWN | EWX_POWEROFF}},
        ShutdownCase{"RestartIsNotForced",
                     "clickwin \"Vornbar Shutdown\" 1012\nclickwin \"Vornbar Shutdown\" 6\n",
                     1,
                     {EWX_REBOOT}},
        ShutdownCase{"ExitOnlyLeaves",
                     "clickwin \"Vornbar Shutdown\" 1015\nclickwin \"Vornbar Shutdown\" 6\n",
                     1,
                     {}},
        ShutdownCase{"NoKeepsRunning", "clickwin \"Vornbar Shutdown\" 7\n", 0, {}},
        ShutdownCase{"EscapeDoesNothing",
                     "key Escape\nkey Escape\nclickwin \"Vornbar Shutdown\" 7\n",
                     0,
                     {}},
        ShutdownCase{"CloseBoxKeepsRunning", "clickclose \"Vornbar Shutdown\"\n", -1, {}}),
    [](const ::testing::TestParamInfo<ShutdownCase>& p) { return p.param.name; });

// An autohiding toolbar stays out while its own dialog is in front, however long it waits.
class AutohideShutdownTest : public ConfigBoxTest {
protected:
    // The dialog stays open for five seconds before No is clicked, which gives autohide time to
    // act if it were going to.
    AutohideShutdownTest()
        : ConfigBoxTest("wait 5000\nclickwin \"Vornbar Shutdown\" 7\n", vorn::datafile::kAutoHide) {
    }
};

TEST_F(AutohideShutdownTest, TheToolbarDoesNotHideBehindItsDialog) {
    // The test means something only if the toolbar starts out in front and not hidden, so it stops
    // here otherwise.
    ASSERT_EQ(GetForegroundWindow(), g_hToolWin);
    ASSERT_EQ(g_ToolWinHidden, 0);
    size_t before = session.events().size();
    ConfigButton_Action(2);
    std::vector<Event> all = session.events();
    bool open = false;
    for (size_t i = before; i < all.size(); ++i) {
        const Event& e = all[i];
        // The opening event sets the flag and the closing one clears it, so only moves of the
        // toolbar between the two count as hiding.
        if (e.ev() == "dialog") open = e.str("op") == "open";
        if (open) {
            EXPECT_FALSE(e.ev() == "window" && e.str("class") == "VORNToolWin" &&
                         e.str("op") == "move")
                << e.toJson();
        }
    }
    EXPECT_EQ(g_ToolWinHidden, 0);
    EXPECT_EQ(session.events("dialog").back().num("result"), 0);
}

// Leaving with autohide on: the toolbar on its way out loses the activation, but does not slide.
class AutohideExitTest : public ConfigBoxTest {
protected:
    AutohideExitTest()
        : ConfigBoxTest("clickwin \"Vornbar Shutdown\" 1015\nclickwin \"Vornbar Shutdown\" 6\n",
                        vorn::datafile::kAutoHide) {}
};

TEST_F(AutohideExitTest, TheToolbarThatIsLeavingDoesNotSlide) {
    ASSERT_EQ(g_ToolWinHidden, 0);
    HWND toolbar = g_hToolWin;
    ConfigButton_Action(2);

    ASSERT_FALSE(IsWindow(toolbar));
    std::vector<Event> all = session.events();
    bool closed = false;
    for (const Event& e : all) {
        // Only the closing event carries a result. From then on the flag stays set, and any move
        // of the toolbar up to its destruction would be a slide.
        if (e.ev() == "dialog" && e.find("result") != nullptr) closed = true;
        if (closed) {
            EXPECT_FALSE(e.ev() == "window" && e.str("class") == "VORNToolWin" &&
                         e.str("op") == "move")
                << e.toJson();
        }
    }
    // Without this check the loop would pass even if it never met the closing event and so tested
    // no move at all.
    EXPECT_TRUE(closed);
    EXPECT_EQ(g_ToolWinHidden, 0);
}

// The procedure's own answer when YES finds no choice pressed, and the messages it leaves alone.
TEST(ShutdownProcedureTest, YesWithoutAChoiceEndsWithMinusOne) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    // It is static because a function of a local class cannot use the automatic variables around
    // it, and a dialog procedure must be a plain function without captures.
    static INT_PTR (*const real)(HWND, UINT, WPARAM, LPARAM) = Shutdown_DlgProc;
    struct Local {
        // Passes each message to the real procedure first. On WM_INITDIALOG it then sends further
        // messages straight to that procedure, so its answers can be checked directly and no
        // script is needed.
        static INT_PTR CALLBACK proc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
            INT_PTR handled = real(hDlg, msg, wParam, lParam);
            if (msg == WM_INITDIALOG) {
                EXPECT_EQ(SendDlgItemMessageA(hDlg, 1008, BM_GETCHECK, 0, 0), BST_CHECKED);
                EXPECT_FALSE(real(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0));
                // The high word is the notification code. BN_CLICKED is 0, so a 1 here is not a
                // click, and Yes must not be acted upon.
                EXPECT_FALSE(real(hDlg, WM_COMMAND, MAKEWPARAM(IDYES, 1), 0));
                EXPECT_FALSE(real(hDlg, WM_TIMER, 1, 0));
                // Clears the choice that was checked at the start, so that the click on Yes that
                // follows finds none pressed.
                SendDlgItemMessageA(hDlg, 1008, BM_SETCHECK, BST_UNCHECKED, 0);
                // This call ends the dialog while it is still being initialised, so
                // DialogBoxParamA returns without waiting for any input.
                EXPECT_TRUE(real(hDlg, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0));
            }
            return handled;
        }
    };
    EXPECT_EQ(DialogBoxParamA(g_hInst, MAKEINTRESOURCEA(136), nullptr, Local::proc, 0), -1);
    EXPECT_TRUE(session.events("exitwindows").empty());
    EXPECT_TRUE(session.events("sound").empty()) << "no shortcut here: silent";
}

}  // namespace
