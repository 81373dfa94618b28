// Messages from other processes: a decimal window handle on a command line reaches its window,
// and only the messages a window takes from outside get through.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Kernel/SessionDir.h"
#include "Platform/User/ExternalChannel.h"
#include "Platform/Win32.h"
#include "Process.h"

namespace {

// Kept in a function-local static because the window procedure cannot reach the fixture. It
// outlives a single test, so SetUp empties it before the window exists.
std::vector<MSG>& delivered() {
    static std::vector<MSG> log;
    return log;
}

// Logs WM_CLOSE and whatever lies at or above WM_USER, and answers 0 itself. WM_CLOSE must not
// fall through, since DefWindowProcA would destroy the window the tests still use.
LRESULT CALLBACK Target_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= WM_USER || msg == WM_CLOSE) {
        delivered().push_back(MSG{hwnd, msg, wParam, lParam, 0, {0, 0}});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ExternalPostTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        delivered().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Target_Proc;
        wc.lpszClassName = "VORNToolWin";
        ASSERT_NE(RegisterClassA(&wc), 0);
        target = CreateWindowExA(0, "VORNToolWin", "VORNToolWin", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(target, nullptr);
        // The command line takes the handle as a signed decimal int, so one with its top bit set
        // prints with a minus sign. The longest int, -2147483648, takes 12 bytes with its zero and
        // fits the 16.
        std::snprintf(decimal, sizeof decimal, "%i",
                      static_cast<int>(reinterpret_cast<std::intptr_t>(target)));
    }

    // Runs the posting tool as a real second process and hands back its exit code and output. The
    // handle text was made in SetUp, so this goes on naming the same window after it has been
    // destroyed.
    vorn::test::ProcessResult post(const std::string& msg, const std::string& wParam = "0",
                                   const std::string& lParam = "0") {
        return vorn::test::runProcess({VORNPOST_EXE, decimal, msg, wParam, lParam});
    }

    HWND target = nullptr;
    char decimal[16] = {};
};

TEST_F(ExternalPostTest, ReloadMessageFromAnotherProcessReachesTheWindow) {
    // One message is given in hex and one in decimal: 0x401 is WM_USER + 1, and 1026 is 0x402,
    // WM_USER + 2. The -9 shows that lParam keeps its sign on the way.
    auto result = post("0x401", "7", "-9");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    auto second = post("1026");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // The window procedure runs in this process, so the log is looked at only after the pump.
    session.pump();
    ASSERT_EQ(delivered().size(), 2u);
    EXPECT_EQ(delivered()[0].hwnd, target);
    EXPECT_EQ(delivered()[0].message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(delivered()[0].wParam, 7u);
    EXPECT_EQ(delivered()[0].lParam, -9);
    EXPECT_EQ(delivered()[1].message, static_cast<UINT>(WM_USER + 2));
}

TEST_F(ExternalPostTest, SenderIsToldThatOtherMessagesAreRefused) {
    // WM_CLOSE, WM_USER + 3, WM_USER itself and WM_COMMAND: the neighbours on both sides of the
    // accepted 0x401 and 0x402 are refused too.
    for (const char* msg : {"0x10", "0x403", "0x400", "0x111"}) {
        auto result = post(msg);
        EXPECT_EQ(result.exitCode, 1) << msg;
        EXPECT_NE(result.output.find("Access is denied."), std::string::npos) << result.output;
    }
    session.pump();
    EXPECT_TRUE(delivered().empty());
}

TEST_F(ExternalPostTest, ReceiverRefusesWhatASenderSendsAnyway) {
    // A sender that skips the sending side's rule, as a foreign program might.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto& channel = vorn::user::ExternalChannel::instance();
        // The allowed message goes last, so its arrival shows that the two refused ones before it
        // were taken out and did not hold up the queue. Each send has to succeed for the next to
        // be tried.
        bool sent = channel.send(target, WM_CLOSE, 0, 0) &&
                    channel.send(target, WM_USER + 3, 0, 0) &&
                    channel.send(target, WM_USER + 1, 0, 0);
        // _exit leaves without running exit handlers or the fixture's teardown, which in the child
        // would work on a copy of the parent's state.
        _exit(sent ? 0 : 1);
    }
    int status = 0;
    // Waiting first means all three messages have been sent before the pump looks for them.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    session.pump();
    ASSERT_EQ(delivered().size(), 1u);
    EXPECT_EQ(delivered()[0].message, static_cast<UINT>(WM_USER + 1));
    EXPECT_TRUE(IsWindow(target));
    auto refused = session.events("refused");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].num("msg"), WM_CLOSE);
    EXPECT_EQ(refused[1].num("msg"), WM_USER + 3);
}

TEST_F(ExternalPostTest, MalformedDatagramsAreRefused) {
    // The receiver's socket is named by the slot number in decimal, taken from the window's
    // handle.
    std::string path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/vornbar/slot-" +
                       std::to_string(vorn::user::slotOfHandle(target)) + ".sock";
    int sock = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const char junk[] = "not a message";
    // Fourteen bytes with the terminating zero, sent past the channel's own code so that the
    // receiver meets something it never wrote.
    ASSERT_EQ(
        sendto(sock, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&address), sizeof address),
        static_cast<ssize_t>(sizeof junk));
    close(sock);
    session.pump();
    EXPECT_TRUE(delivered().empty());
    auto refused = session.events("refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].str("reason"), "malformed");
}

TEST_F(ExternalPostTest, UnknownHandlesFailAtTheSender) {
    char stale[16];
    // Gives 0x70000001, or 1879048193 in decimal. With no holder for the slot, the sender itself
    // can tell and exits with 1.
    std::snprintf(stale, sizeof stale, "%i", (0x7000 << 16) | 1);  // a slot nobody holds
    auto result = vorn::test::runProcess({VORNPOST_EXE, stale, "0x401"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("Invalid window handle."), std::string::npos) << result.output;

    // Now the slot is still held but the window is gone. The sender cannot see that and exits with
    // 0; the refusal turns up only here, in the receiver's record.
    DestroyWindow(target);
    auto gone = post("0x401");
    EXPECT_EQ(gone.exitCode, 0) << "the process is alive; its window is not";
    session.pump();
    auto refused = session.events("refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].str("reason"), "no such window");
}

// Another program's windows, as its list in the session directory names them: found by class
// while the program holds its slot, and only then.
TEST_F(ExternalPostTest, AnotherProgramsWindowIsFoundByClassWhileItRuns) {
    const std::uint16_t slot = 0x6000;
    // A handle has the slot in its upper 16 bits and a window number below: 0x60000002, written to
    // the list as 1610612738.
    HWND theirs = reinterpret_cast<HWND>(static_cast<std::uintptr_t>((slot << 16) | 2));
    // The stream is a temporary, so the list is flushed and closed by the end of this statement,
    // before the first lookup. A line is the decimal handle, a space and the class name, which may
    // itself contain spaces.
    std::ofstream(vorn::user::slotPath(slot, ".windows"))
        << ((slot << 16) | 1) << " Other Class\n"
        << ((slot << 16) | 2)
        << " TheirToolWin\n"
        // A handle of another slot in this list is not this program's.
        << ((0x6001 << 16) | 1) << " ForeignWin\n"
        << "garbage\n";
    int lock = open(vorn::user::slotPath(slot, ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);

    EXPECT_EQ(FindWindowA("TheirToolWin", nullptr), nullptr) << "nobody holds the slot";
    // A flock belongs to the open file, not the process, so it holds against another open of the
    // same lock file even from within this test.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    struct Case {
        const char* cls;
        const char* name;
        HWND expected;
    };
    const Case cases[] = {
        {"TheirToolWin", nullptr, theirs},
        {"theirtoolwin", nullptr, theirs},
        {"Other Class", nullptr,
         reinterpret_cast<HWND>(static_cast<std::uintptr_t>(slot << 16 | 1))},
        {"TheirToolWin", "TheirToolWin", nullptr},  // their windows' names are not known
        {"ForeignWin", nullptr, nullptr},
        {"VORNToolWin", nullptr, target},  // this process's own window comes first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindWindowA(c.cls, c.name), c.expected) << c.cls;
    }
    // Closing the only descriptor drops the lock, as the end of a program does. The list is still
    // on disk, so it is the lock that decides whether its windows are found.
    close(lock);
    EXPECT_EQ(FindWindowA("TheirToolWin", nullptr), nullptr) << "the program has ended";

    // This process's own list names its windows for the others.
    std::uint16_t own = vorn::user::ExternalChannel::instance().claimedSlot();
    ASSERT_NE(own, 0);
    std::ifstream list(vorn::user::slotPath(own, ".windows"));
    std::string text((std::istreambuf_iterator<char>(list)), std::istreambuf_iterator<char>());
    // The whole file is compared: a single line in the same form as the list written above.
    EXPECT_EQ(text, std::string(decimal) + " VORNToolWin\n");
}

}  // namespace
