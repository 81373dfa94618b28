// Typing on a real display: a private Xvfb with a German keyboard layout, keys pressed through
// XTest as a person would press them, and a program of the layer's own with an EDIT control
// that has the focus (Programs/TypingProbe.cpp), which tells what its field holds. The caret's
// blink time comes from an XSETTINGS manager played here. GoogleTest comes before Xlib, whose
// None macro would break it.
#include "Harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Process.h"
#include "XSettingsBytes.h"

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kSetxkbmap = "/usr/bin/setxkbmap";

// The next line of the child's output that starts with prefix, its rest; nothing when the
// output ends or none comes within 20 seconds.
std::optional<std::string> lineStartingWith(const vorn::test::ChildProcess& child,
                                            const std::string& prefix) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd fd{child.outputFd, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        char c;
        if (read(child.outputFd, &c, 1) != 1) return std::nullopt;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
        line.clear();
    }
    return std::nullopt;
}

class X11TypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kXvfb, kSetxkbmap}) {
            if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
        }
        xvfb = std::make_unique<vorn::test::PrivateXvfb>();
        ASSERT_FALSE(xvfb->display.empty()) << "Xvfb did not come up";
        std::filesystem::create_directory(dir.path() / "session");
        chmod((dir.path() / "session").c_str(), 0700);
    }

    void TearDown() override {
        if (probe.pid > 0) {
            kill(probe.pid, SIGTERM);
            vorn::test::waitProcess(probe);
        }
        for (Display* connection : {display, holder}) {
            if (connection != nullptr) XCloseDisplay(connection);
        }
        xvfb.reset();
    }

    // The keyboard layout first, so that every client reads it as it starts. A connection held
    // meanwhile keeps the server from resetting, and so from forgetting the layout, when
    // setxkbmap leaves as its only client.
    void useLayout(const std::string& layout) {
        holder = XOpenDisplay(xvfb->display.c_str());
        ASSERT_NE(holder, nullptr);
        auto result = vorn::test::runProcess({kSetxkbmap, "-display", xvfb->display, layout});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        display = XOpenDisplay(xvfb->display.c_str());
        ASSERT_NE(display, nullptr);
        int event = 0, error = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));
    }

    // The probe in a UTF-8 locale (the C locale's Compose table has no dead keys of its own)
    // and with Xlib's own input method, whatever the machine runs.
    void startProbe() {
        probe = vorn::test::startProcess({VORN_TYPING_PROBE_EXE},
                                         {{"DISPLAY", xvfb->display},
                                          {"VORN_HOST", "x11"},
                                          {"LC_ALL", "C.UTF-8"},
                                          {"XMODIFIERS", "@im=none"},
                                          {"XDG_RUNTIME_DIR", (dir.path() / "session").string()}});
        blink = lineStartingWith(probe, "blink ");
        ASSERT_TRUE(blink && lineStartingWith(probe, "ready")) << "the probe never came up";
        Window window = probeWindow();
        ASSERT_NE(window, 0u) << "no window named Typing Probe";
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }

    // The probe's X window, once it is mapped.
    Window probeWindow() {
        for (int tries = 0; tries < 200; ++tries) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
            Window found = 0;
            for (unsigned i = 0; i < count && found == 0; ++i) {
                char* name = nullptr;
                XWindowAttributes attributes{};
                if (XFetchName(display, children[i], &name) && name != nullptr &&
                    std::string(name) == "Typing Probe" &&
                    XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                if (name != nullptr) XFree(name);
            }
            if (children != nullptr) XFree(children);
            if (found != 0) return found;
            usleep(50000);
        }
        return 0;
    }

    // Presses the keys that type these keysyms, holding the ones before the last.
    void press(std::vector<KeySym> keys) {
        for (KeySym key : keys) XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, 0);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, *it), False, 0);
        }
        XSync(display, False);
    }

    // What the field holds once Return is pressed.
    std::optional<std::string> fieldText() {
        press({XK_Return});
        return lineStartingWith(probe, "text ");
    }

    vorn::test::TempDir dir;
    std::unique_ptr<vorn::test::PrivateXvfb> xvfb;
    Display* holder = nullptr;
    Display* display = nullptr;
    vorn::test::ChildProcess probe;
    std::optional<std::string> blink;
};

TEST_F(X11TypingTest, AGermanKeyboardTypesWhatItsKeysShowShiftedWithAltGrAndDeadKeys) {
    useLayout("de");
    if (HasFatalFailure()) return;
    startProbe();
    if (HasFatalFailure()) return;
    press({XK_numbersign});              // the # key beside Return
    press({XK_ISO_Level3_Shift, XK_q});  // AltGr+Q
    press({XK_dead_acute});              // the dead acute, then e
    press({XK_e});
    press({XK_Shift_L, XK_udiaeresis});  // Shift+Ü
    press({XK_Shift_L, XK_2});           // a shifted digit types its symbol
    press({XK_Left});                    // types nothing, and the caret goes back one
    press({XK_z});                       // where a US keyboard has its Y
    EXPECT_EQ(fieldText(), "#@\xc3\xa9\xc3\x9cz\"");
}

TEST_F(X11TypingTest, ControlWithALetterTypesItsControlCharacterAndNothingInTheField) {
    useLayout("de");
    if (HasFatalFailure()) return;
    startProbe();
    if (HasFatalFailure()) return;
    press({XK_a});
    press({XK_b});
    press({XK_Control_L, XK_a});  // Control+A is 0x01, which the field does not type
    press({XK_BackSpace});
    EXPECT_EQ(fieldText(), "a");
}

// An XSETTINGS manager of our own: the selection's owner window with its settings property.
class SettingsManager {
public:
    explicit SettingsManager(Display* display) : display_(display) {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        property_ = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    }
    ~SettingsManager() { XDestroyWindow(display_, window_); }

    void publish(std::vector<unsigned char>& bytes) {
        XChangeProperty(display_, window_, property_, property_, 8, PropModeReplace, bytes.data(),
                        static_cast<int>(bytes.size()));
        XSync(display_, False);
    }
    void own() {
        XSetSelectionOwner(display_, XInternAtom(display_, "_XSETTINGS_S0", False), window_,
                           CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
    Window window_;
    Atom property_;
};

TEST_F(X11TypingTest, TheCaretBlinksAtTheDesktopsRateAndStopsWhenItSaysSo) {
    useLayout("us");
    if (HasFatalFailure()) return;
    {
        SCOPED_TRACE("no settings manager: Windows' default");
        startProbe();
        if (HasFatalFailure()) return;
        EXPECT_EQ(blink, "530");
        kill(probe.pid, SIGTERM);
        vorn::test::waitProcess(probe);
        probe.pid = -1;
    }
    SettingsManager manager(display);
    vorn::test::XSettingsBytes settings;
    settings.string("Net/ThemeName", "Adwaita").integer("Net/CursorBlinkTime", 800);
    manager.publish(settings.bytes());
    manager.own();
    startProbe();
    if (HasFatalFailure()) return;
    EXPECT_EQ(blink, "400") << "the desktop's cycle of 800 ms: 400 on, 400 off";

    vorn::test::XSettingsBytes off(true);
    off.integer("Net/CursorBlink", 0).integer("Net/CursorBlinkTime", 800);
    manager.publish(off.bytes());
    usleep(200000);  // the probe reads the new property as it changes
    press({XK_F5});
    EXPECT_EQ(lineStartingWith(probe, "blink "), "4294967295") << "INFINITE: no blinking";
}

}  // namespace
