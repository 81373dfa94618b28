// Saving replaces a file whole or not at all: no half-written file, no temporary left behind,
// the old file kept when anything fails.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigFiles.h"
#include "ConfigTestSupport.h"
#include "Harness.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Sorted, because a directory iterator promises no order. By byte value capitals come first, so
// "VORNData.Cfg" stands before "fresh.Cfg".
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ConfigSafeSaveTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
};

TEST_F(ConfigSafeSaveTest, ReplacesTheFileAndLeavesNothingElse) {
    // A write over the old bytes that did not cut the file would leave the old tail behind "new".
    dir.write("VORNData.Cfg", "old contents, longer than the new");
    std::string error;

    ASSERT_TRUE(config::SaveFileSafely(path("VORNData.Cfg"), "new", error)) << error;
    ASSERT_TRUE(config::SaveFileSafely(path("fresh.Cfg"), "", error)) << error;

    EXPECT_EQ(dir.read("VORNData.Cfg"), "new");
    EXPECT_EQ(dir.read("fresh.Cfg"), "");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"VORNData.Cfg", "fresh.Cfg"}));
}

TEST_F(ConfigSafeSaveTest, KeepsTheOldFilesPermissionsAndSymbolicLink) {
    dir.write("target.Cfg", "old");
    // Set by chmod, because the umask may take bits away from a mode given at creation. A
    // replacement file made afresh would have a mode of its own.
    ASSERT_EQ(chmod(path("target.Cfg").c_str(), 0640), 0);
    fs::create_symlink("target.Cfg", dir.path() / "VORNData.Cfg");
    std::string error;

    ASSERT_TRUE(config::SaveFileSafely(path("VORNData.Cfg"), "new", error)) << error;

    EXPECT_TRUE(fs::is_symlink(dir.path() / "VORNData.Cfg"));
    EXPECT_EQ(dir.read("target.Cfg"), "new");
    struct stat info {};
    ASSERT_EQ(stat(path("target.Cfg").c_str(), &info), 0);
    // Masks off the bits of st_mode that give the file type.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ConfigSafeSaveTest, AFolderThatDoesNotExistFailsWithItsReason) {
    std::string error;

    EXPECT_FALSE(config::SaveFileSafely(path("missing/VORNData.Cfg"), "new", error));

    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_TRUE(Names(dir.path()).empty());
}

// A file size limit makes the write itself fail half-way, as a full disk would.
TEST_F(ConfigSafeSaveTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    const std::string old = df::DataFile{}.bytes();
    dir.write("VORNData.Cfg", old);
    // Makes a data file of more than 8192 bytes, twice the limit. This text is written before the
    // limit is in force.
    dir.write("text.txt", "[category \"Big\"]\nfolder = \"" + std::string(8192, 'f') + "\"\n");

    // The limit is set in a child, since it would otherwise bind the test program too; it stays in
    // force across execl.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string log = path("log.txt");
        // Without the log the child ends at once, and the check of the log fails.
        if (std::freopen(log.c_str(), "w", stderr) == nullptr) _exit(126);
        execl(VORNCONFIG_EXE, VORNCONFIG_EXE, "make", "text.txt", "VORNData.Cfg", nullptr);
        // Reached when execl fails. _exit skips the exit handlers and the flushing of buffers
        // copied from the parent.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    // Going past the limit raises SIGXFSZ, which ends a process by default. The program has to
    // live through it, see the write fail with "File too large" and exit with 1.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(dir.read("log.txt").find("File too large"), std::string::npos) << dir.read("log.txt");
    EXPECT_EQ(dir.read("VORNData.Cfg"), old);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"VORNData.Cfg", "log.txt", "text.txt"}));
}

}  // namespace
}  // namespace vorn::test
