// The configuration window as the user drives it: vornconfig run headless with a script of
// clicks and keys in a folder holding a data file made by code; the files it saves and the
// transcript of its boxes and dialogs show what it did.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ConfigEdit.h"
#include "ConfigStore.h"
#include "ConfigTestSupport.h"
#include "Harness.h"
#include "Platform/Win32.h"
#include "Transcript.h"

namespace vorn::test {
namespace {

// The controls of the window, as Tools/Config/resource.h numbers them.
constexpr const char* kWindow = "\"Vornbar Configuration\"";
// The first four are the numbers Windows gives to the standard buttons; 2 both answers Cancel in a
// box and closes the main window. The enum is unscoped so that a name passes as the int Click
// takes.
enum : int {
    kIdYes = 6,
    kIdNo = 7,
    kIdOk = 1,
    kIdCancel = 2,
    kCategoryAdd = 1001,
    kCategoryEdit = 1002,
    kCategoryRemove = 1003,
    kCategoryDown = 1005,
    kButtonAdd = 1011,
    kButtonEdit = 1012,
    kButtonDown = 1015,
    kGlobalRemove = 1023,
    kEdgeLeft = 1031,
    kEdgeTop = 1032,
    kEdgeBottom = 1033,
    kAutoHide = 1040,
    kOnTop = 1041,
    kToolPhone = 1052,
    kBoxLook = 1060,
    kSave = 1061,
    kImport = 1062,
    kLookApps = 1121,
    kLookCaptions = 1131,
    kLookIconAbove = 1143,
    kLookSize = 1151,
    kLookBold = 1152,
    kLookColour = 1154,
};

// Builds one line of the script. A title with a space has to bring its own quotes, as kWindow
// does, while "Button" needs none. Click(kSave) gives clickwin "Vornbar Configuration" 1061.
std::string Click(int id, const char* window = kWindow) {
    return "clickwin " + std::string(window) + " " + std::to_string(id) + "\n";
}

// Empties the focused edit control of a short text.
std::string Erase(int count) {
    // End comes first, as Backspace removes what stands before the caret. The count has to be at
    // least the length of the text: 24 for "/usr/share/applications/".
    std::string steps = "key End\n";
    for (int i = 0; i < count; ++i) steps += "key Backspace\n";
    return steps;
}

const std::string kSaveAndClose = Click(kSave) + Click(kIdCancel);

df::DataFile Sample() {
    df::DataFile file;
    // The tests carry 0x100 through each change of the edge or the flags, so a save that drops a
    // bit it does not know shows.
    file.header.barFlags = df::kOnTop | df::kEdgeRight | 0x100;
    file.categories = {
        {"Office", "/usr/share/applications/", {{"", "writer", ".desktop"}}},
        {"Games", "/usr/games/", {{"", "tetris", ""}, {"", "chess", ""}}},
    };
    file.globals = {{"/usr/bin/", "xterm", ""}, {"/usr/bin/", "top", ""}};
    return file;
}

struct WindowRun {
    ProcessResult result;
    std::vector<std::string> transcript;

    // Picks the transcript lines of one kind, in their order. The match wants "ev" as the first
    // key and includes the closing quote, so asking for "window" does not bring in a longer name
    // that starts the same way.
    std::vector<std::string> lines(const std::string& ev) const {
        std::vector<std::string> found;
        for (const std::string& line : transcript) {
            if (line.rfind("{\"ev\":\"" + ev + "\"", 0) == 0) found.push_back(line);
        }
        return found;
    }
    // Returns the texts as they stand in the JSON, with quotes and escapes, which is why the
    // expected strings hold \" and \\n.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const std::string& line : lines("messagebox")) {
            std::size_t at = line.find("\"text\":");
            // 7 is the length of "text": with its quotes and colon. In {"text":"Hi","style":0} the
            // value of at is 1, so the copy starts at 8 and is 12 - 1 - 7 = 4 characters long: Hi
            // with its quotes. This relies on style following text.
            texts.push_back(line.substr(at + 7, line.find(",\"style\"") - at - 7));
        }
        return texts;
    }
};

class ConfigWindowTest : public HeadlessTest {
protected:
    // Runs the program once on a script and collects its result and transcript. The folder stays
    // as it is between the runs of one test, so a second run finds the files the first one saved.
    WindowRun run(const std::string& script, std::vector<std::string> args = {},
                  std::vector<std::pair<std::string, std::string>> env = {}) {
        dir.write("script.txt", script);
        // Without this, a run that writes no transcript would be judged by that of the run before.
        std::remove((dir.path() / "transcript.jsonl").c_str());
        env.insert(env.end(), {{"VORN_HOST", "headless"},
                               {"VORN_SCRIPT", (dir.path() / "script.txt").string()},
                               {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}});
        WindowRun outcome;
        outcome.result = RunConfig(std::move(args), env);
        outcome.transcript = transcriptLines(dir.path() / "transcript.jsonl");
        return outcome;
    }

    config::Configuration saved() const { return Read(dir.read("VORNData.Cfg")); }
    std::string toolFile() const { return dir.read("VORNTool.Cfg"); }
};

TEST_F(ConfigWindowTest, EditsAreSavedToBothFiles) {
    struct Case {
        const char* what;
        std::string script;
        // Given as a change to Sample(), so the comparison covers the whole file and also catches
        // an edit that touches something else.
        std::function<void(df::DataFile&)> expect;  // applied to Sample()
        // The tool file is removed before each case, so a save writes the defaults, three ones,
        // unless the case clicks a tool.
        std::string tools = df::ToolFileBytes({1, 1, 1});
    };
    // The selection starts on the first category, button and global, so scripts that choose
    // nothing act on those. Typing into the first field of a dialog replaces its text ("Office"
    // becomes "Work"), while the folder reached with Tab is emptied by Erase first. The two Delete
    // keys in the globals' list need the focus to stay there, as the second has to find the
    // remaining entry.
    const std::vector<Case> cases = {
        {"nothing changed", kSaveAndClose, [](df::DataFile&) {}},
        {"the first category renamed",
         Click(kCategoryEdit) + "type Work\nkey Return\n" + kSaveAndClose,
         [](df::DataFile& f) { f.categories[0].name = "Work"; }},
        {"a category's folder changed with Tab",
         Click(kCategoryEdit) + "key Tab\n" + Erase(24) + "type /opt/apps/\nkey Return\n" +
             kSaveAndClose,
         [](df::DataFile& f) { f.categories[0].folder = "/opt/apps/"; }},
        {"a category added after the selected one",
         Click(kCategoryAdd) + "type Tools\nkey Tab\ntype /usr/local/bin/\nkey Return\n" +
             kSaveAndClose,
         [](df::DataFile& f) {
             f.categories.insert(f.categories.begin() + 1, {"Tools", "/usr/local/bin/", {}});
         }},
        {"a button added to the selected category",
         Click(kButtonAdd) + "type calc\nkey Tab\ntype libreoffice-\nkey Tab\ntype .desktop\n" +
             "key Return\n" + kSaveAndClose,
         [](df::DataFile& f) {
             // The dialog takes the caption first, while the record holds it second: "calc" is
             // typed before "libreoffice-" and stored after it.
             f.categories[0].buttons.push_back({"libreoffice-", "calc", ".desktop"});
         }},
        {"a button's caption edited",
         Click(kButtonEdit) + "type impress\nkey Return\n" + kSaveAndClose,
         [](df::DataFile& f) { f.categories[0].buttons[0].name = "impress"; }},
        {"Cancel keeps the button",
         Click(kButtonEdit) + "type impress\n" + Click(kIdCancel, "Button") + kSaveAndClose,
         [](df::DataFile&) {}},
        {"Enter in the category list edits the category",
         "key Return\ntype Work\nkey Return\n" + kSaveAndClose,
         [](df::DataFile& f) { f.categories[0].name = "Work"; }},
        {"a button added to the category chosen with the arrow key",
         "key Down\n" + Click(kButtonAdd) + "type go\nkey Return\n" + kSaveAndClose,
         [](df::DataFile& f) {
             // Down moved the selection to Games, so the button goes in there, after its first:
             // tetris, go, chess.
             f.categories[1].buttons.insert(f.categories[1].buttons.begin() + 1, {"", "go", ""});
         }},
        {"the first button of the second category moved down",
         "key Down\n" + Click(kButtonDown) + kSaveAndClose,
         [](df::DataFile& f) {
             std::swap(f.categories[1].buttons[0], f.categories[1].buttons[1]);
         }},
        {"a category added to the one its label's letter and Down chose, saved by its letter",
         "key Tab\nkey Alt+C\nkey Down\nkey Alt+A\ntype Tools\nkey Tab\ntype /usr/local/bin/\n"
         "key Return\nkey Alt+S\n" +
             Click(kIdCancel),
         [](df::DataFile& f) {
             // Games, the last category, is selected here, so "after the selected one" means the
             // end.
             f.categories.push_back({"Tools", "/usr/local/bin/", {}});
         }},
        {"the first category moved down", Click(kCategoryDown) + kSaveAndClose,
         [](df::DataFile& f) { std::swap(f.categories[0], f.categories[1]); }},
        {"the first global removed", Click(kGlobalRemove) + kSaveAndClose,
         [](df::DataFile& f) { f.globals.erase(f.globals.begin()); }},
        {"the globals' list reached by its letter, its first removed by Delete, the focus kept",
         "key Tab\nkey Alt+G\nkey Delete\nkey Delete\n" + kSaveAndClose,
         [](df::DataFile& f) { f.globals.clear(); }},
        {"a category removed after asking", Click(kCategoryRemove) + Click(kIdYes) + kSaveAndClose,
         [](df::DataFile& f) { f.categories.erase(f.categories.begin()); }},
        {"a category kept when the question is answered no",
         Click(kCategoryRemove) + Click(kIdNo) + kSaveAndClose, [](df::DataFile&) {}},
        {"the edge to the left, autohide on, always on top off",
         Click(kEdgeLeft) + Click(kAutoHide) + Click(kOnTop) + kSaveAndClose,
         [](df::DataFile& f) { f.header.barFlags = df::kEdgeLeft | df::kAutoHide | 0x100; }},
        {"the top edge", Click(kEdgeTop) + kSaveAndClose,
         [](df::DataFile& f) { f.header.barFlags = df::kOnTop | df::kEdgeTop | 0x100; }},
        {"the bottom edge", Click(kEdgeBottom) + kSaveAndClose,
         [](df::DataFile& f) { f.header.barFlags = df::kOnTop | df::kEdgeBottom | 0x100; }},
        {"the phone dialer off", Click(kToolPhone) + kSaveAndClose, [](df::DataFile&) {},
         df::ToolFileBytes({1, 1, 0})},
        {"the applications' look",
         Click(kBoxLook) + Click(kLookApps, "\"Box Look\"") + Click(kLookCaptions, "\"Box Look\"") +
             Click(kLookIconAbove, "\"Box Look\"") + Click(kLookBold, "\"Box Look\"") +
             Click(kLookSize, "\"Box Look\"") + Erase(3) + "type 14\n" +
             Click(kLookColour, "\"Box Look\"") + Erase(6) + "type 800000\nkey Return\n" +
             kSaveAndClose,
         [](df::DataFile& f) {
             df::Style& s = f.header.appStyle;
             // The click on captions switches them off and leaves the icons; icon above is
             // placement 3, in bits 3 and 4.
             s.flags = df::kIcons | (3u << 3);
             s.font.weight = 700;
             // The size is typed as 14 and stored negative, which in a Windows font means the
             // height of the characters and not of the line cell.
             s.font.height = -14;
             s.font.textColor = 0x00000080;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from the same data file and no tool file; what one case saved would
        // otherwise be the start of the next.
        Sample().write(dir.path() / "VORNData.Cfg");
        std::remove((dir.path() / "VORNTool.Cfg").c_str());
        WindowRun r = run(c.script);
        EXPECT_EQ(r.result.exitCode, 0) << c.what << ": " << r.result.output;
        // A step that went wrong has to fail by itself: in the cases that expect no change, a
        // missed click would otherwise pass unnoticed.
        EXPECT_TRUE(r.lines("script-error").empty())
            << c.what << ": " << ::testing::PrintToString(r.lines("script-error"));
        df::DataFile expected = Sample();
        c.expect(expected);
        EXPECT_EQ(Write(saved()), expected.bytes()) << c.what;
        EXPECT_EQ(toolFile(), c.tools) << c.what;
        EXPECT_EQ(r.transcript.back(), "{\"ev\":\"exit\",\"code\":0}") << c.what;
    }
}

TEST_F(ConfigWindowTest, AFileDockedAtTheTopKeepsItsEdgeUntilTheUserPicksAnother) {
    struct Case {
        const char* what;
        std::string script;
        std::uint32_t edge;
    };
    const Case cases[] = {
        {"kept", Click(kSave) + Click(kIdCancel), df::kEdgeTop},
        {"moved to the left", Click(kEdgeLeft) + kSaveAndClose, df::kEdgeLeft},
    };
    for (const Case& c : cases) {
        df::DataFile file = Sample();
        file.header.barFlags = df::kOnTop | df::kEdgeTop | 0x100;
        file.write(dir.path() / "VORNData.Cfg");
        WindowRun r = run(c.script);
        EXPECT_EQ(r.result.exitCode, 0) << c.what << ": " << r.result.output;
        // The edge is the one part that differs between the two cases. In the first, a save
        // without any change must not turn the top edge into another one.
        file.header.barFlags = df::kOnTop | c.edge | 0x100;
        EXPECT_EQ(Write(saved()), file.bytes()) << c.what;
    }
}

TEST_F(ConfigWindowTest, ImportAddsTheInstalledApplicationsOnceAfterAsking) {
    std::filesystem::path apps = dir.path() / "sys" / "applications";
    std::filesystem::create_directories(apps);
    // The stream is a temporary, closed at the end of the statement, so the entry is written out
    // before the program starts.
    std::ofstream(apps / "editor.desktop")
        << "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %f\n"
           "Categories=Utility;TextEditor;\n";
    // Both search paths lead into the test's folder, so the applications of the machine do not
    // count and the question can name exactly 1.
    const std::vector<std::pair<std::string, std::string>> desktop = {
        {"XDG_DATA_HOME", (dir.path() / "home").string()},
        {"XDG_DATA_DIRS", (dir.path() / "sys").string()}};
    Sample().write(dir.path() / "VORNData.Cfg");

    WindowRun no = run(Click(kImport) + Click(kIdNo) + kSaveAndClose, {}, desktop);
    EXPECT_EQ(no.result.exitCode, 0) << no.result.output;
    EXPECT_EQ(no.boxTexts(),
              (std::vector<std::string>{
                  "\"Add 1 applications installed on this computer, in 1 new categories?\""}));
    EXPECT_EQ(Write(saved()), Sample().bytes()) << "no: nothing added";

    WindowRun yes = run(Click(kImport) + Click(kIdYes) + kSaveAndClose, {}, desktop);
    EXPECT_EQ(yes.result.exitCode, 0) << yes.result.output;
    config::Configuration after = saved();
    ASSERT_EQ(after.categories.size(), 3u);
    EXPECT_EQ(after.categories[0].name, "Office") << "what was there stays first";
    ASSERT_EQ(after.categories[2].buttons.size(), 1u);
    // LaunchPath joins folder and button back into a path, which has to be that of the entry
    // written above, however the import split it.
    EXPECT_EQ(config::LaunchPath(after.categories[2].folder, after.categories[2].buttons[0]),
              (apps / "editor.desktop").string());

    // The one text in the list also shows that Close asked nothing, as an import that finds
    // nothing new leaves no change to save.
    WindowRun again = run(Click(kImport) + Click(kIdOk) + Click(kIdCancel), {}, desktop);
    EXPECT_EQ(again.boxTexts(),
              (std::vector<std::string>{"\"No applications were found that the configuration "
                                        "does not have already.\""}));
    EXPECT_TRUE(config::SameConfiguration(saved(), after));
}

TEST_F(ConfigWindowTest, ASecondWindowSaysTheFirstIsOpenAndEnds) {
    Sample().write(dir.path() / "VORNData.Cfg");
    // Stands in for the first window. The test does not take ownership (FALSE), so what the second
    // program can notice is that the name exists.
    HANDLE first = CreateMutexA(nullptr, FALSE, "VornbarConfig_Mutex");
    ASSERT_NE(first, nullptr);
    WindowRun r = run("");
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    EXPECT_EQ(r.boxTexts(),
              (std::vector<std::string>{"\"The configuration window is open already.\""}));
    size_t created = 0;
    for (const std::string& line : r.lines("window")) {
        created += line.find("\"op\":\"create\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(created, 1u) << "the box's window only";
    EXPECT_EQ(dir.read("VORNData.Cfg"), Sample().bytes());
}

TEST_F(ConfigWindowTest, OpensTheDialogsByTheirTemplates) {
    Sample().write(dir.path() / "VORNData.Cfg");
    // Each dialog is closed by its Cancel, seen as result 2 in the transcript. Open and end have
    // to alternate there, so no dialog opens over another.
    WindowRun r = run(Click(kCategoryEdit) + Click(kIdCancel, "Category") + Click(kButtonEdit) +
                      Click(kIdCancel, "Button") + Click(kBoxLook) +
                      Click(kIdCancel, "\"Box Look\"") + Click(kIdCancel));
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    std::vector<std::string> dialogs = r.lines("dialog");
    EXPECT_EQ(dialogs, (std::vector<std::string>{
                           "{\"ev\":\"dialog\",\"op\":\"open\",\"id\":201,\"title\":\"Category\"}",
                           "{\"ev\":\"dialog\",\"op\":\"end\",\"result\":2}",
                           "{\"ev\":\"dialog\",\"op\":\"open\",\"id\":202,\"title\":\"Button\"}",
                           "{\"ev\":\"dialog\",\"op\":\"end\",\"result\":2}",
                           "{\"ev\":\"dialog\",\"op\":\"open\",\"id\":203,\"title\":\"Box Look\"}",
                           "{\"ev\":\"dialog\",\"op\":\"end\",\"result\":2}"}));
    EXPECT_TRUE(r.boxTexts().empty()) << "nothing changed: Close does not ask";
    EXPECT_EQ(dir.read("VORNData.Cfg"), Sample().bytes());
    EXPECT_FALSE(dir.exists("VORNTool.Cfg"));
}

TEST_F(ConfigWindowTest, WhatTheLauncherCannotUseIsRefusedInTheDialog) {
    Sample().write(dir.path() / "VORNData.Cfg");
    // An empty caption, then a good one; a category without a name, then cancelled.
    WindowRun r = run(Click(kButtonEdit) + Erase(6) + "key Return\n" + Click(kIdOk, "Button") +
                      "type draw\nkey Return\n" + Click(kCategoryEdit) + Erase(6) + "key Return\n" +
                      Click(kIdOk, "Category") + Click(kIdCancel, "Category") + kSaveAndClose);
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    EXPECT_EQ(r.boxTexts(),
              (std::vector<std::string>{"\"A button needs a name: it is its caption.\"",
                                        "\"A category needs a name.\""}));
    df::DataFile expected = Sample();
    expected.categories[0].buttons[0].name = "draw";
    EXPECT_EQ(Write(saved()), expected.bytes());
}

TEST_F(ConfigWindowTest, CloseWithUnsavedChangesAsks) {
    struct Case {
        const char* what;
        std::string answers;  // to "Save changes?"
        bool saved;
        int questions;
    };
    // In the last case the first click cancels the question, the second closes the window again,
    // and No answers the question that this brings up.
    const std::vector<Case> cases = {
        {"yes saves", Click(kIdYes), true, 1},
        {"no leaves the file", Click(kIdNo), false, 1},
        {"cancel stays, then no", Click(kIdCancel) + Click(kIdCancel) + Click(kIdNo), false, 2},
    };
    for (const Case& c : cases) {
        Sample().write(dir.path() / "VORNData.Cfg");
        std::remove((dir.path() / "VORNTool.Cfg").c_str());
        WindowRun r = run(Click(kEdgeLeft) + Click(kIdCancel) + c.answers);
        EXPECT_EQ(r.result.exitCode, 0) << c.what << ": " << r.result.output;
        std::vector<std::string> boxes = r.lines("messagebox");
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.questions)) << c.what;
        for (const std::string& box : boxes) {
            // MB_YESNOCANCEL | MB_ICONQUESTION
            EXPECT_EQ(box,
                      "{\"ev\":\"messagebox\",\"title\":\"Vornbar Configuration\","
                      "\"text\":\"Save changes?\",\"style\":35}")
                << c.what;
        }
        df::DataFile expected = Sample();
        if (c.saved) expected.header.barFlags = df::kOnTop | df::kEdgeLeft | 0x100;
        EXPECT_EQ(dir.read("VORNData.Cfg"), expected.bytes()) << c.what;
        EXPECT_EQ(dir.exists("VORNTool.Cfg"), c.saved) << c.what;
    }
}

TEST_F(ConfigWindowTest, ADamagedFileIsReportedAndReplacedOnlyWhenTheUserSaysSo) {
    df::DataFile damaged = Sample();
    // Breaks the second category, index 1, which the report counts from one as "category 2".
    damaged.categories[1].endMark = 0;
    const std::string damagedBytes = damaged.bytes();
    struct Case {
        const char* what;
        std::string script;  // after the report is acknowledged
        bool replaced;
    };
    // In the last case but one the script ends with the question unanswered, and that must not
    // count as a yes.
    const std::vector<Case> cases = {
        {"closed at once", Click(kIdCancel), false},
        {"changed and closed without saving", Click(kEdgeLeft) + Click(kIdCancel) + Click(kIdNo),
         false},
        {"saved, but not replaced", Click(kSave) + Click(kIdNo) + Click(kIdCancel), false},
        {"the script ends at the question", Click(kSave), false},
        {"saved and replaced", Click(kEdgeLeft) + Click(kSave) + Click(kIdYes) + Click(kIdCancel),
         true},
    };
    for (const Case& c : cases) {
        dir.write("VORNData.Cfg", damagedBytes);
        WindowRun r = run(Click(kIdOk) + c.script);
        EXPECT_EQ(r.result.exitCode, 0) << c.what << ": " << r.result.output;
        std::vector<std::string> texts = r.boxTexts();
        ASSERT_FALSE(texts.empty()) << c.what;
        EXPECT_EQ(texts[0].rfind("\"The configuration in VORNData.Cfg cannot be used:\\n"
                                 "category 2 end mark at byte ",
                                 0),
                  0u)
            << c.what << ": " << texts[0];
        if (c.replaced) {
            // Built from the default and not from Sample(): nothing of a damaged file is taken
            // over, not even the category that was whole.
            config::Configuration expected = config::DefaultConfiguration();
            config::SetEdge(expected.header, config::Edge::Left);
            EXPECT_EQ(Write(saved()), Write(expected)) << c.what;
            EXPECT_EQ(toolFile(), df::ToolFileBytes({1, 1, 1})) << c.what;
        } else {
            EXPECT_EQ(dir.read("VORNData.Cfg"), damagedBytes) << c.what;
            EXPECT_FALSE(dir.exists("VORNTool.Cfg")) << c.what;
        }
    }
}

TEST_F(ConfigWindowTest, AMissingFileStartsFromTheDefault) {
    WindowRun r = run(kSaveAndClose);
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    EXPECT_TRUE(r.boxTexts().empty());
    EXPECT_EQ(Write(saved()), Write(config::DefaultConfiguration()));
    EXPECT_EQ(toolFile(), df::ToolFileBytes({1, 1, 1}));
}

TEST_F(ConfigWindowTest, ALauncherThatIsGoneIsToldAfterTheSave) {
    Sample().write(dir.path() / "VORNData.Cfg");
    char stale[16];
    // Gives 0x70000001 in decimal, 1879048193, as a handle that has to belong to no window. The
    // ten digits and the ending zero fit into 16.
    std::snprintf(stale, sizeof stale, "%i", (0x7000 << 16) | 1);
    // The edge is saved before the launcher is asked to reload, so the failure costs the reload
    // and not the change.
    WindowRun r = run(Click(kEdgeLeft) + Click(kSave) + Click(kIdOk) + Click(kIdCancel), {stale});
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    EXPECT_EQ(r.boxTexts(),
              (std::vector<std::string>{"\"The configuration is saved, but the launcher could not "
                                        "be asked to reload it:\\nInvalid window handle.\""}));
    EXPECT_EQ(config::EdgeOf(saved().header), config::Edge::Left);
}

TEST_F(ConfigWindowTest, AFailedSaveIsShownAndTheChangesStayUnsaved) {
    Sample().write(dir.path() / "VORNData.Cfg");
    std::filesystem::create_directory(dir.path() / "VORNTool.Cfg");  // cannot be replaced
    // The failed save is acknowledged with OK, then Close has to ask, as the changes still count
    // as unsaved, and No ends the run.
    WindowRun r =
        run(Click(kEdgeLeft) + Click(kSave) + Click(kIdOk) + Click(kIdCancel) + Click(kIdNo));
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    std::vector<std::string> texts = r.boxTexts();
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind("\"The configuration could not be saved:\\n", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("VORNTool.Cfg"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], "\"Save changes?\"");
    // The save is not one step over both files: the data file is replaced before the tool file
    // fails, so the new edge is on disk although the save is reported as failed.
    EXPECT_EQ(config::EdgeOf(saved().header), config::Edge::Left) << "the data file goes first";
}

TEST_F(ConfigWindowTest, TheEndOfTheSessionSavesNothing) {
    Sample().write(dir.path() / "VORNData.Cfg");
    // The script ends with a changed edge and an open dialog, and no click on Save. Neither the
    // pending change nor the name typed into the dialog may reach the file.
    WindowRun r = run(Click(kEdgeLeft) + Click(kCategoryEdit) + "type Work\n");
    EXPECT_EQ(r.result.exitCode, 0) << r.result.output;
    EXPECT_EQ(dir.read("VORNData.Cfg"), Sample().bytes());
    EXPECT_FALSE(dir.exists("VORNTool.Cfg"));
}

}  // namespace
}  // namespace vorn::test
