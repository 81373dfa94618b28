// Names crossing between the program's code page and the file system's UTF-8: the A file calls
// find and make the files whose names the Linux world spells in UTF-8, and the names they give
// back are in the code page, under Windows-1252 and under UTF-8 alike.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Kernel/CodePage.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// One code page with the byte strings the A calls should take and give under it. The files on disk
// are the same for each case.
struct CodePageCase {
    const char* name;
    UINT codePage;
    std::string cafe;     // "Café" in the code page
    std::string picture;  // "图形.txt" as FindFirstFileA gives it
};

// Windows-1252 has é as the single byte E9 but has neither Chinese character, so each becomes one
// question mark, whatever its three UTF-8 bytes. UTF-8 passes both names through unchanged.
const CodePageCase kCodePages[] = {
    {"Windows1252", 1252, "Caf\xE9", "??.txt"},
    {"Utf8", 65001, "Caf\xC3\xA9", "\xE5\x9B\xBE\xE5\xBD\xA2.txt"},
};

class FileNameCodePageTest : public vorn::test::ShellTest,
                             public ::testing::WithParamInterface<CodePageCase> {
protected:
    void SetUp() override {
        // Set before a test makes any A call, since the names it passes are already in this code
        // page.
        vorn::kernel::setActiveCodePage(GetParam().codePage);
        fs::create_directories(dir.path() / "Caf\xC3\xA9");
        dir.write("Caf\xC3\xA9/plain.txt", "plain");
        dir.write("Caf\xC3\xA9/\xE5\x9B\xBE\xE5\xBD\xA2.txt", "picture");
    }

    // Gathers the names in the order the search gives them, and an empty list when nothing
    // matches. FindClose is reached only with a valid search handle.
    std::vector<std::string> found(const std::string& pattern) const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data{};
        HANDLE search = FindFirstFileA(pattern.c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            names.push_back(data.cFileName);
        } while (FindNextFileA(search, &data));
        FindClose(search);
        return names;
    }
};

TEST_P(FileNameCodePageTest, TheFileCallsFindTheUtf8NamesOnDisk) {
    const std::string cafe = GetParam().cafe;
    EXPECT_EQ(GetFileAttributesA(cafe.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // The letter ö is two bytes in UTF-8 and the single byte F6 in Windows-1252. Either spelling
    // must end up as the same name on disk.
    std::string copy = cafe + "\\K\xC3\xB6pie.txt";
    if (GetParam().codePage == 1252) copy = cafe + "\\K\xF6pie.txt";
    ASSERT_TRUE(CopyFileA((cafe + "\\plain.txt").c_str(), copy.c_str(), TRUE));
    EXPECT_EQ(dir.read("Caf\xC3\xA9/K\xC3\xB6pie.txt"), "plain") << "Köpie in UTF-8 on disk";
    std::string moved = cafe + "\\moved.txt";
    ASSERT_TRUE(MoveFileExA(copy.c_str(), moved.c_str(), 0));
    EXPECT_TRUE(DeleteFileA(moved.c_str()));
    EXPECT_FALSE(dir.exists("Caf\xC3\xA9/moved.txt"));
}

TEST_P(FileNameCodePageTest, ASearchGivesTheNamesInTheCodePage) {
    const CodePageCase& c = GetParam();
    EXPECT_EQ(found("C*"), (std::vector<std::string>{c.cafe}));
    std::vector<std::string> texts = found(c.cafe + "\\*.txt");
    std::vector<std::string> expected{c.picture, "plain.txt"};
    std::sort(texts.begin(), texts.end());
    // The expected names need sorting as well: a question mark comes before the p of "plain.txt",
    // while the byte E5 comes after it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    // ? stands for one character, whatever bytes it takes.
    EXPECT_EQ(found("Caf?"), (std::vector<std::string>{c.cafe}));
    // Two characters are wanted before the dot, so "plain.txt" with its five stays out. Under
    // UTF-8 the two wildcards cover six bytes.
    EXPECT_EQ(found(c.cafe + "\\??.txt"), (std::vector<std::string>{c.picture}));
}

TEST_P(FileNameCodePageTest, TheShellGivesNamesAndArgumentsAcrossTheBoundary) {
    const CodePageCase& c = GetParam();
    SHFILEINFOA info{};
    ASSERT_NE(SHGetFileInfoA(c.cafe.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME), 0u);
    EXPECT_STREQ(info.szDisplayName, c.cafe.c_str());

    // The program gets its arguments in UTF-8, as every Linux program reads them.
    std::string tool = desktop.program(dir.path() / "Caf\xC3\xA9" / "tool");
    // The quotes keep the spaces inside one argument, so argv holds two entries, the tool and
    // "Café au lait", and not four.
    std::string params = "\"" + c.cafe + " au lait\"";
    HINSTANCE started = ShellExecuteA(nullptr, nullptr, (c.cafe + "\\tool").c_str(), params.c_str(),
                                      nullptr, SW_SHOW);
    // ShellExecuteA reports success by a value above 32; smaller ones are error codes.
    EXPECT_GT(reinterpret_cast<INT_PTR>(started), 32);
    std::vector<vorn::host::Event> launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].texts("argv"), (Argv{tool, "Caf\xC3\xA9 au lait"}));
    EXPECT_EQ(launches[0].str("file"), "Caf\xC3\xA9\\tool") << "the record is UTF-8";
}

TEST_P(FileNameCodePageTest, TheWindowsDirectoryIsNamedInTheCodePage) {
    vorn::test::ScopedEnvironment home(
        {{"XDG_DATA_HOME", (dir.path() / "M\xC3\xBCller").string()}});
    char buffer[MAX_PATH];
    UINT length = GetWindowsDirectoryA(buffer, sizeof buffer);
    ASSERT_GT(length, 0u);
    std::string muller = GetParam().codePage == 1252 ? "M\xFCller" : "M\xC3\xBCller";
    // Only the tail is looked for, because the folder in front differs from run to run. The
    // leading backslash makes sure the name is a whole path component.
    EXPECT_NE(std::string(buffer).find("\\" + muller + "\\vornbar\\Windows"), std::string::npos)
        << buffer;
    EXPECT_EQ(GetFileAttributesA(buffer), INVALID_FILE_ATTRIBUTES) << "not made yet";
    fs::create_directories(dir.path() / "M\xC3\xBCller/vornbar/Windows");
    // The buffer is used again as it was returned, which shows that the name given in the code
    // page leads back to the UTF-8 folder.
    EXPECT_EQ(GetFileAttributesA(buffer), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores, hence "Utf8" without a hyphen.
INSTANTIATE_TEST_SUITE_P(CodePages, FileNameCodePageTest, ::testing::ValuesIn(kCodePages),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
