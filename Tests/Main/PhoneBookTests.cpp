// PhoneList.cfg: byte for byte the file the text-mode original writes (every 0x0A of the layout
// stored as 0x0D 0x0A, in counts, lengths and texts alike; 0x1A only data), the empty book's four
// bytes; damaged and hostile files refused with their messages, keeping the entries before the
// damage; a save that fails or crashes leaving the last good file in place, and a backup that is
// never a damaged file in place of a good one; memory running out while the dialer is made.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AllocationFault.h"
#include "PhoneFixture.h"
#include "TmpFileFault.h"

namespace {

using vorn::datafile::FileString;
using vorn::datafile::PhoneBook;
using vorn::test::bookOf;
using vorn::test::Names;
using vorn::test::PhoneTest;
using Entries = std::vector<std::pair<std::string, std::string>>;

const std::string kEmptyBook(4, '\0');
const std::string kDataReadFailed = "Function fread() failed while reading VORNData.Cfg.";
const std::string kDataBadString = "VORNData.Cfg is improperly formatted.";

std::string phone(const std::string& message) {
    return message + " @ " + vorn::test::kPhoneSource;
}
std::string data(const std::string& message) {
    return message + " @ " + vorn::test::kDataSource;
}

TEST_F(PhoneTest, AnEmptyBookIsTheFourByteCountZero) {
    start(PhoneBook{});
    EXPECT_EQ(PHTool_Count(), 0u);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(PHTool_SaveBook(), 1);
    EXPECT_EQ(stored(), kEmptyBook);
    EXPECT_EQ(backup(), kEmptyBook);
}

TEST_F(PhoneTest, WithoutAFileTheBookIsEmptyAndTheFirstSaveWritesOne) {
    start(std::nullopt);
    EXPECT_EQ(errors(), (Names{phone("Failed to open PhoneList.Cfg.")}));
    EXPECT_EQ(PHTool_Count(), 0u);
    EXPECT_EQ(PHTool_SaveBook(), 1);
    EXPECT_EQ(stored(), kEmptyBook);
    EXPECT_FALSE(dir.exists("PhoneList.old")) << "there was nothing to keep";
}

TEST_F(PhoneTest, EntriesRoundTripByteForByteThroughTheTextModeTranslation) {
    const Entries entries = {
        {"Elizabeth", "0171 946 0958"},             // 9 characters: the length 0x0A
        {"Maximilian von Hohenstein", "+49 30 1"},  // 25 characters: the length 0x1A
        {"J\xFCrgen M\xFCller", "0049"},            // the ANSI code page's letters, as they are
        {"A\rB", "1"},                              // a carriage return on its own
        {"C\r\nD", "12\n34"},                       // line ends inside the texts
    };
    PhoneBook book;
    for (const auto& [name, number] : entries) book.entries.push_back({name, number});
    start(book);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(inMemory(), entries);
    std::string bytes = stored();
    EXPECT_EQ(bytes.substr(4, 5), std::string("\r\n\0\0\0", 5)) << "the first name's length";
    EXPECT_EQ(bytes.substr(9, 10), "Elizabeth" + std::string(1, '\0'));
    ASSERT_EQ(PHTool_SaveBook(), 1);
    EXPECT_EQ(stored(), bytes) << "written back as it was read";
    EXPECT_EQ(stored(), book.bytes());

    // Ten entries: the count itself is 0x0A.
    Entries ten;
    for (int i = 0; i < 10; ++i) {
        std::string name = "N";  // appended: GCC 12 at -O3 takes "N" + string for an overlap
        ten.emplace_back(name += std::to_string(i), std::to_string(i));
    }
    stopAndStart(bookOf(ten));
    EXPECT_EQ(stored().substr(0, 5), std::string("\r\n\0\0\0", 5));
    EXPECT_EQ(inMemory(), ten);
    ASSERT_EQ(PHTool_SaveBook(), 1);
    EXPECT_EQ(stored(), bookOf(ten).bytes());
}

struct HostileCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // writes PhoneList.cfg in the folder
    Names errors;
    Names loaded;
};

PhoneBook annThen(vorn::datafile::PhoneBookEntry second) {
    PhoneBook book = bookOf({{"Ann", "1"}});
    book.entries.push_back(std::move(second));
    return book;
}

void writeBook(const std::filesystem::path& folder, const PhoneBook& book) {
    book.write(folder / "PhoneList.cfg");
}

void writeRaw(const std::filesystem::path& folder, const std::string& bytes) {
    vorn::datafile::WriteBytes(folder / "PhoneList.cfg", bytes);
}

const Names kParseFailure = {data(kDataReadFailed), phone("Failed to parse PhoneList.Cfg.")};
const Names kBadString = {data(kDataBadString), phone("Failed to parse PhoneList.Cfg.")};

std::vector<HostileCase> hostileCases() {
    PhoneBook two = bookOf({{"Ann", "1"}, {"Bob", "2"}});
    size_t secondEntry = 4 + (4 + 4) + (4 + 2);  // count, "Ann", "1"
    PhoneBook hugeCount = bookOf({{"Ann", "1"}});
    hugeCount.count = 0xFFFFFFFFu;
    PhoneBook trailing = two;
    trailing.trailing = "junk after the last entry";
    return {
        {"Empty",
         [](auto f) { writeRaw(f, ""); },
         {phone("Function fread() failed while reading PhoneList.Cfg.")},
         {}},
        {"ShortCount",
         [](auto f) { writeRaw(f, "\x02"); },
         {phone("Function fread() failed while reading PhoneList.Cfg.")},
         {}},
        {"HugeCount", [=](auto f) { writeBook(f, hugeCount); }, kParseFailure, {"Ann"}},
        {"HugeLength",
         [](auto f) {
             writeBook(f, annThen({FileString::Raw("Bob", 0x7FFFFFFFu), "2"}));
         },
         kParseFailure,
         {"Ann"}},
        {"HugeNumberLength",
         [](auto f) {
             writeBook(f, annThen({"Bob", FileString::Raw("2", 0xFFFFFFF0u)}));
         },
         kParseFailure,
         {"Ann"}},
        {"CutInAName",
         [=](auto f) {
             PhoneBook cut = two;
             cut.cutAt = secondEntry + 5;
             writeBook(f, cut);
         },
         kParseFailure,
         {"Ann"}},
        {"CutInALength",
         [=](auto f) {
             PhoneBook cut = two;
             cut.cutAt = secondEntry + 2;
             writeBook(f, cut);
         },
         kParseFailure,
         {"Ann"}},
        {"CutBetweenNameAndNumber",
         [=](auto f) {
             PhoneBook cut = two;
             cut.cutAt = secondEntry + 4 + 4;
             writeBook(f, cut);
         },
         kParseFailure,
         {"Ann"}},
        {"ZeroLength",
         [](auto f) {
             writeBook(f, annThen({FileString::Raw("", 0), "2"}));
         },
         kBadString,
         {"Ann"}},
        {"NoFinalZero",
         [](auto f) {
             writeBook(f, annThen({"Bob", FileString::Raw("22", 2)}));
         },
         kBadString,
         {"Ann"}},
        {"BytesAfterTheLastEntry", [=](auto f) { writeBook(f, trailing); }, {}, {"Ann", "Bob"}},
        {"AFolder",
         [](auto f) { std::filesystem::create_directory(f / "PhoneList.cfg"); },
         {phone("Failed to open PhoneList.Cfg.")},
         {}},
        {"AFifo",  // would block an open for reading
         [](auto f) { mkfifo((f / "PhoneList.cfg").c_str(), 0600); },
         {phone("Failed to open PhoneList.Cfg.")},
         {}},
    };
}

class HostileBookTest : public PhoneTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileBookTest, IsRefusedWithItsMessagesKeepingTheEntriesBeforeTheDamage) {
    const HostileCase& c = GetParam();
    c.make(dir.path());
    start(std::nullopt);
    EXPECT_EQ(errors(), c.errors);
    Names loaded;
    for (const auto& [name, number] : inMemory()) loaded.push_back(name);
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(listed().size(), c.loaded.size());
}

INSTANTIATE_TEST_SUITE_P(Books, HostileBookTest, ::testing::ValuesIn(hostileCases()),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhoneTest, ADamagedBookIsRewrittenWithItsCompleteEntriesAndNeverPutsOutTheBackup) {
    PhoneBook damaged = bookOf({{"Ann", "1"}, {"Bob", "2"}});
    damaged.cutAt = damaged.bytes().size() - 1;
    const std::string good = bookOf({{"Ann", "1"}, {"Bob", "2"}, {"Cy", "3"}}).bytes();
    struct Case {
        const char* name;
        bool backupThere;
    };
    for (const Case& c : {Case{"AGoodBackupStays", true}, Case{"TheOnlyCopyIsKept", false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.path() / "PhoneList.old");
        if (c.backupThere) dir.write("PhoneList.old", good);
        stopAndStart(damaged);
        ASSERT_EQ(inMemory(), (Entries{{"Ann", "1"}}));
        ASSERT_EQ(PHTool_SaveBook(), 1);
        EXPECT_EQ(stored(), bookOf({{"Ann", "1"}}).bytes());
        EXPECT_EQ(backup(), c.backupThere ? good : damaged.bytes());
        // Once rewritten, the file is whole again and the next save backs it up.
        ASSERT_EQ(PHTool_SaveBook(), 1);
        EXPECT_EQ(backup(), bookOf({{"Ann", "1"}}).bytes());
    }
}

// Lowers the size a file of this process may grow to, for the scope: a write beyond it fails as
// on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

TEST_F(PhoneTest, AFailedSaveLeavesTheLastGoodBookInPlace) {
    const PhoneBook book = bookOf({{"Ann", "1"}, {"Bob", "2"}});
    struct Case {
        const char* name;
        std::function<void()> fail;  // sets the fault up, for the scope of the save
        std::string message;
    };
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        {"NoNewFile",
         [&] {
             // A folder with something in it cannot be removed to make room.
             std::filesystem::create_directories(dir.path() / "PhoneList.new/kept");
         },
         phone("Failed to open PhoneList.Cfg.")},
        {"DiskFull", [&] { limit = std::make_unique<FileSizeLimit>(8); },
         phone("Function fwrite() failed while writing to PhoneList.Cfg.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.path() / "PhoneList.old");
        stopAndStart(book);
        pick(0);
        c.fail();
        SendMessageA(PHTool_ListBox(), WM_KEYDOWN, VK_DELETE, 0);
        limit.reset();
        std::filesystem::remove_all(dir.path() / "PhoneList.new");
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().back(), c.message);
        EXPECT_EQ(inMemory(), (Entries{{"Bob", "2"}})) << "the change stays in memory";
        EXPECT_EQ(stored(), book.bytes()) << "the last good file as it was";
        EXPECT_FALSE(dir.exists("PhoneList.old")) << "no backup of a save that never happened";
        // The dialer made again finds the last good book.
        ASSERT_EQ(Main_Reload(0), 1);
        EXPECT_EQ(inMemory(), (Entries{{"Ann", "1"}, {"Bob", "2"}}));
    }
}

TEST_F(PhoneTest, ACrashWhileSavingLeavesTheLastGoodBook) {
    // Names and numbers of nine characters: the stored file is larger than its layout by two
    // bytes an entry, so that a limit between the two lets the layout through and stops the
    // file being written.
    Entries entries;
    for (int i = 0; i < 100; ++i) {
        std::string n = std::to_string(100 + i);
        entries.emplace_back("Person" + n, "555-0" + n.substr(0, 3) + "9");
    }
    const PhoneBook book = bookOf(entries);
    start(book);
    size_t layout = bookOf(Entries(entries.begin() + 1, entries.end())).layout().size();
    size_t whole = bookOf(Entries(entries.begin() + 1, entries.end())).bytes().size();
    ASSERT_LT(layout + 100, whole);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The limit kills the process at the write that crosses it, as a crash would.
        rlimit lowered{static_cast<rlim_t>(layout + 50), static_cast<rlim_t>(layout + 50)};
        setrlimit(RLIMIT_FSIZE, &lowered);
        signal(SIGXFSZ, SIG_DFL);
        pick(0);
        SendMessageA(PHTool_ListBox(), WM_KEYDOWN, VK_DELETE, 0);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save got through: " << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(stored(), book.bytes()) << "PhoneList.cfg is the last good file";
    EXPECT_TRUE(dir.exists("PhoneList.new")) << "the crash hit the new file";
    ASSERT_EQ(Main_Reload(0), 1);
    EXPECT_EQ(PHTool_Count(), 100u);
    EXPECT_TRUE(errors().empty());
    // The next save goes through over the remains.
    ASSERT_EQ(PHTool_SaveBook(), 1);
    EXPECT_EQ(stored(), book.bytes());
    EXPECT_FALSE(dir.exists("PhoneList.new"));
}

TEST_F(PhoneTest, WithoutTemporaryFilesTheBookUsesAScratchFileBesideItself) {
    const PhoneBook book = bookOf({{"Ann", "1"}, {"Bob", "2"}});
    vorn::test::FailTmpFile(true);
    start(book);
    EXPECT_EQ(inMemory(), (Entries{{"Ann", "1"}, {"Bob", "2"}}));
    pick(0);
    SendMessageA(PHTool_ListBox(), WM_KEYDOWN, VK_DELETE, 0);
    vorn::test::FailTmpFile(false);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(stored(), bookOf({{"Bob", "2"}}).bytes());
    EXPECT_FALSE(dir.exists("PhoneList.tmp")) << "the scratch file goes when done";
}

TEST_F(PhoneTest, MemoryRunningOutAtEachAllocationInTurnIsReportedOrSurvived) {
    const PhoneBook book = bookOf({{"Ann", "1"}, {"Bob", "2"}, {"Cy", "3"}});
    start(book);
    bool reported = false;
    for (int skip = 0; skip < 200; ++skip) {
        PHTool_Destroy();
        vorn::test::ArmAllocationFault(skip);
        int created = PHTool_Create(ToolBox_Window(), g_hInst, ToolBox_ContentBox());
        bool failed = vorn::test::DisarmAllocationFault();
        if (!failed) {
            ASSERT_EQ(created, 1) << skip;
            EXPECT_EQ(PHTool_Count(), 3u);
            break;
        }
        // Made with fewer entries, or not at all; never a half-made dialer.
        if (created) {
            EXPECT_EQ(PHTool_ListBox() != nullptr && PHTool_DialBox() != nullptr, true) << skip;
        } else {
            EXPECT_EQ(PHTool_ListBox(), nullptr) << skip;
            EXPECT_EQ(PHTool_Count(), 0u) << skip;
        }
        for (const std::string& shown : errors()) {
            reported |= shown == phone("Unable to allocate memory.");
        }
    }
    EXPECT_TRUE(reported) << "some allocation was the dialer's own";
    EXPECT_EQ(stored(), book.bytes()) << "running out of memory wrote nothing";
}

}  // namespace
