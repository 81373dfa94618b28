// The document history: the seven most recently used documents of the desktop's record, newest
// first and ties in the order the folder search gives them, each under its own name with its
// type's icon, opened through its shortcut with both sounds; nothing and no message when there
// is nothing to list; a shortcut whose path would not fit in MAX_PATH left out.
#include <string>
#include <vector>

#include "AllocationFault.h"
#include "Platform/Gdi/IconTable.h"
#include "ToolFixture.h"
#include "VORN_DHTool.h"

namespace {

using Names = std::vector<std::string>;
using vorn::test::ToolTest;

// The history is the only tool, so that it is current from the start.
const std::vector<std::uint32_t> kHistoryOnly = {0, 1, 0};

std::string recentFolder() {
    char windows[MAX_PATH];
    EXPECT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    return std::string(windows) + "\\Recent\\";
}

// The shortcut names in the order the folder search gives them.
Names searchOrder() {
    Names names;
    WIN32_FIND_DATAA found{};
    HANDLE find = FindFirstFileA((recentFolder() + "*.lnk").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        names.push_back(name.substr(0, name.size() - 4));
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

std::uint32_t centreColour(HIMAGELIST list, int index) {
    HICON icon = ImageList_GetIcon(list, index, ILD_NORMAL);
    const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
    std::uint32_t colour = 0;
    if (found != nullptr) {
        const vorn::gdi::IconImage& image = found->images.front();
        colour = image.argb[static_cast<size_t>(image.height / 2 * image.width + image.width / 2)] &
                 0xFFFFFF;
    }
    DestroyIcon(icon);
    return colour;
}

class HistoryTest : public ToolTest {
protected:
    Names listed() const { return captions(ToolBox_ContentBox()); }
};

TEST_F(HistoryTest, TheSevenNewestNewestFirst) {
    const int order[] = {3, 9, 1, 7, 5, 2, 8, 4, 6};  // written out of order on purpose
    for (int n : order) {
        document("doc" + std::to_string(n) + ".vnote", 1000000000 + n * 60);
    }
    start(kHistoryOnly);
    EXPECT_EQ(listed(), (Names{"doc9.vnote", "doc8.vnote", "doc7.vnote", "doc6.vnote", "doc5.vnote",
                               "doc4.vnote", "doc3.vnote"}));
    const ButtonBox* box = Button_GetBox(ToolBox_ContentBox());
    EXPECT_EQ(box->desc->rows, 7u) << "one row per document";
    EXPECT_EQ(box->desc->columns, 1u);
}

TEST_F(HistoryTest, EqualTimesKeepTheOrderOfTheSearch) {
    document("newest.vnote", 1200000000);
    for (const char* name : {"m.vnote", "b.vnote", "x.vnote", "a.vnote"}) {
        document(name, 1100000000);
    }
    document("oldest.vnote", 1000000000);
    start(kHistoryOnly);
    Names tied;
    for (const std::string& name : searchOrder()) {
        if (name != "newest.vnote" && name != "oldest.vnote") tied.push_back(name);
    }
    ASSERT_EQ(tied.size(), 4u);
    Names expected{"newest.vnote"};
    expected.insert(expected.end(), tied.begin(), tied.end());
    expected.push_back("oldest.vnote");
    EXPECT_EQ(listed(), expected);
}

TEST_F(HistoryTest, ADocumentIsListedByItsNameWithItsIconAndOpenedThroughItsShortcut) {
    std::string report = document("Report.doc", 1000000000);
    start(kHistoryOnly);
    ASSERT_EQ(listed(), (Names{"Report.doc"}));
    const ButtonBoxDesc* desc = Button_GetBox(ToolBox_ContentBox())->desc;
    ASSERT_GE(desc->imageIndices[0], 0);
    EXPECT_EQ(centreColour(desc->imageList, desc->imageIndices[0]), vorn::test::kNoteColour)
        << "the icon of the document's type, not of a shortcut";
    letTimePass();

    size_t before = session.events().size();
    Button_Select(ToolBox_ContentBox(), 0);
    // The launch sound is asked for while the history's own still plays, so it is not heard.
    EXPECT_EQ(soundsSince(before), (Names{"Media/Sounds/DocHist.wav"}));
    auto launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].str("file"), recentFolder() + "Report.doc.lnk");
    EXPECT_EQ(launches[0].texts("argv"), (Names{viewer, report})) << "the default application";
    EXPECT_TRUE(session.messageBoxes().empty());
    auto record = vorn::test::readBookmark(xbel(), vorn::test::fileUri(report));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->applications, (Names{"TestEditor", "Vornbar"})) << "the opening recorded";
}

TEST_F(HistoryTest, NothingToListGivesAnEmptyAreaWithoutAMessage) {
    start(kHistoryOnly);
    enum class Home { NoRecord, OnlyGoneDocuments, NoRecentFolder };
    // Each case in a data home of its own.
    for (Home home : {Home::NoRecord, Home::OnlyGoneDocuments, Home::NoRecentFolder}) {
        SCOPED_TRACE(static_cast<int>(home));
        std::filesystem::path data = dir.path() / "homes" / std::to_string(static_cast<int>(home));
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        bookmarks.clear();
        if (home == Home::OnlyGoneDocuments) {
            std::filesystem::remove(document("gone.vnote", 1000000000));
        } else if (home == Home::NoRecentFolder) {
            document("notes.vnote", 1000000000);
            desktop.write(data / "vornbar", "a file where the Windows directory would be\n");
        }
        ASSERT_EQ(ToolBox_Rebuild(), 1);
        EXPECT_EQ(ToolBox_Current(), 0);
        EXPECT_EQ(Button_GetBox(ToolBox_ContentBox())->count, 0u);
        EXPECT_TRUE(session.messageBoxes().empty());
    }
}

TEST_F(HistoryTest, AShortcutWhosePathWouldNotFitIsLeftOutForTheNextNewest) {
    // The Recent folder's path and the name together one byte over what MAX_PATH holds.
    size_t room = MAX_PATH - recentFolder().size() - 1;
    std::string longName = std::string(room - std::string(".vnote.lnk").size() + 1, 'n') + ".vnote";
    document(longName, 1300000000);
    std::string fits = std::string(room - std::string(".vnote.lnk").size(), 'f') + ".vnote";
    document(fits, 1200000000);
    for (int n = 1; n <= 7; ++n) {
        document("doc" + std::to_string(n) + ".vnote", 1000000000 + n);
    }
    start(kHistoryOnly);
    EXPECT_EQ(listed(), (Names{fits, "doc7.vnote", "doc6.vnote", "doc5.vnote", "doc4.vnote",
                               "doc3.vnote", "doc2.vnote"}));
    EXPECT_TRUE(session.messageBoxes().empty());
    letTimePass();
    Button_Select(ToolBox_ContentBox(), 0);
    auto launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].str("file"), recentFolder() + fits + ".lnk");
    EXPECT_EQ(launches[0].str("file").size(), MAX_PATH - 1u) << "the longest path that fits";
}

TEST_F(HistoryTest, WithoutAWindowsDirectoryTheToolFailsWithTheSystemsText) {
    document("notes.vnote", 1000000000);
    start(kHistoryOnly);
    setenv("XDG_DATA_HOME", "relative/share", 1);  // ignored, as the base directory rules ask
    ASSERT_EQ(ToolBox_Rebuild(), 1) << "the strip itself is rebuilt";
    EXPECT_EQ(ToolBox_Current(), -1) << "no tool is current";
    EXPECT_EQ(Button_GetBox(ToolBox_ContentBox())->count, 0u);
    auto boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].str("title"), "Vornbar Error");
    EXPECT_EQ(boxes[0].str("text").rfind("Function GetWindowsDirectory() failed.\n"
                                         "The system cannot find the path specified.",
                                         0),
              0u)
        << boxes[0].str("text");
    EXPECT_TRUE(boxes[0].str("text").ends_with("File=Src\\Main\\VORN_DHTool"));
}

// Every allocation of a creation of the tool failing in turn: the list keeps what it has, at
// most seven, and whatever is said is said in the launcher's own box.
TEST_F(HistoryTest, MemoryRunningOutKeepsWhatTheListHas) {
    for (int n = 1; n <= 9; ++n) {
        document("doc" + std::to_string(n) + ".vnote", 1000000000 + n);
    }
    start(std::vector<std::uint32_t>{0, 1, 1});  // the phone to switch away to
    bool reported = false;
    for (int skip = 0; skip < 80; ++skip) {
        Button_Select(ToolBox_SelectorBox(), 1);
        vorn::test::ArmAllocationFault(skip);
        Button_Select(ToolBox_SelectorBox(), 0);
        bool failed = vorn::test::DisarmAllocationFault();
        const ButtonBox* box = Button_GetBox(ToolBox_ContentBox());
        EXPECT_LE(box->count, 7u) << skip;
        if (!failed) {
            EXPECT_EQ(box->count, 7u) << skip;
            break;
        }
        for (const auto& message : session.messageBoxes()) {
            EXPECT_EQ(message.str("title"), "Vornbar Error");
            reported |= message.str("text").rfind("Unable to allocate memory.", 0) == 0 &&
                        message.str("text").ends_with("File=Src\\Main\\VORN_DHTool");
        }
    }
    EXPECT_TRUE(reported) << "some allocation was the history's own";
}

}  // namespace
