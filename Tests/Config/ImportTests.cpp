// Importing the installed applications from a tree of desktop entries made here: what a menu
// would show, grouped by main category, each button opening its own desktop entry.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ConfigImport.h"
#include "ConfigTestSupport.h"
#include "Harness.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Each test writes small desktop entries into a "home" and a "sys" tree below a temporary folder,
// runs the import in this process or through the command, and compares the flattened result with
// the expected lines. App builds an application entry; with empty categories it leaves the
// Categories line out altogether, and extra lands in the main group. Its closing action group
// carries NoDisplay=true, so a reader that mixed the keys of different groups would drop these
// applications and fail the tests. The environment test stands apart and checks only how the
// source folders and desktop names are derived.
std::string App(const std::string& categories, const std::string& extra = "") {
    return "# made by the test\n[Desktop Entry]\nType=Application\nName=Some App\nExec=app\n" +
           (categories.empty() ? "" : "Categories=" + categories + "\n") + extra +
           "\n[Desktop Action New]\nNoDisplay=true\n";
}

class ConfigImportTest : public ::testing::Test {
protected:
    TempDir dir;

    // root is "home" or "sys"; name is below its applications folder.
    void entry(const std::string& root, const std::string& name, const std::string& text) const {
        fs::path file = dir.path() / root / "applications" / name;
        // A name may hold a subfolder, as "kde4/konsole.desktop" does, so the parent of the file
        // is created and not just the applications folder.
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the import reads it.
        std::ofstream(file) << text;
    }

    // The order matters: home stands before sys, so a home entry wins over a sys entry of the same
    // name. The last list is where TryExec programs are looked up, and its first folder does not
    // exist, which the search has to survive.
    config::ImportSources sources() const {
        return {{(dir.path() / "home").string(), (dir.path() / "sys").string()},
                {"GNOME"},
                {"/nonexistent", (dir.path() / "bin").string()}};
    }

    // "Caption | folder | prefix name suffix, ..." with the test's folder written as <tmp>.
    std::vector<std::string> listing(const config::Configuration& configuration) const {
        const std::string tmp = dir.path().string();
        // rfind with position 0 matches only at the start, so a text that holds the folder further
        // on stays as it is.
        auto shorten = [&](std::string text) {
            return text.rfind(tmp, 0) == 0 ? "<tmp>" + text.substr(tmp.size()) : text;
        };
        std::vector<std::string> lines;
        for (const config::Category& category : configuration.categories) {
            std::string line = category.name + " | " + shorten(category.folder) + " |";
            for (const config::Button& button : category.buttons) {
                line += " " + button.prefix + "(" + button.name + ")" + button.suffix;
            }
            lines.push_back(line);
        }
        return lines;
    }
};

// One tree covers the rules together: an entry that should be left out shows up as an extra name
// in the listing, and a wrong category as a name on another line.
TEST_F(ConfigImportTest, ListsWhatAMenuWouldShowByMainCategory) {
    entry("sys", "firefox.desktop", App("Network;WebBrowser;"));
    entry("sys", "gimp.desktop", App("Graphics;2DGraphics;"));
    entry("sys", "Inkscape.desktop", App("Graphics;"));
    entry("sys", "vlc.desktop", App("AudioVideo;Player;"));
    entry("sys", "tetris.desktop", App("Game;"));
    // GTK is not a main category, so the search goes on to Utility, which is listed as
    // Accessories.
    entry("sys", "gedit.desktop", App("GTK;Utility;TextEditor;"));
    entry("sys", "calc.desktop", App("Utility;"));
    // The hidden home entry also hides the sys entry of the same name, so calc appears nowhere.
    entry("home", "calc.desktop", App("Utility;", "Hidden=true"));
    entry("sys", "editor.desktop", App("Development;"));
    // The home entry replaces the sys one whole, category included: editor is listed under Office
    // and not under Development.
    entry("home", "editor.desktop", App("Office;"));
    entry("home", "mynotes.desktop", App("Utility;"));
    entry("sys", "hidden.desktop", App("Office;", "Hidden=true"));
    entry("sys", "nodisplay.desktop", App("Office;", "NoDisplay=true"));
    entry("sys", "link.desktop",
          "[Desktop Entry]\nType=Link\nName=Site\nURL=http://x/\nCategories=Network;\n");
    entry("sys", "folder.desktop", "[Desktop Entry]\nType=Directory\nName=Folder\n");
    entry("sys", "kdeonly.desktop", App("System;", "OnlyShowIn=KDE;"));
    // One matching name in the list is enough, here GNOME after XFCE.
    entry("sys", "gnomeonly.desktop", App("System;", "OnlyShowIn=XFCE;GNOME;"));
    entry("sys", "notgnome.desktop", App("System;", "NotShowIn=GNOME;"));
    entry("sys", "missingexec.desktop", App("Development;", "TryExec=vorn-no-such-program"));
    entry("sys", "hasexec.desktop", App("Development;", "TryExec=vorn-test-tool"));
    entry("sys", "plain.desktop", App(""));
    entry("sys", "notanentry.desktop", "just some text\n");
    // It has the text of a valid application but lacks the .desktop ending, so it must be passed
    // over.
    entry("sys", "README", App("Office;"));
    entry("sys", "kde4/konsole.desktop", App("System;TerminalEmulator;"));
    fs::create_directories(dir.path() / "bin");
    std::ofstream(dir.path() / "bin" / "vorn-test-tool") << "#!/bin/sh\n";
    // A newly written file has no execute permission; without this step the tool would not count
    // as a program and hasexec would be dropped.
    fs::permissions(dir.path() / "bin" / "vorn-test-tool", fs::perms::owner_all);

    config::ImportResult result = config::ImportApplications(sources());

    // The folder of a category is the part its entries' paths share, and the rest goes into each
    // prefix. gedit lies in sys and mynotes in home, so Accessories keeps only <tmp>/ and its
    // prefixes carry the tree. Other comes last, out of the alphabet.
    EXPECT_EQ(listing(result.config),
              (std::vector<std::string>{
                  "Accessories | <tmp>/ | sys/applications/(gedit).desktop "
                  "home/applications/(mynotes).desktop",
                  "Development | <tmp>/sys/applications/ | (hasexec).desktop",
                  "Games | <tmp>/sys/applications/ | (tetris).desktop",
                  "Graphics | <tmp>/sys/applications/ | (gimp).desktop (Inkscape).desktop",
                  "Internet | <tmp>/sys/applications/ | (firefox).desktop",
                  "Multimedia | <tmp>/sys/applications/ | (vlc).desktop",
                  "Office | <tmp>/home/applications/ | (editor).desktop",
                  "System | <tmp>/sys/applications/ | (gnomeonly).desktop kde4/(konsole).desktop",
                  "Other | <tmp>/sys/applications/ | (plain).desktop",
              }));
    // However a path is split, its four parts joined without separators must name the real file
    // again.
    for (const config::Category& category : result.config.categories) {
        for (const config::Button& button : category.buttons) {
            EXPECT_TRUE(
                fs::is_regular_file(category.folder + button.prefix + button.name + button.suffix))
                << category.name << ": " << button.name;
        }
    }
    // Entries left out by the menu rules are ordinary and get no note; notes are for entries that
    // a menu would show but the import cannot take.
    EXPECT_TRUE(result.notes.empty());
    EXPECT_EQ(Write(result.config).substr(0, 324),
              Write(config::DefaultConfiguration()).substr(0, 324))
        << "the header is the default look";
}

TEST_F(ConfigImportTest, ACategoryHoldsAtMostFortyButtonsTheFirstByName) {
    // The 45 files are made in descending order, so an import that kept the order of creation
    // would not pass. Two digits make the order by name that of the numbers; unpadded, game10
    // would sort before game2.
    for (int i = 44; i >= 0; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "game%02d.desktop", i);
        entry("sys", name, App("Game;"));
    }

    config::ImportResult result = config::ImportApplications(sources());

    ASSERT_EQ(result.config.categories.size(), 1u);
    const std::vector<config::Button>& buttons = result.config.categories[0].buttons;
    ASSERT_EQ(buttons.size(), config::kMaxImportButtons);
    EXPECT_EQ(buttons.front().name, "game00");
    EXPECT_EQ(buttons.back().name, "game39");
    // The entries over the limit share one note: 45 less 40 gives the 5 it reports, game40 to
    // game44.
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_NE(result.notes[0].find("Games: 5 entries left out"), std::string::npos)
        << result.notes[0];
}

// A backslash is an ordinary character in a Linux file name but a separator in a Windows path, so
// such an entry is left out with a note while its neighbour is still imported.
TEST_F(ConfigImportTest, AnEntryWhosePathTheLauncherCannotOpenIsNoted) {
    entry("sys", "back\\slash.desktop", App("Office;"));
    entry("sys", "fine.desktop", App("Office;"));

    config::ImportResult result = config::ImportApplications(sources());

    EXPECT_EQ(listing(result.config),
              (std::vector<std::string>{"Office | <tmp>/sys/applications/ | (fine).desktop"}));
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_NE(result.notes[0].find("back\\slash.desktop left out"), std::string::npos);
}

TEST(ConfigImportSources, FollowTheDesktopDefaults) {
    // A null pointer stands for a variable that is not set, an empty string for one that is set to
    // nothing.
    struct Case {
        const char* dataHome;
        const char* home;
        const char* dataDirs;
        const char* desktop;
        std::vector<std::string> expectedDirs;
        std::vector<std::string> expectedDesktops;
    };
    // The second case splits into "/a", "", "relative" and "/b/"; the empty and the relative part
    // are dropped and the closing slash is kept. In the third a relative data home gives way to
    // the one below HOME, and empty data folders to the defaults. In the last there is no home at
    // all, so only the given folder remains.
    const std::vector<Case> cases = {
        {nullptr,
         "/h",
         nullptr,
         nullptr,
         {"/h/.local/share", "/usr/local/share", "/usr/share"},
         {}},
        {"/data",
         "/h",
         "/a::relative:/b/",
         "ubuntu:GNOME",
         {"/data", "/a", "/b/"},
         {"ubuntu", "GNOME"}},
        {"relative", "/h", "", "", {"/h/.local/share", "/usr/local/share", "/usr/share"}, {}},
        {nullptr, nullptr, "/only", "KDE", {"/only"}, {"KDE"}},
    };
    const char* names[] = {"XDG_DATA_HOME", "HOME", "XDG_DATA_DIRS", "XDG_CURRENT_DESKTOP"};
    // The values are copied because setenv may invalidate what getenv returned, and optional keeps
    // an unset variable apart from an empty one.
    std::optional<std::string> saved[4];
    for (int i = 0; i < 4; ++i) {
        if (const char* value = std::getenv(names[i])) saved[i] = value;
    }
    for (const Case& c : cases) {
        const char* values[] = {c.dataHome, c.home, c.dataDirs, c.desktop};
        for (int i = 0; i < 4; ++i) {
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        }
        config::ImportSources sources = config::ImportSourcesFromEnvironment();
        // EXPECT and not ASSERT: leaving the test here would skip the loop that puts the
        // environment back for later tests.
        EXPECT_EQ(sources.dataDirs, c.expectedDirs);
        EXPECT_EQ(sources.desktops, c.expectedDesktops);
    }
    for (int i = 0; i < 4; ++i) {
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
    }
}

TEST_F(ConfigImportTest, TheCommandWritesTextOrADataFile) {
    entry("sys", "firefox.desktop", App("Network;"));
    entry("home", "gimp.desktop", App("Graphics;"));
    const std::vector<std::pair<std::string, std::string>> env = {
        {"XDG_DATA_HOME", (dir.path() / "home").string()},
        {"XDG_DATA_DIRS", (dir.path() / "sys").string()}};

    // The two runs differ only in the ending of the output name, which selects the data file or
    // the text form.
    ProcessResult binary = RunConfig({"import", "--output", "out.Cfg"}, env);
    ProcessResult text = RunConfig({"import", "--output", "out.txt"}, env);
    ProcessResult made = RunConfig({"make", "out.txt", "made.Cfg"});

    ASSERT_EQ(binary.exitCode, 0) << binary.output;
    ASSERT_EQ(text.exitCode, 0) << text.output;
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_NE(binary.output.find("2 applications in 2 categories"), std::string::npos)
        << binary.output;
    // Making a data file from the text must give the same bytes as importing straight to one, so
    // the text form loses nothing of the import.
    EXPECT_EQ(dir.read("out.Cfg"), dir.read("made.Cfg"));
    EXPECT_EQ(listing(Read(dir.read("out.Cfg"))),
              (std::vector<std::string>{"Graphics | <tmp>/home/applications/ | (gimp).desktop",
                                        "Internet | <tmp>/sys/applications/ | (firefox).desktop"}));
}

}  // namespace
}  // namespace vorn::test
