// The Recent folder of the Windows directory as a view of the desktop's recently-used.xbel:
// one shortcut per recorded local document that exists, dated when it was last used; documents
// that the shell opens go into that record as a GTK program puts them there; a shortcut opens
// its target and shows its target's icon.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Bookmarks.h"
#include "Platform/Gdi/IconTable.h"
#include "Platform/Shell/LinkTarget.h"
#include "Platform/Shell/ShellLinkFile.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

namespace fs = std::filesystem;
using vorn::test::Bookmark;
using vorn::test::fileUri;

// Puts "C:" in front and turns each slash into a backslash, so /tmp/docs/a.txt becomes
// C:\tmp\docs\a.txt. The path has to be absolute: a relative one would come out as C:docs\a.txt,
// which depends on a drive's current directory.
std::string dosPathOf(const fs::path& path) {
    std::string dos = "C:" + path.string();
    for (char& c : dos) {
        if (c == '/') c = '\\';
    }
    return dos;
}

// A FILETIME counts steps of 100 nanoseconds from the start of 1601, so Unix seconds are
// multiplied by 10,000,000 and moved by the distance between the two epochs: 1000000000 gives
// 126444736000000000. That needs 64 bits, which are split only at the end.
FILETIME fileTimeOfUnix(std::int64_t seconds) {
    std::uint64_t ticks = 116444736000000000ULL + static_cast<std::uint64_t>(seconds) * 10000000ULL;
    // The low half is the first member of the structure; the cast to DWORD cuts the upper 32 bits
    // off it.
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// The match is exact to the tick, so a shortcut dated even a fraction of a second off fails.
bool sameTime(const FILETIME& time, std::int64_t unixSeconds) {
    FILETIME expected = fileTimeOfUnix(unixSeconds);
    return CompareFileTime(&time, &expected) == 0;
}

struct Found {
    std::string name;
    FILETIME created;
};

// Ties the record to the folder made from it: a test writes bookmarks at xbel(), asks search()
// what the folder shows, and follows single links with targetOf(). Both places lie under a data
// home inside the test's own directory.
class RecentFolderTest : public vorn::test::ShellTest {
protected:
    fs::path dataHome() const { return dir.path() / "home/.local/share"; }
    std::string xbel() const { return (dataHome() / "recently-used.xbel").string(); }
    fs::path recent() const { return dataHome() / "vornbar/Windows/Recent"; }

    std::string document(const std::string& name) const {
        return desktop.write(dir.path() / "docs" / name, "text\n");
    }

    // The shortcuts of the Recent folder, searched as a module searches it.
    std::vector<Found> search() const {
        char windows[MAX_PATH];
        EXPECT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
        // The folder is reached through the Windows directory that the platform reports, while
        // recent() gives its place on disk. The tests rely on both meaning the same folder.
        std::string pattern = std::string(windows) + "\\Recent\\*.lnk";
        std::vector<Found> found;
        WIN32_FIND_DATAA data{};
        HANDLE find = FindFirstFileA(pattern.c_str(), &data);
        // Without a match there is no handle to close, and the caller gets an empty list.
        if (find == INVALID_HANDLE_VALUE) return found;
        // FindFirstFileA has already filled data with the first match, so that one is stored
        // before the next is asked for.
        do {
            found.push_back({data.cFileName, data.ftCreationTime});
        } while (FindNextFileA(find, &data));
        FindClose(find);
        return found;
    }

    // When no target can be read the result is an empty string, so a comparison with a real path
    // fails as an ordinary expectation.
    std::string targetOf(const std::string& link) const {
        auto target = vorn::shell::readLinkTarget(dosPathOf(recent() / link));
        return target ? target->path : "";
    }
};

TEST_F(RecentFolderTest, ShowsTheRecordedLocalDocumentsThatExistDatedByTheirLastUse) {
    std::string notes = document("notes.vnote");
    std::string report = document("Report.doc");
    fs::create_directories(dir.path() / "docs/Folder");
    // Only the first two entries may show. The others name a missing file, a folder, a file on
    // another host and a web page, and each breaks just one condition.
    ASSERT_TRUE(vorn::test::writeBookmarks(
        xbel(), {{.uri = fileUri(notes), .mimeType = "text/x-vornnote", .visited = 1100000000},
                 {.uri = fileUri(report), .visited = 1000000000, .modified = 1200000000},
                 {.uri = fileUri((dir.path() / "docs/gone.txt").string()), .visited = 1300000000},
                 {.uri = fileUri((dir.path() / "docs/Folder").string()), .visited = 1300000000},
                 {.uri = "file://elsewhere" + notes, .visited = 1300000000},
                 {.uri = "https://example.org/page.html", .visited = 1300000000}}));

    std::vector<Found> found = search();
    ASSERT_EQ(found.size(), 2u);
    // The order matters here: notes comes before Report, although a plain byte comparison would
    // put the capital R first.
    EXPECT_EQ(found[0].name, "notes.vnote.lnk");
    EXPECT_TRUE(sameTime(found[0].created, 1100000000));
    EXPECT_EQ(found[1].name, "Report.doc.lnk");
    EXPECT_TRUE(sameTime(found[1].created, 1200000000)) << "the later of visit and change";
    EXPECT_EQ(targetOf("notes.vnote.lnk"), dosPathOf(notes));
    EXPECT_EQ(targetOf("Report.doc.lnk"), dosPathOf(report));
}

TEST_F(RecentFolderTest, FollowsTheRecordOneLinkPerNameAndLeavesOtherFilesAlone) {
    std::string older = desktop.write(dir.path() / "a/notes.txt", "a\n");
    std::string newer = desktop.write(dir.path() / "b/notes.txt", "b\n");
    std::string plan = document("plan.txt");
    // Both notes.txt files would need the link notes.txt.lnk, so three recorded documents give two
    // links.
    ASSERT_TRUE(
        vorn::test::writeBookmarks(xbel(), {{.uri = fileUri(newer), .visited = 1200000000},
                                            {.uri = fileUri(older), .visited = 1100000000},
                                            {.uri = fileUri(plan), .visited = 1000000000}}));
    ASSERT_EQ(search().size(), 2u);
    EXPECT_EQ(targetOf("notes.txt.lnk"), dosPathOf(newer)) << "of one name, the later used";

    // Neither file matches *.lnk, so the search below cannot count them; they are looked for on
    // disk instead. The foreign text file has to survive, the half-written link has to go.
    desktop.write(recent() / "keep.txt", "mine\n");
    desktop.write(recent() / "plan.txt.lnk.part", "half\n");
    // The new record drops both notes.txt files and moves plan.txt from 1000000000 to 1300000000,
    // so one search has to show a removal and a renewal together.
    ASSERT_TRUE(
        vorn::test::writeBookmarks(xbel(), {{.uri = fileUri(plan), .visited = 1300000000}}));
    std::vector<Found> found = search();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "plan.txt.lnk");
    EXPECT_TRUE(sameTime(found[0].created, 1300000000))
        << "a link whose time changed is made again";
    EXPECT_TRUE(fs::exists(recent() / "keep.txt"));
    EXPECT_FALSE(fs::exists(recent() / "plan.txt.lnk.part"));

    fs::remove(xbel());
    EXPECT_TRUE(search().empty()) << "no record, no recent documents";
}

TEST_F(RecentFolderTest, AShortcutOpensItsTargetAndShowsItsIcon) {
    desktop.theme("Mine", {16});
    desktop.chooseTheme("Mine");
    // The green picture belongs to the document type alone, so it can only be reached from the
    // shortcut through its target: notes.vnote.lnk, notes.vnote, text/x-vornnote, icon.
    desktop.themeIcon("Mine", 16, "text-x-vornnote", 0x00FF00);
    desktop.globs("50:text/x-vornnote:*.vnote\n");
    std::string viewer = desktop.program(dir.path() / "bin/viewer");
    desktop.write(desktop.share() / "applications/viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer +
                      " %f\nMimeType=text/x-vornnote;\n");
    std::string notes = document("notes.vnote");
    vorn::shell::ShellLinkRecipe recipe;
    recipe.target = dosPathOf(notes);
    std::vector<std::uint8_t> bytes = vorn::shell::writeShellLink(recipe);
    dir.write("notes.vnote.lnk", std::string(bytes.begin(), bytes.end()));

    SHFILEINFOA info{};
    ASSERT_NE(
        SHGetFileInfoA("notes.vnote.lnk", 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON), 0u);
    const vorn::gdi::Icon* icon = vorn::gdi::findIcon(info.hIcon);
    ASSERT_NE(icon, nullptr);
    // Row 8, column 8 of a 16-pixel-wide image, index 136, lies in the middle of the picture. The
    // mask leaves the alpha byte out of the comparison.
    EXPECT_EQ(icon->images.front().argb[8 * 16 + 8] & 0xFFFFFF, 0x00FF00u) << "the target's icon";
    DestroyIcon(info.hIcon);

    // ShellExecuteA reports success by a value above 32; smaller ones are error codes.
    EXPECT_GT(reinterpret_cast<INT_PTR>(
                  ShellExecuteA(nullptr, nullptr, "notes.vnote.lnk", nullptr, nullptr, SW_SHOW)),
              32);
    auto launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].str("file"), "notes.vnote.lnk");
    // The event keeps the name as it was passed, but %f in the Exec line has become the path of
    // the target, so the viewer never sees the shortcut.
    EXPECT_EQ(launches[0].texts("argv"), (std::vector<std::string>{viewer, notes}));
}

TEST_F(RecentFolderTest, DocumentsTheShellOpensAreRecordedAsAGtkProgramRecordsThem) {
    desktop.globs("50:text/x-vornnote:*.vnote\n");
    std::string viewer = desktop.program(dir.path() / "bin/viewer");
    desktop.write(desktop.share() / "applications/viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer +
                      " %f\nMimeType=text/x-vornnote;\n");
    std::string notes = document("notes.vnote");
    std::string other = document("other.vnote");
    // The record already holds another document, which shows whether opening notes adds to the
    // file or replaces it.
    ASSERT_TRUE(
        vorn::test::writeBookmarks(xbel(), {{.uri = fileUri(other), .visited = 1000000000}}));

    ASSERT_GT(reinterpret_cast<INT_PTR>(
                  ShellExecuteA(nullptr, nullptr, notes.c_str(), nullptr, nullptr, SW_SHOW)),
              32);
    auto record = vorn::test::readBookmark(xbel(), fileUri(notes));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->mimeType, "text/x-vornnote");
    EXPECT_EQ(record->applications, (std::vector<std::string>{"Vornbar"}));
    EXPECT_TRUE(vorn::test::readBookmark(xbel(), fileUri(other)).has_value()) << "others stay";
    std::vector<Found> found = search();
    ASSERT_EQ(found.size(), 2u);

    // A program is not a document; a record that cannot be read is nobody's to rewrite.
    ASSERT_GT(reinterpret_cast<INT_PTR>(
                  ShellExecuteA(nullptr, nullptr, viewer.c_str(), nullptr, nullptr, SW_SHOW)),
              32);
    EXPECT_FALSE(vorn::test::readBookmark(xbel(), fileUri(viewer)).has_value());
    // The xbel element is never closed, so this is not well-formed XML. Opening a document
    // afterwards must leave the text byte for byte as it is, which the comparison at the end
    // checks.
    desktop.write(xbel(), "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n");
    ShellExecuteA(nullptr, nullptr, notes.c_str(), nullptr, nullptr, SW_SHOW);
    std::ifstream in(xbel());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n");
}

}  // namespace
