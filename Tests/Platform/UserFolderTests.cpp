// The working folder of an installed program: which folder is the user's, how an installation
// is told from a build tree, and what a first start puts in the user's folder.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Platform/Install/BasicFile.h"
#include "Platform/Install/FirstStart.h"
#include "Platform/Install/InstallLayout.h"
#include "Platform/Install/SoundLinks.h"
#include "Platform/Install/UserFolder.h"
#include "Platform/Shell/ShellLinkFile.h"

namespace {

namespace fs = std::filesystem;
using vorn::datafile::Category;
using vorn::datafile::DataFile;

// Sets or unsets environment variables for its lifetime.
class ScopedSettings {
public:
    // Remembers each variable's present value, then applies the new one; nullopt means unset. List
    // a name once, as the old values are put back in the order given.
    ScopedSettings(std::vector<std::pair<std::string, std::optional<std::string>>> settings) {
        for (const auto& [name, value] : settings) {
            const char* old = std::getenv(name.c_str());
            // The value is copied at once, because the pointer from getenv may not survive the
            // setenv or unsetenv that follows.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // Unset and empty are different states, and the tests of the user's folder use
                // both.
                unsetenv(name.c_str());
            }
        }
    }
    ~ScopedSettings() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    // The values from before the constructor ran; nullopt marks a variable that was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Creates missing parent folders and replaces the file's content. The permissions come last, after
// the temporary stream has closed, so even a read-only file can be written this way once. A
// symbolic link at the path would be followed.
void writeFile(const fs::path& path, const std::string& bytes, fs::perms perms = fs::perms(0644)) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    fs::permissions(path, perms);
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes the home folder from the account database by effective user, whatever HOME says. It is
// empty when the account has no entry.
std::string accountHome() {
    passwd* entry = getpwuid(geteuid());
    return entry != nullptr ? entry->pw_dir : "";
}

TEST(UserFolderTest, IsTheConfigFolderOfTheEnvironment) {
    struct Case {
        std::optional<std::string> configHome;
        std::optional<std::string> home;
        std::string expected;  // "~" stands for the account's home folder
    };
    // An absolute XDG_CONFIG_HOME wins, then an absolute HOME with .config added, and last the
    // account's own home folder. An empty XDG_CONFIG_HOME counts as unset.
    const Case cases[] = {
        {"/cfg", "/home/anna", "/cfg/vornbar"},
        {std::nullopt, "/home/anna", "/home/anna/.config/vornbar"},
        {"", "/home/anna", "/home/anna/.config/vornbar"},
        // A relative XDG_CONFIG_HOME is not to be used, nor a relative HOME.
        {"cfg", "/home/anna", "/home/anna/.config/vornbar"},
        {std::nullopt, std::nullopt, "~/.config/vornbar"},
        {std::nullopt, "anna", "~/.config/vornbar"},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the real environment.
        ScopedSettings settings({{"XDG_CONFIG_HOME", c.configHome}, {"HOME", c.home}});
        std::string expected = c.expected;
        // The rest after the tilde begins with a slash: "~/.config/vornbar" becomes the home
        // folder followed by "/.config/vornbar".
        if (expected[0] == '~') expected = accountHome() + expected.substr(1);
        EXPECT_EQ(vorn::install::userFolderPath(), expected)
            << "XDG_CONFIG_HOME=" << c.configHome.value_or("(unset)")
            << " HOME=" << c.home.value_or("(unset)");
    }
}

TEST(InstallLayoutTest, TellsAnInstallationFromABuildTree) {
    vorn::test::TempDir dir;
    // Resolved first, since the layout's folders are compared as strings and the temporary folder
    // may be reached through a symbolic link.
    fs::path root = fs::canonical(dir.path());
    writeFile(root / "usr/bin/vornbar", "");
    writeFile(root / "usr/share/vornbar/VORNBasic.Cfg", "basic");
    // A build tree: the basic file lies in run/, not in share/vornbar.
    writeFile(root / "build/vornbar", "");
    writeFile(root / "build/run/VORNBasic.Cfg", "basic");
    // A data folder without the basic file is no installation of ours.
    writeFile(root / "opt/bin/vornbar", "");
    // The folder is in the right place, so the missing basic file is the one thing that tells this
    // case from an installation.
    fs::create_directories(root / "opt/share/vornbar");

    auto installed = vorn::install::installLayoutOf((root / "usr/bin/vornbar").string());
    ASSERT_TRUE(installed.has_value());
    EXPECT_EQ(installed->binDir, (root / "usr/bin").string());
    EXPECT_EQ(installed->dataDir, (root / "usr/share/vornbar").string());

    // The installed tree moved as a whole is still an installation.
    fs::rename(root / "usr", root / "moved");
    // The data folder is found from the executable's own place, so bin and share only have to move
    // together.
    auto moved = vorn::install::installLayoutOf((root / "moved/bin/vornbar").string());
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->dataDir, (root / "moved/share/vornbar").string());

    EXPECT_FALSE(vorn::install::installLayoutOf((root / "build/vornbar").string()));
    EXPECT_FALSE(vorn::install::installLayoutOf((root / "opt/bin/vornbar").string()));
    // An empty path, as when the executable is not known, is no installation.
    EXPECT_FALSE(vorn::install::installLayoutOf(""));
    // The tests' own binary lies in its build tree.
    EXPECT_FALSE(vorn::install::installLayoutOf(vorn::install::ownExecutable()));
}

// Builds a small installation and an empty user's folder under a temporary folder. There is no
// vornconfig unless a test adds one with importer(). The members are initialized in the order
// declared, and each path needs the ones before it.
class FirstStartTest : public ::testing::Test {
protected:
    vorn::test::TempDir dir;
    fs::path root = fs::canonical(dir.path());
    vorn::install::InstallLayout layout{(root / "prefix/bin").string(),
                                        (root / "prefix/share/vornbar").string()};
    fs::path user = root / "user";

    void SetUp() override {
        DataFile sample;
        sample.write(root / "sample.Cfg");
        fs::create_directories(layout.binDir);
        // The installed basic file is a real data file with mode 0444, so a copy that kept its
        // permissions would be read-only too.
        writeFile(fs::path(layout.dataDir) / "VORNBasic.Cfg", readFile(root / "sample.Cfg"),
                  fs::perms(0444));
        writeFile(fs::path(layout.dataDir) / "Vornbar.hlp", "== Contents ==\n");
        for (const char* sound : {"Startup", "Hide"}) {
            writeFile(fs::path(layout.dataDir) / "Media/Sounds" / (std::string(sound) + ".wav"),
                      "RIFF");
        }
        fs::create_directories(user);
    }

    // A vornconfig of the installation that writes the given file as its import.
    void importer(const std::string& script) {
        // A shell script stands in for the program. Its third argument, "$3", is the file it is to
        // write, and the execute permission lets it be started.
        writeFile(fs::path(layout.binDir) / "vornconfig", "#!/bin/sh\n" + script, fs::perms(0755));
    }
};

TEST_F(FirstStartTest, TheBasicFileIsTheImportWithApplicationsElseTheSample) {
    DataFile imported;
    imported.categories.push_back(Category{.name = "Office", .folder = "/usr/share/applications/"});
    // One button in one category is enough for the import to count as having found applications.
    imported.categories[0].buttons.push_back({.name = "writer", .suffix = ".desktop"});
    imported.write(root / "imported.Cfg");
    DataFile none;
    none.write(root / "none.Cfg");

    struct Case {
        const char* what;
        std::optional<std::string> script;  // the importer; none when it is missing
        fs::path expected;
    };
    // An import is used when the program succeeds and writes a data file with applications in it.
    // The failing case copies a good file and then exits with 1, so the exit status decides there.
    // In the text case the program succeeds but its output cannot be read.
    const Case cases[] = {
        {"applications found", "cp '" + (root / "imported.Cfg").string() + "' \"$3\"\n",
         root / "imported.Cfg"},
        {"no applications", "cp '" + (root / "none.Cfg").string() + "' \"$3\"\n",
         root / "sample.Cfg"},
        {"import fails", "cp '" + (root / "imported.Cfg").string() + "' \"$3\"\nexit 1\n",
         root / "sample.Cfg"},
        {"import writes no data file", "echo text > \"$3\"\n", root / "sample.Cfg"},
        {"no importer", std::nullopt, root / "sample.Cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must be a first start: a basic file left by the case before would be kept, and
        // a leftover importer would run in the case that has none.
        fs::remove_all(user);
        fs::create_directories(user);
        fs::remove(fs::path(layout.binDir) / "vornconfig");
        if (c.script) importer(*c.script);

        vorn::install::fillUserFolder(layout, user.string());
        EXPECT_EQ(readFile(user / "VORNBasic.Cfg"), readFile(c.expected));
        // No file of this name may stay behind, whether the import was used or not.
        EXPECT_FALSE(fs::exists(user / "VORNBasic.New.Cfg"));
        // The user's copy is the user's to change, though the installed one is read-only.
        EXPECT_NE(fs::status(user / "VORNBasic.Cfg").permissions() & fs::perms::owner_write,
                  fs::perms::none);
    }
}

TEST_F(FirstStartTest, SoundLinksHelpAndConfigurationProgramPointIntoTheInstallation) {
    vorn::install::fillUserFolder(layout, user.string());
    for (const char* sound : {"Startup", "Hide"}) {
        fs::path link = user / "Media" / (std::string(sound) + ".wav.lnk");
        std::string bytes = readFile(link);
        // The link is parsed from its bytes, so the test covers the file format as well as the
        // target.
        auto data = vorn::shell::parseShellLink(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(data.has_value()) << link;
        EXPECT_EQ(data->localBasePath,
                  vorn::install::dosPathOf(layout.dataDir + "/Media/Sounds/" + sound + ".wav"));
        EXPECT_EQ(data->relativePath, "");
    }
    EXPECT_EQ(fs::read_symlink(user / "Vornbar.hlp"), layout.dataDir + "/Vornbar.hlp");
    // read_symlink returns the link's text and needs no target, so this holds although no
    // vornconfig was written here.
    EXPECT_EQ(fs::read_symlink(user / "Config.exe"), layout.binDir + "/vornconfig");
    EXPECT_EQ(vorn::install::dosPathOf("/usr/share/vornbar/Media/Sounds/Hide.wav"),
              "C:\\usr\\share\\vornbar\\Media\\Sounds\\Hide.wav");
    // A backslash inside a name would read as a separator in the DOS form, so such a path has none
    // and the result is empty.
    EXPECT_EQ(vorn::install::dosPathOf("/odd\\name/Hide.wav"), "");
}

TEST_F(FirstStartTest, ALaterStartKeepsTheUsersFilesAndRepointsItsOwnLinks) {
    vorn::install::fillUserFolder(layout, user.string());
    writeFile(user / "VORNBasic.Cfg", "the user's basic file");
    writeFile(user / "Media/Startup.wav.lnk", "the user's link");
    // A missing sound link, unlike a changed one, is made again by the next start.
    fs::remove(user / "Media/Hide.wav.lnk");
    // The help file is a link into the installation at this point. Without the removal, writeFile
    // would follow it and overwrite the installed help.
    fs::remove(user / "Vornbar.hlp");
    writeFile(user / "Vornbar.hlp", "the user's help");
    // A link of ours to an installation that has moved.
    fs::remove(user / "Config.exe");
    // The target does not exist, so the link dangles. A check that follows links would take it for
    // missing, yet the name is in use.
    fs::create_symlink("/gone/bin/vornconfig", user / "Config.exe");

    // The second run sees a folder with the user's own files, a missing link and an outdated one,
    // and must treat each differently.
    vorn::install::fillUserFolder(layout, user.string());
    EXPECT_EQ(readFile(user / "VORNBasic.Cfg"), "the user's basic file");
    EXPECT_EQ(readFile(user / "Media/Startup.wav.lnk"), "the user's link");
    EXPECT_TRUE(fs::is_regular_file(user / "Media/Hide.wav.lnk"));
    EXPECT_EQ(readFile(user / "Vornbar.hlp"), "the user's help");
    // A symbolic link is pointed at the present installation, while the regular file in place of
    // the help link was left alone.
    EXPECT_EQ(fs::read_symlink(user / "Config.exe"), layout.binDir + "/vornconfig");
}

}  // namespace
