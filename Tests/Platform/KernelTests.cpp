// The kernel library: the last error, system message texts, local memory, DOS paths, file
// copies, the session directory and named mutexes shared between processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Kernel/DosPath.h"
#include "Platform/Kernel/ErrnoMap.h"
#include "Platform/Kernel/KernelHandles.h"
#include "Platform/Kernel/SessionDir.h"
#include "Platform/Win32.h"

namespace fs = std::filesystem;

namespace {

// Tests the kernel layer through its Win32 calls, checking in most cases both the result and the
// code left in GetLastError. KernelTest gives a test its own folder tree and points
// XDG_RUNTIME_DIR into it before the session directory is worked out. Tests across processes fork:
// inChildProcess runs a function and sends one DWORD back through a pipe, while MutexHeldByChild
// keeps a child alive with a mutex open. File tests compare snapshots of the folder taken before
// and after a call. Many tests set the last error to a known value first, so that a code left by
// an earlier call cannot pass for the expected one.
constexpr DWORD kNoReport = 0xFFFFFFFF;

fs::path makeTempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string, and after the call it holds the path of the folder made.
    std::string pattern = (fs::temp_directory_path() / "vorn-kernel-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the failbit on text, but str() still returns an empty string.
    // An empty file and a missing one therefore read the same; snapshot tells them apart by
    // listing the names.
    text << in.rdbuf();
    return text.str();
}

// Every entry under a folder with its contents, to show that a failed call changed nothing.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = fs::relative(entry.path(), folder).string();
        // The marker keeps a folder distinct from an empty file. Names and contents are recorded,
        // not modes or times, so a test that cares about those has to check them itself.
        entries[name] = entry.is_regular_file() ? readFile(entry.path()) : "<folder>";
    }
    return entries;
}

// The name a module would write for a file: drive C:, backslashes.
std::string dosName(const fs::path& path) {
    // Expects an absolute path: /tmp/x becomes C:\tmp\x, which toLinuxPath turns back into /tmp/x.
    // A relative name would come out as C:name, which is read from the current directory.
    std::string name = "C:" + path.string();
    for (char& c : name) {
        c = c == '/' ? '\\' : c;
    }
    return name;
}

mode_t permissionsOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky,
    // so a private folder compares equal to 0700.
    return info.st_mode & 07777;
}

// Runs body in a child process that starts, as a new process does, without kernel handles, and
// returns the value body returned there.
DWORD inChildProcess(const std::function<DWORD()>& body) {
    int report[2];
    if (pipe(report) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return kNoReport;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        // Fork copies the parent's handles. Dropping the copies makes a mutex the parent has open
        // count as another process's, and it must not end the parent's own hold, which
        // AnotherProcessSeesTheMutexWhileItIsOpenHere depends on.
        vorn::kernel::closeAllHandlesForTests();
        DWORD result = body();
        // _exit skips the exit handlers and stream buffers copied from the test program, which
        // would otherwise run or be written a second time. Status 0 means that the whole DWORD was
        // sent.
        _exit(write(report[1], &result, sizeof result) == sizeof result ? 0 : 1);
    }
    // The parent's copy of the write end has to go before the read. With it open, a child that
    // died without reporting would leave the read waiting for ever; with it closed, the read
    // returns 0 and the failure is noted.
    close(report[1]);
    DWORD result = kNoReport;
    if (read(report[0], &result, sizeof result) != sizeof result) {
        ADD_FAILURE() << "the child reported nothing";
    }
    close(report[0]);
    int status = 0;
    // Collects the child so that it does not stay as a zombie. A signal or a nonzero status fails
    // the test even when a value had already arrived.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return result;
}

DWORD lastErrorOfCreateMutex(const char* name) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    // Tells a new mutex (ERROR_SUCCESS) from one that was there (ERROR_ALREADY_EXISTS); a refused
    // call gives kNoReport, which matches neither. The handle is left open on purpose: in
    // MutexHeldByChild it is what keeps the mutex alive, and in inChildProcess it ends with the
    // child.
    return mutex == nullptr ? kNoReport : GetLastError();
}

// Another process of the session with the named mutex open until it is killed.
class MutexHeldByChild {
public:
    explicit MutexHeldByChild(const char* name) {
        // Carries the child's result to the parent, while hold runs the other way and never
        // carries a byte: its open write end is what keeps the child waiting.
        int report[2];
        int hold[2];
        if (pipe(report) != 0 || pipe(hold) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            // If the child kept its own copy of this write end, its read below could not reach end
            // of file when the parent goes away.
            close(hold[1]);
            vorn::kernel::closeAllHandlesForTests();
            DWORD error = lastErrorOfCreateMutex(name);
            if (write(report[1], &error, sizeof error) == sizeof error) {
                char ignored;
                // Blocks until the child is killed or the parent's end of the pipe closes, and
                // starts again if a signal interrupts it. Should the test program itself die, the
                // read returns 0 and the child exits, so no process is left holding the mutex.
                while (read(hold[0], &ignored, 1) < 0 && errno == EINTR) {
                }
            }
            _exit(0);
        }
        close(report[1]);
        close(hold[0]);
        holdFd_ = hold[1];
        // Waits for the child's report, which it sends after creating the mutex. Once the
        // constructor returns, the mutex is therefore already open in the child and the test needs
        // no delay.
        if (read(report[0], &reported_, sizeof reported_) != sizeof reported_) {
            ADD_FAILURE() << "the child reported nothing";
        }
        close(report[0]);
    }
    ~MutexHeldByChild() { kill(); }
    MutexHeldByChild(const MutexHeldByChild&) = delete;
    MutexHeldByChild& operator=(const MutexHeldByChild&) = delete;

    DWORD reported() const { return reported_; }

    // Ends the child as a crash would, with its handles still open.
    void kill() {
        // Lets the destructor follow an explicit kill() harmlessly, and covers a failed fork. The
        // check matters because the system's kill with a pid of -1 signals every process the user
        // may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            // SIGKILL is only a request until the child has ended. Waiting here means its
            // descriptors are closed when kill() returns, so the name can be tested at once.
            waitpid(pid_, nullptr, 0);
            close(holdFd_);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int holdFd_ = -1;
    // Stays at kNoReport when a pipe fails or the child sends nothing, so a test that asserts
    // ERROR_SUCCESS stops there.
    DWORD reported_ = kNoReport;
};

// Each test in its own folder with its own session directory, so that tests running at the same
// time never see each other's files or named objects.
class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = makeTempDir();
        runtime = root / "run";
        files = root / "files";
        fs::create_directory(runtime);
        // create_directory is subject to the umask; setting the mode outright makes it 0700
        // wherever the tests run.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directory(files);
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) {
            savedRuntime = previous;
        }
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // The session directory is worked out once and then remembered, so the remembered one has
        // to be dropped after the variable changes, or this test would share an earlier test's
        // mutexes.
        vorn::kernel::resetSessionDirectoryForTests();
        vorn::kernel::closeAllHandlesForTests();
    }

    void TearDown() override {
        // Handles are closed first, while the environment and the folders are still the ones the
        // test opened them with; the tree is removed last.
        vorn::kernel::closeAllHandlesForTests();
        if (savedRuntime) {
            setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        vorn::kernel::resetSessionDirectoryForTests();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    fs::path runtime;
    fs::path files;
    // Empty when the variable was not set at all, in which case TearDown unsets it. A variable set
    // to an empty string is restored as such.
    std::optional<std::string> savedRuntime;
};

// ---- last error ------------------------------------------------------------------------------

TEST(LastErrorTest, EachThreadHasItsOwn) {
    SetLastError(ERROR_ACCESS_DENIED);
    DWORD seenByOther = kNoReport;
    std::thread other([&] {
        // A new thread must start with ERROR_SUCCESS, not with a copy of its creator's code, and
        // the code it sets next must not reach the creator.
        seenByOther = GetLastError();
        SetLastError(ERROR_DISK_FULL);
    });
    other.join();
    EXPECT_EQ(seenByOther, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// ---- errno translation -----------------------------------------------------------------------

TEST(ErrnoMapTest, ErrnoValuesBecomeTheWin32CodesCallersTest) {
    struct Case {
        int err;
        DWORD code;
    };
    // ENOENT on its own means a missing file here; telling a missing folder apart needs the path,
    // which the next test covers. Several errno values may share one code, as ENOSPC and EDQUOT
    // do, and EDOM, which is no file error, is expected as the general failure.
    const Case cases[] = {
        {ENOENT, ERROR_FILE_NOT_FOUND},      {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},       {EPERM, ERROR_ACCESS_DENIED},
        {EISDIR, ERROR_ACCESS_DENIED},       {EROFS, ERROR_WRITE_PROTECT},
        {ENOSPC, ERROR_DISK_FULL},           {EDQUOT, ERROR_DISK_FULL},
        {EEXIST, ERROR_FILE_EXISTS},         {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES}, {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EINVAL, ERROR_INVALID_PARAMETER},   {ETXTBSY, ERROR_SHARING_VIOLATION},
        {EWOULDBLOCK, ERROR_BUSY},           {EDOM, ERROR_GEN_FAILURE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorn::kernel::win32ErrorFromErrno(c.err), c.code) << std::strerror(c.err);
    }
    vorn::kernel::setLastErrorFromErrno(ENOSPC);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
}

TEST_F(KernelTest, AMissingFolderIsAPathNotAFile) {
    EXPECT_EQ(vorn::kernel::win32ErrorForMissingPath((files / "absent.txt").string()),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Here the folder above the file is missing too. The choice between the two codes rests on
    // whether the parent exists, not on the last name.
    EXPECT_EQ(vorn::kernel::win32ErrorForMissingPath((files / "absent" / "f.txt").string()),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The parent exists in this case but is a file, so nothing can lie under it and the path code
    // is still the right one.
    writeFile(files / "plain", "x");
    EXPECT_EQ(vorn::kernel::win32ErrorFromErrnoForPath(ENOENT, (files / "plain" / "f").string()),
              static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The path is looked at just for errors about missing names; EACCES keeps its plain
    // translation although this file does not exist.
    EXPECT_EQ(vorn::kernel::win32ErrorFromErrnoForPath(EACCES, (files / "absent").string()),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// ---- system message texts ----------------------------------------------------------------------

constexpr DWORD kAllocateFromSystem = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM;

TEST(FormatMessageTest, AllocatedTextIsTheEnglishSystemMessage) {
    struct Case {
        DWORD code;
        DWORD language;
        const char* text;
    };
    // The language column covers the ids that must lead to the English text: 0, US English,
    // English without a country, and the neutral language with the user or system default.
    const Case cases[] = {
        {ERROR_SUCCESS, 0, "The operation completed successfully.\r\n"},
        {ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
         "The system cannot find the file specified.\r\n"},
        {ERROR_PATH_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
         "The system cannot find the path specified.\r\n"},
        {ERROR_ACCESS_DENIED, MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT),
         "Access is denied.\r\n"},
        {ERROR_ALREADY_EXISTS, MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL),
         "Cannot create a file when that file already exists.\r\n"},
        {ERROR_CANNOT_FIND_WND_CLASS, 0, "Cannot find window class.\r\n"},
        {ERROR_CLASS_HAS_WINDOWS, 0, "Class still has open windows.\r\n"},
        {ERROR_NOT_OWNER, 0, "Attempt to release mutex not owned by caller.\r\n"},
        // An HRESULT that carries a Win32 code has that code's text.
        {0x80070005, 0, "Access is denied.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LPSTR text = nullptr;
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a
        // pointer that the call fills in, hence the cast. The caller owns the text and releases it
        // with LocalFree.
        DWORD length = FormatMessageA(kAllocateFromSystem, nullptr, c.code, c.language,
                                      reinterpret_cast<LPSTR>(&text), 0, nullptr);
        ASSERT_NE(text, nullptr);
        // The length leaves out the closing NUL: "Access is denied." and its line break give 19.
        EXPECT_EQ(length, std::strlen(c.text));
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(LocalFree(text), nullptr);
    }
}

TEST(FormatMessageTest, EveryErrorCodeTheLayerSetsHasAText) {
    // Kept by hand: a code the layer starts to set is checked once it is added to this list.
    const DWORD codes[] = {
        ERROR_SUCCESS,
        ERROR_INVALID_FUNCTION,
        ERROR_FILE_NOT_FOUND,
        ERROR_PATH_NOT_FOUND,
        ERROR_TOO_MANY_OPEN_FILES,
        ERROR_ACCESS_DENIED,
        ERROR_INVALID_HANDLE,
        ERROR_NOT_ENOUGH_MEMORY,
        ERROR_OUTOFMEMORY,
        ERROR_INVALID_DRIVE,
        ERROR_NOT_SAME_DEVICE,
        ERROR_WRITE_PROTECT,
        ERROR_NOT_READY,
        ERROR_WRITE_FAULT,
        ERROR_READ_FAULT,
        ERROR_GEN_FAILURE,
        ERROR_SHARING_VIOLATION,
        ERROR_HANDLE_EOF,
        ERROR_NOT_SUPPORTED,
        ERROR_FILE_EXISTS,
        ERROR_INVALID_PARAMETER,
        ERROR_BROKEN_PIPE,
        ERROR_DISK_FULL,
        ERROR_CALL_NOT_IMPLEMENTED,
        ERROR_INSUFFICIENT_BUFFER,
        ERROR_INVALID_NAME,
        ERROR_MOD_NOT_FOUND,
        ERROR_PROC_NOT_FOUND,
        ERROR_DIR_NOT_EMPTY,
        ERROR_BUSY,
        ERROR_ALREADY_EXISTS,
        ERROR_FILENAME_EXCED_RANGE,
        ERROR_MORE_DATA,
        ERROR_DIRECTORY,
        ERROR_NOT_OWNER,
        ERROR_MR_MID_NOT_FOUND,
        ERROR_INVALID_FLAGS,
        ERROR_NO_ASSOCIATION,
        ERROR_INVALID_WINDOW_HANDLE,
        ERROR_INVALID_MENU_HANDLE,
        ERROR_INVALID_CURSOR_HANDLE,
        ERROR_INVALID_ICON_HANDLE,
        ERROR_TLW_WITH_WSCHILD,
        ERROR_CANNOT_FIND_WND_CLASS,
        ERROR_WINDOW_OF_OTHER_THREAD,
        ERROR_CLASS_ALREADY_EXISTS,
        ERROR_CLASS_DOES_NOT_EXIST,
        ERROR_CLASS_HAS_WINDOWS,
        ERROR_INVALID_INDEX,
        ERROR_CONTROL_ID_NOT_FOUND,
        ERROR_NOT_ENOUGH_QUOTA,
        ERROR_TIMEOUT,
        ERROR_RESOURCE_NAME_NOT_FOUND,
        ERROR_RESOURCE_LANG_NOT_FOUND,
    };
    for (DWORD code : codes) {
        char text[512];
        // Some texts hold inserts such as %1. Without FORMAT_MESSAGE_IGNORE_INSERTS and without
        // arguments they would fail with ERROR_INVALID_PARAMETER instead of giving their text.
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, sizeof text, nullptr);
        // More than 2 means there is text besides the line break. It has to be an assertion, since
        // length - 2 below would wrap round for a shorter result.
        ASSERT_GT(length, 2u) << code;
        EXPECT_EQ(length, std::strlen(text)) << code;
        EXPECT_EQ(std::string_view(text, length).substr(length - 2), "\r\n") << code;
    }
}

TEST(FormatMessageTest, FailuresAllocateNothing) {
    struct Case {
        const char* what;
        DWORD flags;
        DWORD code;
        DWORD language;
        DWORD error;
    };
    // Strings and modules are refused as sources even when the system flag is given with them. The
    // last row names a code whose text has inserts, so it fails for want of arguments, not for
    // want of a text.
    const Case cases[] = {
        {"a code without a text", kAllocateFromSystem, 0x2468ACE, 0, ERROR_MR_MID_NOT_FOUND},
        {"German", kAllocateFromSystem, ERROR_FILE_NOT_FOUND, MAKELANGID(0x07, SUBLANG_DEFAULT),
         ERROR_RESOURCE_LANG_NOT_FOUND},
        {"British English", kAllocateFromSystem, ERROR_FILE_NOT_FOUND,
         MAKELANGID(LANG_ENGLISH, 0x02), ERROR_RESOURCE_LANG_NOT_FOUND},
        {"a message from a string", kAllocateFromSystem | FORMAT_MESSAGE_FROM_STRING,
         ERROR_FILE_NOT_FOUND, 0, ERROR_INVALID_PARAMETER},
        {"a message from a module", kAllocateFromSystem | FORMAT_MESSAGE_FROM_HMODULE,
         ERROR_FILE_NOT_FOUND, 0, ERROR_INVALID_PARAMETER},
        {"no source", FORMAT_MESSAGE_ALLOCATE_BUFFER, ERROR_FILE_NOT_FOUND, 0,
         ERROR_INVALID_PARAMETER},
        {"inserts without arguments", kAllocateFromSystem, ERROR_MR_MID_NOT_FOUND, 0,
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char stale = 0;
        // The pointer starts out non-null, so finding null after the call shows that the call
        // itself cleared it. A caller that frees the pointer without looking at the result then
        // frees null.
        LPSTR text = &stale;
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(FormatMessageA(c.flags, nullptr, c.code, c.language,
                                 reinterpret_cast<LPSTR>(&text), 0, nullptr),
                  0u);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(text, nullptr);
    }
}

TEST(FormatMessageTest, CallersBufferMustHoldTheTextAndItsNul) {
    const std::string expected = "Access is denied.\r\n";
    // The text has 19 characters, so 20 bytes are the least that will do. The loop tries 20 and
    // 60, and the last call offers 19, which would hold the text but not its NUL.
    const DWORD fits = static_cast<DWORD>(expected.size() + 1);
    for (DWORD size : {fits, fits + 40}) {
        std::string buffer(size, '#');
        EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0,
                                 buffer.data(), size, nullptr),
                  expected.size());
        EXPECT_STREQ(buffer.c_str(), expected.c_str());
    }
    std::string buffer(fits - 1, '#');
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0,
                             buffer.data(), fits - 1, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

std::string formatWithList(DWORD flags, DWORD code, ...) {
    va_list arguments;
    va_start(arguments, code);
    char text[512] = {};
    // FormatMessageA takes the address of a va_list, which is why this wrapper exists. A failed
    // call returns length 0 and so an empty string; calls that ignore inserts may leave the list
    // empty.
    DWORD length = FormatMessageA(flags, nullptr, code, 0, text, sizeof text, &arguments);
    va_end(arguments);
    return std::string(text, length);
}

TEST(FormatMessageTest, InsertsComeFromArgumentsOrStayAsWritten) {
    const std::string filled =
        "The system cannot find message text for message number 0x2A in the message file for "
        "System.\r\n";
    EXPECT_EQ(formatWithList(FORMAT_MESSAGE_FROM_SYSTEM, ERROR_MR_MID_NOT_FOUND, "2A", "System"),
              filled);

    // FORMAT_MESSAGE_ARGUMENT_ARRAY makes the call read plain pointer-sized values from this
    // array. The cast to va_list* below merely satisfies the parameter's type.
    const char* strings[] = {"2A", "System"};
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                  nullptr, ERROR_MR_MID_NOT_FOUND, 0, text, sizeof text,
                                  reinterpret_cast<va_list*>(strings));
    EXPECT_EQ(std::string(text, length), filled);

    // Nothing is substituted and nothing is read from the empty list: %1 and %2 come back as they
    // stand in the text, where the filled form had 2A and System.
    EXPECT_EQ(formatWithList(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             ERROR_MR_MID_NOT_FOUND),
              "The system cannot find message text for message number 0x%1 in the message file "
              "for %2.\r\n");
}

TEST(FormatMessageTest, AWidthReflowsTheText) {
    // The text's own line break becomes a space when lines are left to the caller.
    EXPECT_EQ(formatWithList(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                             ERROR_ACCESS_DENIED),
              "Access is denied. ");

    // The low byte of the flags is the greatest line width, so or-ing in 20 asks for lines of at
    // most 20 characters.
    std::string wrapped = formatWithList(FORMAT_MESSAGE_FROM_SYSTEM | 20, ERROR_NOT_ENOUGH_MEMORY);
    std::string joined;
    std::size_t start = 0;
    int lines = 0;
    // Cuts the result at each line break, checks the width of every piece and joins the pieces
    // with spaces again. This proves that breaks took the place of spaces and no word was lost,
    // without fixing where the breaks fall.
    for (std::size_t end; (end = wrapped.find("\r\n", start)) != std::string::npos;
         start = end + 2, ++lines) {
        EXPECT_LE(end - start, 20u) << wrapped;
        joined += wrapped.substr(start, end - start) + " ";
    }
    // The last piece has no break after it, so the loop leaves it out and it is checked here.
    EXPECT_LE(wrapped.size() - start, 20u) << wrapped;
    joined += wrapped.substr(start);
    // The sentence has 66 characters, and three lines of 20 with the two spaces between them cover
    // 62, so at least three breaks are needed.
    EXPECT_GT(lines, 1);
    EXPECT_EQ(joined, "Not enough memory resources are available to process this command. ");
}

// ---- local memory ------------------------------------------------------------------------------

TEST(LocalMemoryTest, BlocksAreFixedAndZeroedOnRequest) {
    // LPTR asks for a fixed and zeroed block. The handle of a fixed block is its address, so it
    // can be used as a pointer without locking.
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 256));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::count(block, block + 256, 0), 256);
    // LocalFree returns null when it succeeds and the handle when it does not.
    EXPECT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);

    // A request for no bytes still gives a block, so null keeps its one meaning, failure, and the
    // block has to be freed like any other.
    HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
    EXPECT_NE(empty, nullptr);
    LocalFree(empty);
}

TEST(LocalMemoryTest, RefusedRequestsSayWhy) {
    constexpr UINT kMoveable = 0x0002;
    SetLastError(ERROR_SUCCESS);
    // Blocks are fixed here, so a moveable one is refused as a bad parameter, which a caller can
    // tell from a lack of memory.
    EXPECT_EQ(LocalAlloc(kMoveable, 16), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, SIZE_MAX), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

// ---- DOS paths ---------------------------------------------------------------------------------

TEST(DosPathTest, NamesMapThroughTheDriveTable) {
    struct Case {
        const char* dos;
        // No value means that the name has no place on this system, which differs from an empty
        // string: an empty name maps to itself.
        std::optional<std::string> expected;
    };
    // Drive C: in either case is the root folder, and other drives and server shares have no
    // mapping. A drive without a backslash is relative, so C:Media\a.wav becomes Media/a.wav and
    // C: alone becomes a dot. In ab:c two letters stand before the colon, so it is an ordinary
    // name. Upper and lower case are kept.
    const Case cases[] = {
        {"Media\\Hide.wav", "Media/Hide.wav"},
        {"VORNData.Cfg", "VORNData.Cfg"},
        {"..\\Data\\a.cfg", "../Data/a.cfg"},
        {"C:\\Program Files\\Vornbar\\x.ini", "/Program Files/Vornbar/x.ini"},
        {"c:\\tmp\\x", "/tmp/x"},
        {"C:\\", "/"},
        {"C:", "."},
        {"C:Media\\a.wav", "Media/a.wav"},
        {"\\etc\\hosts", "/etc/hosts"},
        {"/already/linux", "/already/linux"},
        {"ab:c", "ab:c"},
        {"", ""},
        {"D:\\x", std::nullopt},
        {"z:", std::nullopt},
        {"\\\\server\\share\\f", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorn::kernel::toLinuxPath(c.dos), c.expected) << c.dos;
    }
}

// ---- CopyFileA ---------------------------------------------------------------------------------

std::string patternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The i / 7 term stops the bytes repeating every 256: byte 0 is 0, but byte 256 is 36,
        // since 256 * 131 vanishes under the mask and 256 / 7 is 36. A chunk written twice or at
        // the wrong offset is therefore likely to show.
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
    }
    return bytes;
}

TEST_F(KernelTest, CopyKeepsBytesPermissionsAndWriteTime) {
    struct Case {
        std::size_t size;
        mode_t mode;
    };
    // The large file spans several of the copy's chunks and ends inside one.
    const Case cases[] = {{0, 0644}, {17, 0600}, {(std::size_t{3} << 20) + 5, 0755}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        fs::path source = files / "source.bin";
        fs::path target = files / "target.bin";
        std::string bytes = patternBytes(c.size);
        writeFile(source, bytes);
        // Set outright because the mode writeFile leaves depends on the umask.
        ASSERT_EQ(chmod(source.c_str(), c.mode), 0);
        // The first entry is the access time and the second the write time. They differ so that a
        // copy which took the wrong one would be noticed.
        const timespec times[2] = {{.tv_sec = 1000000000, .tv_nsec = 0},
                                   {.tv_sec = 1234567890, .tv_nsec = 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);

        SetLastError(ERROR_INVALID_INDEX);
        ASSERT_TRUE(CopyFileA(dosName(source).c_str(), dosName(target).c_str(), TRUE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));  // success sets none
        EXPECT_EQ(readFile(target), bytes);
        EXPECT_EQ(permissionsOf(target), c.mode);
        struct stat copied {};
        ASSERT_EQ(stat(target.c_str(), &copied), 0);
        EXPECT_EQ(copied.st_mtim.tv_sec, 1234567890);
        EXPECT_EQ(snapshot(files).size(), 2u);  // no temporary file beside them
        // The copy is made with failIfExists set to TRUE, so a target left from one round would
        // make the next fail.
        fs::remove(source);
        fs::remove(target);
    }
}

TEST_F(KernelTest, CopyReplacesATargetUnlessToldNotTo) {
    struct Case {
        BOOL failIfExists;
        BOOL result;
        const char* content;
        DWORD error;
    };
    const Case cases[] = {{FALSE, TRUE, "new", ERROR_SUCCESS},
                          {TRUE, FALSE, "old", ERROR_FILE_EXISTS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failIfExists);
        // Both files are written again for each row, because the first row has replaced the
        // content of b.cfg.
        writeFile(files / "a.cfg", "new");
        writeFile(files / "b.cfg", "old");
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CopyFileA(dosName(files / "a.cfg").c_str(), dosName(files / "b.cfg").c_str(),
                            c.failIfExists),
                  c.result);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(readFile(files / "b.cfg"), c.content);
        // Two entries mean that neither the finished copy nor the refused one left a temporary
        // file behind.
        EXPECT_EQ(snapshot(files).size(), 2u);
    }
}

TEST_F(KernelTest, CopyWritesThroughALinkToTheTarget) {
    fs::create_directory(files / "elsewhere");
    writeFile(files / "elsewhere" / "real.cfg", "old");
    fs::create_symlink(files / "elsewhere" / "real.cfg", files / "link.cfg");
    writeFile(files / "a.cfg", "new");
    ASSERT_TRUE(
        CopyFileA(dosName(files / "a.cfg").c_str(), dosName(files / "link.cfg").c_str(), FALSE));
    // A copy that put a new file in place under the link's own name would turn the link into a
    // plain file and leave real.cfg old; both checks together rule that out.
    EXPECT_TRUE(fs::is_symlink(files / "link.cfg"));
    EXPECT_EQ(readFile(files / "elsewhere" / "real.cfg"), "new");
}

// Failures that hold for any user, root included: the tree is left exactly as it was.
TEST_F(KernelTest, AFailedCopyChangesNothing) {
    writeFile(files / "a.cfg", "source");
    writeFile(files / "old.cfg", "old");
    writeFile(files / "locked.cfg", "locked");
    // Root may open a 0444 file for writing, so for this row to hold for root the copy has to look
    // at the target's mode itself and not rely on the open failing.
    ASSERT_EQ(chmod((files / "locked.cfg").c_str(), 0444), 0);
    fs::create_directory(files / "folder");
    writeFile(files / "folder" / "inside", "x");
    struct Case {
        const char* what;
        std::string source;
        std::string target;
        DWORD error;
    };
    // Targets called n.cfg do not exist, so a file created before the failure would show in the
    // snapshot. In the row where the target is the source, emptying the target first would destroy
    // the only copy of the data.
    const Case cases[] = {
        {"missing source", dosName(files / "none.cfg"), dosName(files / "old.cfg"),
         ERROR_FILE_NOT_FOUND},
        {"source in a missing folder", dosName(files / "no" / "a.cfg"), dosName(files / "n.cfg"),
         ERROR_PATH_NOT_FOUND},
        {"target in a missing folder", dosName(files / "a.cfg"), dosName(files / "no" / "a.cfg"),
         ERROR_PATH_NOT_FOUND},
        {"target under a file", dosName(files / "a.cfg"), dosName(files / "old.cfg" / "a"),
         ERROR_PATH_NOT_FOUND},
        {"source is a folder", dosName(files / "folder"), dosName(files / "n.cfg"),
         ERROR_ACCESS_DENIED},
        {"target is a folder", dosName(files / "a.cfg"), dosName(files / "folder"),
         ERROR_ACCESS_DENIED},
        {"read-only target", dosName(files / "a.cfg"), dosName(files / "locked.cfg"),
         ERROR_ACCESS_DENIED},
        {"target is the source", dosName(files / "a.cfg"), dosName(files / "a.cfg"),
         ERROR_SHARING_VIOLATION},
        {"unmapped drive", "Q:\\a.cfg", dosName(files / "n.cfg"), ERROR_PATH_NOT_FOUND},
        {"empty target", dosName(files / "a.cfg"), "", ERROR_PATH_NOT_FOUND},
    };
    const std::map<std::string, std::string> before = snapshot(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(ERROR_SUCCESS);
        // Existing targets are allowed, so no row can fail merely because its target is there.
        EXPECT_FALSE(CopyFileA(c.source.c_str(), c.target.c_str(), FALSE));
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(snapshot(files), before);
    }
}

TEST_F(KernelTest, ACopyThatRunsOutOfRoomKeepsTheOldTarget) {
    writeFile(files / "big.cfg", patternBytes(256 * 1024));
    writeFile(files / "old.cfg", "old");
    const std::map<std::string, std::string> before = snapshot(files);
    // A file size limit fails the writes for root as well; the child takes it, not the tests.
    DWORD error = inChildProcess([&] {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the copy can report.
        signal(SIGXFSZ, SIG_IGN);
        // The source has 256 KiB and the limit is 64 KiB, so the copy breaks off with part of its
        // data written. The limit ends with the child.
        rlimit limit{.rlim_cur = 64 * 1024, .rlim_max = 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        BOOL copied = CopyFileA(dosName(files / "big.cfg").c_str(),
                                dosName(files / "old.cfg").c_str(), FALSE);
        // An unexpected success is reported as kNoReport, which cannot be mistaken for
        // ERROR_DISK_FULL.
        return copied ? kNoReport : GetLastError();
    });
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
    // The old target must be whole and no partly written file may remain, which means the target
    // cannot be emptied before the new bytes are down.
    EXPECT_EQ(snapshot(files), before);
}

// ---- session directory
// ---------------------------------------------------------------------------

TEST_F(KernelTest, SessionDirectoryIsAPrivateFolderInTheRuntimeDirectory) {
    const std::string expected = (runtime / "vornbar").string();
    EXPECT_EQ(vorn::kernel::sessionDirectory(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(permissionsOf(expected), 0700u);

    fs::path other = root / "other";
    fs::create_directory(other);
    // The changed variable has no effect until the reset. SetUp depends on the same rule, so code
    // that moves the runtime directory has to call the reset as well.
    setenv("XDG_RUNTIME_DIR", other.c_str(), 1);
    EXPECT_EQ(vorn::kernel::sessionDirectory(), expected);  // worked out once
    vorn::kernel::resetSessionDirectoryForTests();
    EXPECT_EQ(vorn::kernel::sessionDirectory(), (other / "vornbar").string());
}

TEST_F(KernelTest, SessionDirectoryFallsBackToTmpWithoutARuntimeDirectory) {
    // The effective user id keeps users apart in the shared folder: user 1000 gets
    // /tmp/vornbar-1000.
    const std::string fallback = "/tmp/vornbar-" + std::to_string(geteuid());
    // An empty value, a relative path and a folder that does not exist are each passed over as if
    // the variable were not set.
    for (const char* value : {"", "relative/run", "/nonexistent/vorn-run"}) {
        SCOPED_TRACE(value);
        setenv("XDG_RUNTIME_DIR", value, 1);
        vorn::kernel::resetSessionDirectoryForTests();
        EXPECT_EQ(vorn::kernel::sessionDirectory(), fallback);
    }
    unsetenv("XDG_RUNTIME_DIR");
    vorn::kernel::resetSessionDirectoryForTests();
    EXPECT_EQ(vorn::kernel::sessionDirectory(), fallback);
}

TEST_F(KernelTest, AnythingButAPrivateFolderIsRefused) {
    const fs::path session = runtime / "vornbar";
    const fs::path decoy = root / "decoy";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    // Each row puts something at the session's name before it is first looked up. The decoy behind
    // the link is itself private, so the link alone is the reason for the refusal there, and the
    // second row's folder has mode 0750.
    const Case cases[] = {
        {"a link to a private folder",
         [&] {
             fs::create_directory(decoy);
             fs::permissions(decoy, fs::perms::owner_all, fs::perm_options::replace);
             fs::create_symlink(decoy, session);
         }},
        {"a folder others may read",
         [&] {
             fs::create_directory(session);
             fs::permissions(session,
                             fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec,
                             fs::perm_options::replace);
         }},
        {"a file", [&] { writeFile(session, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link and not what it points to, so the decoy has to be removed
        // separately.
        fs::remove_all(session);
        fs::remove_all(decoy);
        c.plant();
        vorn::kernel::resetSessionDirectoryForTests();
        // An empty string stands for refusal: there is no fallback to /tmp when the runtime
        // directory exists but the name in it is taken by something else.
        EXPECT_EQ(vorn::kernel::sessionDirectory(), "");
        // Named objects then fail; unnamed ones need no session.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Vornbar_Mutex"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_NE(CreateMutexA(nullptr, FALSE, nullptr), nullptr);
    }
}

// ---- handles and mutexes -----------------------------------------------------------------------

TEST_F(KernelTest, ANamedMutexIsOneObjectWithinTheProcess) {
    // Unlike CopyFileA, CreateMutexA must set the last error when it succeeds, since callers read
    // it to learn whether the mutex is new. The marker shows that the code was really written.
    SetLastError(ERROR_INVALID_INDEX);
    HANDLE first = CreateMutexA(nullptr, FALSE, "Vornbar_Mutex");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    HANDLE second = CreateMutexA(nullptr, FALSE, "Vornbar_Mutex");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Each call gives a handle of its own, to be closed on its own, although both refer to one
    // mutex.
    EXPECT_NE(second, first);

    // The object lives while any handle to it is open; "Local\" is the same namespace.
    EXPECT_TRUE(CloseHandle(first));
    HANDLE third = CreateMutexA(nullptr, FALSE, "Local\\Vornbar_Mutex");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_TRUE(CloseHandle(third));

    // All three handles are closed by now, so the name is free and this call makes a new object.
    ASSERT_NE(CreateMutexA(nullptr, FALSE, "Vornbar_Mutex"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));

    // The handle just made was not kept, so closing all handles is what ends this mutex and frees
    // the name again.
    vorn::kernel::closeAllHandlesForTests();
    ASSERT_NE(CreateMutexA(nullptr, FALSE, "Vornbar_Mutex"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(KernelTest, HandlesAreSmallDistinctIntegers) {
    std::vector<HANDLE> handles;
    // The cast gives the list its element type; a bare nullptr beside string literals would not
    // compile.
    for (const char* name : {static_cast<const char*>(nullptr), "", "x", "y"}) {
        SetLastError(ERROR_INVALID_INDEX);
        HANDLE handle = CreateMutexA(nullptr, FALSE, name);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        handles.push_back(handle);
    }
    for (std::size_t i = 0; i < handles.size(); ++i) {
        auto value = reinterpret_cast<std::uintptr_t>(handles[i]);
        EXPECT_NE(handles[i], INVALID_HANDLE_VALUE);
        EXPECT_LE(value, 0x7FFFFFFFu);  // survives a trip through a signed 32-bit "%i"
        EXPECT_EQ(value % 4, 0u);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(handles[i], handles[j]);
        }
    }
}

TEST_F(KernelTest, ClosingWhatIsNotOpenFails) {
    HANDLE closed = CreateMutexA(nullptr, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(closed));
    // Besides a handle already closed, null and the invalid value, this tries 0x1002, which leaves
    // 2 when divided by 4 and so cannot be a handle. No handle is opened after the first was
    // closed, so its value cannot have been given out again.
    for (HANDLE handle : {closed, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE,
                          reinterpret_cast<HANDLE>(std::uintptr_t{0x1002})}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(ReleaseMutex(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(KernelTest, OnlyTheOwningThreadReleasesAMutex) {
    HANDLE owned = CreateMutexA(nullptr, TRUE, "owned");
    HANDLE unowned = CreateMutexA(nullptr, FALSE, nullptr);
    // Ownership is offered to the creator only; an existing mutex's is not handed out again.
    HANDLE opened = CreateMutexA(nullptr, TRUE, "owned");
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    // Both variables start with values the checks below reject, so they show that the thread
    // really stored its results.
    BOOL releasedByOther = TRUE;
    DWORD otherError = 0;
    std::thread other([&] {
        releasedByOther = ReleaseMutex(owned);
        // The last error belongs to the thread that made the call, so it has to be read before the
        // thread ends.
        otherError = GetLastError();
    });
    other.join();
    EXPECT_FALSE(releasedByOther);
    EXPECT_EQ(otherError, static_cast<DWORD>(ERROR_NOT_OWNER));

    EXPECT_TRUE(ReleaseMutex(opened));  // the same object: its one ownership, through either
    // The one release has used up the ownership, and the second CreateMutexA did not add to it
    // although it asked for it. The unnamed mutex was created without an owner, so it fails in the
    // same way.
    for (HANDLE handle : {owned, opened, unowned}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(ReleaseMutex(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    }
}

TEST_F(KernelTest, MutexNamesFollowTheObjectNamespaceRules) {
    struct Case {
        std::string name;
        DWORD error;
    };
    // A name may have MAX_PATH characters but not one more. Local and Global are the prefixes
    // accepted here; another backslash, even after a valid prefix, is taken as a missing folder.
    const Case cases[] = {
        {std::string(MAX_PATH, 'n'), ERROR_SUCCESS},
        {std::string(MAX_PATH, '\xE9'), ERROR_SUCCESS},  // escapes to more than a file name holds
        {std::string(MAX_PATH + 1, 'n'), ERROR_FILENAME_EXCED_RANGE},
        {"Global\\Vornbar", ERROR_SUCCESS},
        {"Folder\\Vornbar", ERROR_PATH_NOT_FOUND},
        {"Local\\Folder\\Vornbar", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(ERROR_INVALID_INDEX);
        // The handles stay open through the loop, so every accepted name has to be different, or a
        // later row would report ERROR_ALREADY_EXISTS.
        HANDLE handle = CreateMutexA(nullptr, FALSE, c.name.c_str());
        EXPECT_EQ(handle != nullptr, c.error == ERROR_SUCCESS);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(KernelTest, AnotherProcessSeesTheMutexWhileItIsOpenHere) {
    HANDLE mine = CreateMutexA(nullptr, TRUE, "Vornbar_Mutex");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(inChildProcess([] { return lastErrorOfCreateMutex("Vornbar_Mutex"); }),
              static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // A name nobody holds must come out as new while the first mutex is still open, so the answer
    // depends on the name and not on the session being in use.
    EXPECT_EQ(inChildProcess([] { return lastErrorOfCreateMutex("Other_Mutex"); }),
              static_cast<DWORD>(ERROR_SUCCESS));

    ASSERT_TRUE(CloseHandle(mine));
    // Once the last handle is closed the name must be free for other processes too, not just
    // within this one.
    EXPECT_EQ(inChildProcess([] { return lastErrorOfCreateMutex("Vornbar_Mutex"); }),
              static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(KernelTest, AMutexOfAProcessThatDiedIsFree) {
    MutexHeldByChild child("Vornbar_Mutex");
    ASSERT_EQ(child.reported(), static_cast<DWORD>(ERROR_SUCCESS));

    HANDLE mine = CreateMutexA(nullptr, FALSE, "Vornbar_Mutex");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // This handle has to be closed before the child is killed. If it stayed open it would keep the
    // mutex alive, and the last call would find the name taken.
    ASSERT_TRUE(CloseHandle(mine));

    child.kill();
    // The killed child ran no code to clean up, so anything it left behind in the session
    // directory must not count as an open mutex.
    ASSERT_NE(CreateMutexA(nullptr, FALSE, "Vornbar_Mutex"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(KernelTest, DistinctNamesNeverShareAnObjectAcrossProcesses) {
    const std::string longName(MAX_PATH, '\xE9');
    std::string longNeighbour = longName;
    // The names have the same length and differ in the last byte alone, so shortening a long name
    // to fit a file name must not lose its end.
    longNeighbour.back() = '\xEA';
    struct Case {
        std::string held;
        std::string probed;
        bool same;
    };
    // The first two rows catch a slash that is escaped without escaping the percent sign, and one
    // that is simply replaced. The dots are names a folder already has. A Local name is the same
    // as the bare one, while a Global name is an object of its own.
    const Case cases[] = {
        {"a/b", "a%2Fb", false},
        {"a/b", "a_b", false},
        {"Vornbar", "vornbar", false},  // object names are case-sensitive
        {"..", ".", false},
        {"Local\\x", "x", true},
        {"Global\\x", "x", false},
        {longName, longNeighbour, false},
        {longName, longName, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held + " / " + c.probed);
        // Lives for one round: its destructor kills the child and frees the name, which the next
        // rows need because some of them hold the same name again.
        MutexHeldByChild child(c.held.c_str());
        ASSERT_EQ(child.reported(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(inChildProcess([&] { return lastErrorOfCreateMutex(c.probed.c_str()); }),
                  static_cast<DWORD>(c.same ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS));
    }
}

}  // namespace
