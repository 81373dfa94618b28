// Searching a folder: the names a pattern matches as Windows matches long names, the errors
// that tell a missing folder from an empty search and from its end, the times each name carries,
// and the Windows directory of the user.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Win32.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

using FindFileTest = HeadlessTest;

// Every name the search gives, in its order, and the last error after the search ended.
struct Search {
    std::vector<std::string> names;
    DWORD error = 0;
};

// Runs one search from start to end. A search that cannot start returns no names and the error of
// FindFirstFileA, so callers tell it from a finished search by the error alone.
Search search(const std::string& pattern) {
    Search result;
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        result.error = GetLastError();
        return result;
    }
    // FindFirstFileA has already filled in the first match, so it is stored before FindNextFileA
    // overwrites the struct.
    do {
        result.names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    // The error is read before FindClose, which could replace it.
    result.error = GetLastError();
    EXPECT_TRUE(FindClose(find));
    return result;
}

using Names = std::vector<std::string>;

TEST_F(FindFileTest, PatternsMatchAsWindowsMatchesLongNames) {
    fs::create_directory("Recent");
    for (const char* name :
         {"b.lnk", "A.LNK", "c.lnk.txt", "lnk", "Report.doc.lnk", "readme", "x.txt", "xy.txt"}) {
        dir.write(std::string("Recent/") + name, "x");
    }
    // A folder whose name fits the pattern is found just like a file.
    fs::create_directory("Recent/sub.lnk");
    struct Case {
        const char* pattern;
        Names names;
    };
    // The lists are compared in order, and that order ignores case: "readme" comes before
    // "Report.doc.lnk". "*." finds the names without a dot as well as "." and "..", while "*.*"
    // finds everything, even "lnk". "?" stands for one character here, so "xy.txt" is left out.
    // "*r*e*" finds "Report.doc.lnk" because matching ignores case too.
    const Case cases[] = {
        {"Recent\\*.lnk", {"A.LNK", "b.lnk", "Report.doc.lnk", "sub.lnk"}},
        {"Recent\\*.LNK", {"A.LNK", "b.lnk", "Report.doc.lnk", "sub.lnk"}},
        {"Recent\\?.txt", {"x.txt"}},
        {"Recent\\*.", {".", "..", "lnk", "readme"}},
        {"Recent\\*.*",
         {".", "..", "A.LNK", "b.lnk", "c.lnk.txt", "lnk", "readme", "Report.doc.lnk", "sub.lnk",
          "x.txt", "xy.txt"}},
        {"Recent\\xy.txt", {"xy.txt"}},
        {"Recent\\*r*e*", {"readme", "Report.doc.lnk"}},
    };
    for (const Case& c : cases) {
        Search found = search(c.pattern);
        EXPECT_EQ(found.names, c.names) << c.pattern;
        // ERROR_NO_MORE_FILES shows that the search started and ran to its end.
        EXPECT_EQ(found.error, static_cast<DWORD>(ERROR_NO_MORE_FILES)) << c.pattern;
    }
}

TEST_F(FindFileTest, TheRootHasNoDotEntriesAsADrivesRootHasNone) {
    // "C:\" stands for the Linux root, whose contents differ between machines, so single names are
    // counted instead of comparing the whole list.
    Names names = search("C:\\*").names;
    EXPECT_EQ(std::count(names.begin(), names.end(), "."), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), ".."), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "tmp"), 1);
    EXPECT_EQ(search("C:\\tmp").names, (Names{"tmp"})) << "a plain name finds itself";
}

TEST_F(FindFileTest, AMissingFolderAnEmptySearchAndTheEndFailApart) {
    fs::create_directory("Empty");
    dir.write("file", "x");
    struct Case {
        const char* pattern;
        DWORD error;
    };
    // A plain file used as a folder fails like a missing folder. "Empty\" names a folder that
    // exists but gives no name to look for, so it fails like a search without matches.
    const Case cases[] = {
        {"Missing\\*.lnk", ERROR_PATH_NOT_FOUND},
        {"file\\*.lnk", ERROR_PATH_NOT_FOUND},
        {"Empty\\*.lnk", ERROR_FILE_NOT_FOUND},
        {"Empty\\", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAA found{};
        SetLastError(0);
        EXPECT_EQ(FindFirstFileA(c.pattern, &found), INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(GetLastError(), c.error) << c.pattern;
    }

    // With exactly one match, the first call uses it up and the very next one must report the end.
    dir.write("Empty/one.lnk", "x");
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA("Empty\\*.lnk", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(find, &found));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_FALSE(FindNextFileA(find, &found)) << "the end stays the end";
    EXPECT_TRUE(FindClose(find));
    // The handle was closed just above, so a second close must fail with ERROR_INVALID_HANDLE, and
    // continuing the search with it must fail as well.
    EXPECT_FALSE(FindClose(find));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindNextFileA(find, &found));
}

TEST_F(FindFileTest, EachNameCarriesWhatGetFileAttributesExReports) {
    dir.write("old.lnk", "12345");
    // A write time set back makes the file read as created then, as a copy keeping its times.
    auto past = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time("old.lnk", past);
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA("*.lnk", &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The search can be closed before the comparisons because the result lies in the caller's own
    // struct.
    FindClose(find);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA("old.lnk", GetFileExInfoStandard, &data));
    EXPECT_EQ(found.dwFileAttributes, data.dwFileAttributes);
    EXPECT_EQ(found.nFileSizeLow, 5u);
    EXPECT_EQ(CompareFileTime(&found.ftCreationTime, &data.ftCreationTime), 0);
    EXPECT_EQ(CompareFileTime(&found.ftCreationTime, &found.ftLastWriteTime), 0);
    EXPECT_EQ(CompareFileTime(&found.ftLastWriteTime, &data.ftLastWriteTime), 0);
    // No short 8.3 name is offered, so the alternate name stays empty.
    EXPECT_STREQ(found.cAlternateFileName, "");
}

TEST(CompareFileTimeTest, OrdersByTheWholeSixtyFourBits) {
    struct Case {
        FILETIME a;
        FILETIME b;
        LONG result;
    };
    // Each FILETIME is written low half first. {0xFFFFFFFF, 1} is 0x1FFFFFFFF and {0, 2} is
    // 0x200000000, so the first is earlier despite its larger low half. The last row needs an
    // unsigned comparison: as a signed number, a high half of 0x80000000 would be negative and
    // sort first.
    const Case cases[] = {
        {{5, 1}, {5, 1}, 0},  {{0xFFFFFFFF, 1}, {0, 2}, -1},         {{0, 2}, {0xFFFFFFFF, 1}, 1},
        {{1, 0}, {2, 0}, -1}, {{0, 0x80000000}, {0, 0x7FFFFFFF}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareFileTime(&c.a, &c.b), c.result);
    }
}

TEST_F(FindFileTest, TheWindowsDirectoryLiesInTheUsersDataHome) {
    setenv("XDG_DATA_HOME", (dir.path() / "share").c_str(), 1);
    // The expected name is the Linux path with "C:" in front and its slashes turned round, so
    // /x/share becomes C:\x\share\vornbar\Windows.
    std::string expected = "C:" + (dir.path() / "share/vornbar/Windows").string();
    for (char& c : expected) {
        if (c == '/') c = '\\';
    }
    char buffer[MAX_PATH];
    UINT length = GetWindowsDirectoryA(buffer, MAX_PATH);
    // On success the length leaves out the terminating null. The failing call below counts it,
    // hence the + 1 there.
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(std::string(buffer), expected);

    char small[4] = "abc";
    EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), expected.size() + 1)
        << "a buffer too small gets the size needed";
    // The buffer that was too small keeps its old text, with no part of the path written into it.
    EXPECT_STREQ(small, "abc");

    // A relative data home is not resolved against the current folder but counts as none, so the
    // call returns 0 and sets the error.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    SetLastError(0);
    EXPECT_EQ(GetWindowsDirectoryA(buffer, MAX_PATH), 0u) << "no data home, no Windows directory";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace vorn::test
