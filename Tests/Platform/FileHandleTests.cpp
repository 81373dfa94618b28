// Files by handle: what CreateFileA does with each disposition and what it says when it cannot,
// reading and writing from the position or from an offset, and handles that are closed, of
// another kind or opened for something else.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "Harness.h"
#include "Platform/Win32.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

using FileHandleTest = HeadlessTest;

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

// Names are relative, so the tests count on the current directory being the fixture's dir, where
// dir.write puts the files.
HANDLE open(const char* name, DWORD access, DWORD disposition) {
    return CreateFileA(name, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Asks for count bytes from the current position and returns as many as came. The count starts as
// 0xDEAD, so a ReadFile that leaves it unset yields 57005 bytes and fails the comparison.
std::string readAll(HANDLE file, DWORD count) {
    std::string bytes(count, '\0');
    DWORD read = 0xDEAD;
    EXPECT_TRUE(ReadFile(file, bytes.data(), count, &read, nullptr));
    bytes.resize(read);
    return bytes;
}

// Each row is one open. The handle, the last error and then the file on disk are checked, so a
// refused open is also shown to have neither made nor emptied anything where the row names a file.
TEST_F(FileHandleTest, OpeningFollowsTheDispositionAndSaysWhatItFound) {
    struct Case {
        const char* what;
        const char* name;
        DWORD access;
        DWORD disposition;
        DWORD error;          // the last error, also after a success
        const char* file;     // the file to look at afterwards, if any
        const char* content;  // its bytes; nullptr: it is not there
    };
    const char* kOld = "old.txt";
    const char* kNew = "new.txt";
    const Case cases[] = {
        {"an existing file", kOld, GENERIC_READ, OPEN_EXISTING, NO_ERROR, kOld, "old"},
        {"a DOS name", ".\\old.txt", GENERIC_READ, OPEN_EXISTING, NO_ERROR, kOld, "old"},
        {"a missing file", kNew, GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND, kNew, nullptr},
        {"in a missing folder", "gone\\new.txt", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND,
         nullptr, nullptr},
        {"a network name", "\\\\server\\share\\old.txt", GENERIC_READ, OPEN_EXISTING,
         ERROR_PATH_NOT_FOUND, nullptr, nullptr},
        {"a new file made", kNew, kReadWrite, CREATE_NEW, NO_ERROR, kNew, ""},
        {"no new file over an old one", kOld, kReadWrite, CREATE_NEW, ERROR_FILE_EXISTS, kOld,
         "old"},
        {"always made: emptied", kOld, kReadWrite, CREATE_ALWAYS, ERROR_ALREADY_EXISTS, kOld, ""},
        {"always made: new", kNew, GENERIC_WRITE, CREATE_ALWAYS, NO_ERROR, kNew, ""},
        {"always opened: kept", kOld, kReadWrite, OPEN_ALWAYS, ERROR_ALREADY_EXISTS, kOld, "old"},
        {"always opened: made", kNew, GENERIC_READ, OPEN_ALWAYS, NO_ERROR, kNew, ""},
        {"truncated", kOld, GENERIC_WRITE, TRUNCATE_EXISTING, NO_ERROR, kOld, ""},
        {"truncated without writing", kOld, GENERIC_READ, TRUNCATE_EXISTING,
         ERROR_INVALID_PARAMETER, kOld, "old"},
        {"a missing file to truncate", kNew, GENERIC_WRITE, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND,
         kNew, nullptr},
        {"no such disposition", kOld, GENERIC_READ, 0, ERROR_INVALID_PARAMETER, kOld, "old"},
        {"a folder", "folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED, nullptr, nullptr},
        {"a FIFO, without waiting for a writer", "fifo", GENERIC_READ, OPEN_EXISTING,
         ERROR_ACCESS_DENIED, nullptr, nullptr},
    };
    // Made once, outside the loop, since no row changes or removes them.
    fs::create_directory("folder");
    // Opening a FIFO for reading normally blocks until a writer comes. None ever does here, so an
    // open that waited would hang the test.
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are put back for every row, old.txt holding "old" and new.txt missing, so the
        // rows do not depend on their order. Removing a file that is not there is no error.
        dir.write(kOld, "old");
        fs::remove(kNew);
        // A value no row expects, so the NO_ERROR rows prove that a successful open resets the
        // last error.
        SetLastError(0xDEAD);
        HANDLE file = open(c.name, c.access, c.disposition);
        // ERROR_ALREADY_EXISTS comes with a valid handle, from CREATE_ALWAYS and OPEN_ALWAYS over
        // an old file. ERROR_FILE_EXISTS, from CREATE_NEW, is a failure.
        bool opened = c.error == NO_ERROR || c.error == ERROR_ALREADY_EXISTS;
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, opened);
        // Read before CloseHandle and the file checks, which might change it.
        EXPECT_EQ(GetLastError(), c.error);
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        if (c.file == nullptr) continue;
        EXPECT_EQ(dir.exists(c.file), c.content != nullptr);
        if (c.content != nullptr) {
            EXPECT_EQ(dir.read(c.file), c.content);
        }
    }
    EXPECT_EQ(open(nullptr, GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileHandleTest, ReadsMoveThroughTheFileAndFindNothingAtItsEnd) {
    dir.write("digits", "0123456789");
    HANDLE file = open("digits", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Preset so that the zero expected below must have been written by the call.
    DWORD high = 0xDEAD;
    EXPECT_EQ(GetFileSize(file, &high), 10u);
    EXPECT_EQ(high, 0u);

    EXPECT_EQ(readAll(file, 4), "0123");
    // Six bytes are left after the first four, so ten asked for give six. The next read succeeds
    // with a count of 0, which is how a caller knows the end.
    EXPECT_EQ(readAll(file, 10), "456789") << "a read ends early only at the end of the file";
    EXPECT_EQ(readAll(file, 10), "") << "and then finds nothing, without failing";

    // From an offset, after which the position stands behind what was read.
    OVERLAPPED at{};
    // The position was at 10. Reading three bytes from offset 2 gives "234" and leaves it at 5, so
    // the plain read that follows starts with "5".
    at.Offset = 2;
    char three[3];
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, three, 3, &read, &at));
    EXPECT_EQ(std::string(three, 3), "234");
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(at.InternalHigh, 3u);
    EXPECT_EQ(readAll(file, 2), "56");

    SetLastError(0);
    EXPECT_FALSE(ReadFile(file, three, 3, nullptr, nullptr)) << "nowhere to say how much";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(FileHandleTest, AHandleDoesWhatItWasOpenedFor) {
    dir.write("data", "abc");
    // Three handles on one file are open at once, although open passes only FILE_SHARE_READ: the
    // expectations here include that the writer gets in beside the reader.
    HANDLE reader = open("data", GENERIC_READ, OPEN_EXISTING);
    HANDLE writer = open("data", GENERIC_WRITE, OPEN_EXISTING);
    HANDLE neither = open("data", 0, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    ASSERT_NE(neither, INVALID_HANDLE_VALUE);
    char byte = 0;
    DWORD count = 0;

    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ReadFile(writer, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(ReadFile(neither, &byte, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(GetFileSize(neither, nullptr), 3u) << "a handle without access still has a size";

    // "xy" replaces the first two bytes of "abc", giving "xyc".
    ASSERT_TRUE(WriteFile(writer, "xy", 2, &count, nullptr));
    EXPECT_EQ(count, 2u);
    OVERLAPPED end{};
    // Offset 3 is the end of the three-byte file, so the "!" is added there and the file grows to
    // four bytes.
    end.Offset = 3;
    ASSERT_TRUE(WriteFile(writer, "!", 1, &count, &end));
    EXPECT_EQ(dir.read("data"), "xyc!");
    // The reader's refused write did not move its position, so it reads from the start and sees
    // what the other handle wrote.
    EXPECT_EQ(readAll(reader, 10), "xyc!") << "one file under both handles";
    for (HANDLE h : {reader, writer, neither}) EXPECT_TRUE(CloseHandle(h));
}

TEST_F(FileHandleTest, ClosedAndOtherHandlesAreRefused) {
    dir.write("data", "abc");
    HANDLE file = open("data", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    // Made after the file was closed. The test needs the mutex to get a different handle value, or
    // the second CloseHandle(file) would close the mutex instead of failing.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    char byte = 0;
    DWORD count = 0;
    for (HANDLE h : {file, mutex, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(ReadFile(h, &byte, 1, &count, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(WriteFile(h, "x", 1, &count, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    EXPECT_FALSE(CloseHandle(file)) << "closed once already";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // Succeeds only if the refused reads and writes left the mutex open.
    EXPECT_TRUE(CloseHandle(mutex));
}

}  // namespace
}  // namespace vorn::test
