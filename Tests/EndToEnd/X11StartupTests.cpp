// Startup notification on a private Xvfb: the X11 host's start of a planned launch, watched by
// another X client on the root window. An entry with StartupNotify=true is announced with a
// "new:" message and its program gets the id in DESKTOP_STARTUP_ID; one without is not; a start
// that fails takes its announcement back. GoogleTest comes before Xlib, whose None macro would
// break it.
#include "Harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Api/Kernel.h"
#include "Platform/Host/Linux/X11Display.h"
#include "Platform/Host/Linux/X11Startup.h"
#include "Platform/Shell/LaunchPlan.h"
#include "Process.h"
#include "ShellTestDesktop.h"

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Another client that reads the startup messages sent to the root window.
class Watcher {
public:
    // The selection is what brings the messages here: a client message sent to the root window
    // with the property change mask reaches the clients that selected that mask there. The closing
    // XSync makes the server take the selection before the constructor returns, so a launch
    // started right afterwards on another connection is not missed.
    explicit Watcher(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
        begin_ = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
        more_ = XInternAtom(display_, "_NET_STARTUP_INFO", False);
        XSync(display_, False);
    }
    ~Watcher() { XCloseDisplay(display_); }
    // The destructor closes the connection, so a copy would close it a second time.
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // The whole messages that have come, in order, since the last call. The sender has made a
    // round trip first, so that all it sent is here after ours.
    std::vector<std::string> messages() {
        // Waits until the server has answered, which puts the events it had already sent to this
        // client into the local queue. False keeps them there; True would throw them away.
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // The mask also brings real property changes of the root window, which are passed
            // over. Format 8 means that the data is to be read as 20 single bytes.
            if (event.type != ClientMessage || event.xclient.format != 8) continue;
            const XClientMessageEvent& e = event.xclient;
            if (e.message_type != begin_ && e.message_type != more_) continue;
            // Pieces are gathered by the window they name, so messages from two senders may
            // interleave without mixing. A begin piece drops whatever an unfinished message left
            // under the same window.
            std::string& text = partial_[e.window];
            if (e.message_type == begin_) text.clear();
            const char* bytes = e.data.b;
            // A null byte ends the message, and a piece without one means that more follows. A
            // text of 45 bytes comes as 20, 20 and 5 with a null; one of exactly 20 needs a second
            // piece that starts with the null.
            const char* end = std::find(bytes, bytes + 20, '\0');
            text.append(bytes, end);
            if (end != bytes + 20) {
                done_.push_back(text);
                partial_.erase(e.window);
            }
        }
        // Hands over the finished messages and leaves the list empty for the next call. Unfinished
        // text stays in partial_ and can be completed then.
        return std::exchange(done_, {});
    }

private:
    Display* display_;
    Atom begin_;
    Atom more_;
    std::map<Window, std::string> partial_;
    std::vector<std::string> done_;
};

// "kind: KEY=VALUE KEY="quoted \" value"" as its kind and fields.
std::map<std::string, std::string> fieldsOf(const std::string& message) {
    // The text before the colon goes in under "kind", beside the real keys. If a key comes twice,
    // the later value wins.
    std::map<std::string, std::string> fields;
    size_t colon = message.find(':');
    fields["kind"] = message.substr(0, colon);
    size_t at = colon + 1;
    while (at < message.size()) {
        while (at < message.size() && message[at] == ' ') ++at;
        size_t equals = message.find('=', at);
        // Text left over without an equals sign ends the parse and is dropped.
        if (equals == std::string::npos) break;
        std::string key = message.substr(at, equals - at);
        std::string value;
        at = equals + 1;
        bool quoted = false;
        // A space ends the value only outside quotes. The quotes themselves are dropped and a
        // backslash takes the next character as it is, so NAME="My \"Quoted\" App" yields My
        // "Quoted" App.
        for (; at < message.size() && (quoted || message[at] != ' '); ++at) {
            if (message[at] == '"') {
                quoted = !quoted;
            } else if (message[at] == '\\' && at + 1 < message.size()) {
                value += message[++at];
            } else {
                value += message[at];
            }
        }
        fields[key] = value;
    }
    return fields;
}

// Empty text is no number, so a field missing from the message, which the map's operator[] reads
// as "", fails the check.
bool isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each test has its own X server with two connections to it: the host's, on which the launch shell
// works, and the watcher's, which sees only what the server passes on.
class X11StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << kXvfb << " is not installed";
        xvfb = std::make_unique<vorn::test::PrivateXvfb>();
        ASSERT_FALSE(xvfb->display.empty()) << "Xvfb did not come up";
        const std::string& name = xvfb->display;
        std::string error;
        ours = vorn::host::X11Display::open(name.c_str(), error);
        ASSERT_NE(ours, nullptr) << error;
        shell = std::make_unique<vorn::host::X11LaunchShell>(*ours);
        watcher = std::make_unique<Watcher>(name);
    }

    // Runs after a skipped or failed SetUp too, when some pointers are still null and reset does
    // nothing. The server goes last, because Xlib by default ends the process when a connection in
    // use loses its server.
    void TearDown() override {
        watcher.reset();
        shell.reset();
        ours.reset();
        xvfb.reset();
    }

    // A program that writes its environment to out, and an entry for it with keys.
    std::string dumpEntry(const std::string& name, const std::string& keys) const {
        std::string out = (dir.path() / (name + ".env")).string();
        // The script writes to a ".part" file and renames it when env is done, so the file the
        // test waits for is complete as soon as it exists.
        std::string program =
            desktop.write(dir.path() / "bin" / name, "#!/bin/sh\nenv > '" + out + ".part' && mv '" +
                                                         out + ".part' '" + out + "'\n");
        chmod(program.c_str(), 0755);
        return desktop.write(dir.path() / "apps" / (name + ".desktop"),
                             "[Desktop Entry]\nType=Application\nName=My \"Quoted\" App\nExec=" +
                                 program + "\nIcon=tool-icon\n" + keys);
    }

    vorn::test::TempDir dir;
    // Initialised from dir, which therefore has to be declared before it.
    vorn::test::ShellDesktop desktop{dir.path()};
    std::unique_ptr<vorn::test::PrivateXvfb> xvfb;
    std::unique_ptr<vorn::host::X11Display> ours;
    std::unique_ptr<vorn::host::X11LaunchShell> shell;
    std::unique_ptr<Watcher> watcher;
};

TEST_F(X11StartupTest, OnlyAnEntryThatAsksForItIsAnnouncedAndItsProgramGetsTheId) {
    // Gives the test process an id of its own, so that the unannounced cases can show that it is
    // not handed on to the program.
    vorn::test::ScopedEnvironment inherited({{"DESKTOP_STARTUP_ID", "the-launchers-own_TIME1"}});
    struct Case {
        const char* name;
        const char* keys;
        bool announced;
    };
    const Case cases[] = {
        {"notify", "StartupNotify=true\n", true},
        {"quiet", "StartupNotify=false\n", false},
        {"silent", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string entry = dumpEntry(c.name, c.keys);
        vorn::shell::LaunchPlan plan = vorn::shell::planLaunch(entry, "", "");
        ASSERT_EQ(plan.error, 0u);
        ASSERT_EQ(shell->start(plan.request()).error, 0u);
        // The round trip on the sending connection that messages() counts on. Without it the
        // watcher might look too early, and the cases that expect no message would pass for the
        // wrong reason.
        ours->syncFailed();
        std::vector<std::string> messages = watcher->messages();
        std::filesystem::path out = dir.path() / (std::string(c.name) + ".env");
        ASSERT_TRUE(vorn::test::waitForFile(out)) << "the program never ran";
        std::string id;
        for (const std::string& line : vorn::test::fileLines(out)) {
            // 19 is the length of "DESKTOP_STARTUP_ID=". The id stays empty if the program did not
            // get the variable.
            if (line.starts_with("DESKTOP_STARTUP_ID=")) id = line.substr(19);
        }
        if (!c.announced) {
            EXPECT_EQ(id, "") << "not even the id the launcher itself was given";
            EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
            continue;
        }
        // Exactly one: a start that succeeds sends "new" and no "remove" of its own.
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
        std::map<std::string, std::string> fields = fieldsOf(messages[0]);
        EXPECT_EQ(fields["kind"], "new");
        EXPECT_FALSE(id.empty());
        EXPECT_EQ(fields["ID"], id);
        EXPECT_EQ(fields["NAME"], "My \"Quoted\" App");
        EXPECT_EQ(fields["BIN"], c.name);
        EXPECT_EQ(fields["ICON"], "tool-icon");
        EXPECT_EQ(fields["SCREEN"], "0");
        EXPECT_TRUE(isNumber(fields["DESKTOP"])) << messages[0];
        EXPECT_TRUE(isNumber(fields["TIMESTAMP"])) << messages[0];
        // The id carries the timestamp at its end: with TIMESTAMP=1234 it has to end in _TIME1234.
        EXPECT_TRUE(id.ends_with("_TIME" + fields["TIMESTAMP"])) << id;
        EXPECT_EQ(fields["APPLICATION_ID"], entry);
    }
}

// The program went between the plan and the start: the desktop stops waiting for it.
TEST_F(X11StartupTest, AStartThatFailsTakesItsAnnouncementBack) {
    std::string entry = dumpEntry("gone", "StartupNotify=true\n");
    vorn::shell::LaunchPlan plan = vorn::shell::planLaunch(entry, "", "");
    ASSERT_EQ(plan.error, 0u);
    // Removed only now, since the plan has to succeed for the start to be what fails.
    std::filesystem::remove(plan.argv.front());
    EXPECT_EQ(shell->start(plan.request()).error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ours->syncFailed();
    std::vector<std::string> messages = watcher->messages();
    ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(messages);
    std::map<std::string, std::string> announced = fieldsOf(messages[0]);
    std::map<std::string, std::string> removed = fieldsOf(messages[1]);
    EXPECT_EQ(announced["kind"], "new");
    EXPECT_EQ(removed["kind"], "remove");
    // The same id ties the removal to this launch's announcement.
    EXPECT_EQ(removed["ID"], announced["ID"]);
}

}  // namespace
