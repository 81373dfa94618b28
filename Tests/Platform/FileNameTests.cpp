// Files by name: attributes as Windows reports them for Linux files, renaming over a file, and
// deleting, with links never followed by a call that changes something.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Harness.h"
#include "Platform/Win32.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

using FileNameTest = HeadlessTest;

// lstat reads a link itself instead of the file it names. The mask drops the file type bits, so
// the result compares directly with octal modes such as 0444. If lstat fails, the failure is
// recorded and the zeroed struct yields mode 0.
mode_t modeOf(const char* name) {
    struct stat info {};
    EXPECT_EQ(lstat(name, &info), 0) << name;
    return info.st_mode & 07777;
}

TEST_F(FileNameTest, AttributesTellFilesFoldersAndDevicesApart) {
    dir.write("plain", "12345");
    dir.write("locked", "x");
    ASSERT_EQ(chmod("locked", 0444), 0);
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    struct Case {
        const char* name;
        DWORD attributes;
        DWORD error;
    };
    // The last two rows differ in which part of the path is absent. "missing" lacks only its final
    // name, so the file is not found, while "no\missing" lacks the folder before it, so the path
    // is not found.
    const Case cases[] = {
        {"plain", FILE_ATTRIBUTE_ARCHIVE, ERROR_SUCCESS},
        {"locked", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, ERROR_SUCCESS},
        {"folder", FILE_ATTRIBUTE_DIRECTORY, ERROR_SUCCESS},
        {"fifo", FILE_ATTRIBUTE_DEVICE, ERROR_SUCCESS},
        {"missing", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {"no\\missing", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the last error keeps one row's failure from showing in the next, and lets the
        // ERROR_SUCCESS rows prove that a successful call leaves it alone.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileAttributesA(c.name), c.attributes);
        EXPECT_EQ(GetLastError(), c.error);
    }

    // UTIME_OMIT leaves the access time as it is, so only the write time is set. The 500
    // nanoseconds are five FILETIME units of 100 ns, which shows that fractions of a second
    // survive.
    const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                               {.tv_sec = 1234567890, .tv_nsec = 500}};
    ASSERT_EQ(utimensat(AT_FDCWD, "plain", times, 0), 0);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA("plain", GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    // The first term moves the start from 1970 to 1601, and the seconds are scaled to 100 ns
    // units: 116444736000000000 + 12345678900000000 + 5 = 128790414900000005. The two checks below
    // compare its low and high 32 bits.
    const unsigned long long written = 116444736000000000ULL + 1234567890ULL * 10000000ULL + 5;
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, static_cast<DWORD>(written));
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, static_cast<DWORD>(written >> 32));
}

TEST_F(FileNameTest, MoveReplacesOnlyWhenToldAndNeverAReadOnlyFile) {
    struct Case {
        const char* what;
        DWORD flags;
        mode_t targetMode;
        BOOL result;
        DWORD error;
        const char* target;
    };
    // The "keep" row has a writable target and fails only for want of the replace flag. The
    // read-only row has the flag and fails on the target's mode alone.
    const Case cases[] = {
        {"replace", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, 0644, TRUE, ERROR_SUCCESS,
         "new"},
        {"keep", MOVEFILE_WRITE_THROUGH, 0644, FALSE, ERROR_ALREADY_EXISTS, "old"},
        {"read-only target", MOVEFILE_REPLACE_EXISTING, 0444, FALSE, ERROR_ACCESS_DENIED, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts with a new target, so a mode left by an earlier row cannot get in the
        // way of the write. Removing a name that does not exist is no error, which the first row
        // relies on.
        fs::remove("target");
        dir.write("source", "new");
        dir.write("target", "old");
        ASSERT_EQ(chmod("target", c.targetMode), 0);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(MoveFileExA("source", "target", c.flags), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(dir.read("target"), c.target);
        // A move that succeeds takes the source name away, and a refused one must leave the source
        // where it was.
        EXPECT_EQ(fs::exists("source"), c.result == FALSE);
    }

    SetLastError(ERROR_SUCCESS);
    // The last row left "target" in place with mode 0444, so this also shows that the absent
    // source is what gets reported, not the read-only target.
    EXPECT_FALSE(MoveFileExA("missing", "target", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A link at the name is what is replaced, deleted or left alone: never the file it names.
TEST_F(FileNameTest, LinksAreReplacedAndDeletedThemselves) {
    fs::create_directory("elsewhere");
    dir.write("elsewhere/real", "theirs");
    // Mode 0444 makes a followed link visible: clearing the read-only attribute through it would
    // change this mode.
    ASSERT_EQ(chmod("elsewhere/real", 0444), 0);
    fs::create_symlink(fs::current_path() / "elsewhere/real", "link");

    EXPECT_TRUE(SetFileAttributesA("link", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(modeOf("elsewhere/real"), 0444u);
    EXPECT_TRUE(DeleteFileA("link"));
    // is_symlink looks at the name itself, so false here means the link is gone, whatever became
    // of the file it named.
    EXPECT_FALSE(fs::is_symlink("link"));
    EXPECT_EQ(dir.read("elsewhere/real"), "theirs");

    fs::create_symlink(fs::current_path() / "elsewhere/real", "link");
    dir.write("source", "mine");
    // The linked file is still 0444, yet the move succeeds: the read-only rule of the previous
    // test is not applied through a link.
    EXPECT_TRUE(MoveFileExA("source", "link", MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(fs::is_symlink("link"));
    EXPECT_EQ(dir.read("link"), "mine");
    EXPECT_EQ(dir.read("elsewhere/real"), "theirs");
}

TEST_F(FileNameTest, ReadOnlyFilesAndFoldersAreNotDeleted) {
    dir.write("locked", "x");
    ASSERT_EQ(chmod("locked", 0444), 0);
    fs::create_directory("folder");
    struct Case {
        const char* name;
        DWORD error;
    };
    const Case cases[] = {{"locked", ERROR_ACCESS_DENIED},
                          {"folder", ERROR_ACCESS_DENIED},
                          {"missing", ERROR_FILE_NOT_FOUND}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(DeleteFileA(c.name));
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(fs::exists("locked"));

    // Clearing the read-only attribute lets the owner write, and delete, again.
    ASSERT_TRUE(SetFileAttributesA("locked", FILE_ATTRIBUTE_NORMAL));
    // Clearing the attribute gives the write bit back to the owner alone, 0444 to 0644. Setting it
    // takes that bit away again, 0644 to 0444.
    EXPECT_EQ(modeOf("locked"), 0644u);
    ASSERT_TRUE(SetFileAttributesA("locked", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(modeOf("locked"), 0444u);
    // The mask leaves out the other attributes, since a file like this also reports
    // FILE_ATTRIBUTE_ARCHIVE.
    EXPECT_EQ(GetFileAttributesA("locked") & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesA("locked", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA("locked"));
    EXPECT_FALSE(fs::exists("locked"));
}

}  // namespace
}  // namespace vorn::test
