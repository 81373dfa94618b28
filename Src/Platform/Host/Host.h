// The one seam between the platform layer and the outside world: the screen and desktop, input,
// the clock and the record of effects. Implementations: Headless (tests, scripted runs), and on
// a Linux desktop X11 and Wayland, which share what is not the display (Linux/DesktopHost).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../Api/Types.h"
#include "CallRequest.h"
#include "CdDrive.h"
#include "Desktop.h"
#include "Event.h"
#include "LaunchRequest.h"
#include "ScreenMetrics.h"
#include "SoundClip.h"
#include "Statistics.h"

namespace vorn::host {

// True when tick a comes before tick b, allowing for the wrap of the 32-bit tick count.
inline bool tickBefore(DWORD a, DWORD b) {
    return static_cast<std::int32_t>(a - b) < 0;
}

// The dots per inch the classic look's sizes are made for; other DPIs scale them.
constexpr int kDesignDpi = 96;

// The stock cursors are handles of their own range: this base plus the IDC_ id.
constexpr std::uintptr_t kStockCursorBase = 0x7F000000;

// Windows' caret blink time when nothing else is set, and GetCaretBlinkTime's answer when the
// caret does not blink (INFINITE).
constexpr UINT kDefaultCaretBlinkTime = 530;
constexpr UINT kCaretDoesNotBlink = 0xFFFFFFFF;

enum class MouseAction { Move, Press, Release };

// The button of a Press or Release.
enum class MouseButton { Left, Right, Middle };

// What happened to a top-level window, as the layer records it.
enum class WindowChange { Create, Show, Hide, Move, Destroy };

// What a display host needs to know of a top-level window to stand it on the desktop.
struct TopLevelWindow {
    HWND handle = nullptr;
    HWND owner = nullptr;
    RECT rect{};  // screen coordinates, frame included
    std::string_view className;
    std::string_view title;
    DWORD style = 0;
    DWORD exStyle = 0;
};

// A top-level window's pixels as the layer draws them: 0x00RRGGBB, rows top to bottom.
struct PixelView {
    const std::uint32_t* pixels;
    int width;
    int height;
};

// What the host hands to the window layer. Implemented by the User library.
class InputSink {
public:
    virtual ~InputSink() = default;
    // The pointer moved to screen, or a button went down or up there.
    virtual void mouse(MouseAction action, POINT screen,
                       MouseButton button = MouseButton::Left) = 0;
    // The wheel turned by delta, in WHEEL_DELTA units (120 a notch), positive away from the
    // user, with the pointer at screen.
    virtual void wheel(POINT screen, int delta) = 0;
    // A key went down or up. What a key going down typed comes with it, as the desktop's
    // keyboard layout and input method made it (empty for keys that type nothing: arrows,
    // function keys, a dead key whose sequence is not complete); TranslateMessage makes the
    // character messages of exactly that text. A key the layer has no code for types with
    // VK_PACKET, as does text an input method hands over on its own.
    virtual void key(UINT virtualKey, bool down, std::u32string_view typed) = 0;
    // The desktop gave the keyboard focus to one of our top-level windows, or gave it to
    // another program (topLevel, the window that had it, is nullptr when none of ours had it).
    // Only a host on a real desktop calls this.
    virtual void focus(HWND topLevel, bool gained) = 0;
    // Delivers a message as though another process had posted it to the first window of the
    // class, through the same acceptance rules. False when no such window exists.
    virtual bool postAsOutsider(std::string_view windowClass, UINT msg, WPARAM wParam,
                                LPARAM lParam) = 0;
    // The centre, in screen coordinates, of the visible window with that window name, or of
    // its child with that control id.
    virtual std::optional<POINT> windowCentre(std::string_view windowName,
                                              std::optional<int> controlId) = 0;
    // The desktop asks one of our top-level windows to close (the window manager's close).
    virtual void closeRequested(HWND topLevel) = 0;
    // The centre, in screen coordinates, of the caption's close box of the visible top-level
    // window with that window name.
    virtual std::optional<POINT> closeBoxCentre(std::string_view windowName) = 0;
    // Writes the visible windows, composed on the screen, to a PNG file; false when it cannot.
    virtual bool screenshot(const std::string& path) = 0;
    // The display's settings changed: the top-level windows hear of the new size of the
    // primary monitor (WM_DISPLAYCHANGE).
    virtual void displayChanged(SIZE primary) = 0;
};

// What starting a file came to: ERROR_SUCCESS and what was started, or a Win32 error code.
struct LaunchOutcome {
    DWORD error = 0;
    std::vector<std::string> argv;  // what was started
    int pid = 0;                    // 0 when nothing was started (headless) or it is not known
};

// The desktop's file services: content types and the icon theme for icons, and starting
// programs. The layer decides what a file is and how to start it, by the same rules on every
// host; this is what only the desktop knows.
class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // The content type of a file ("text/plain") from its name and first bytes.
    virtual std::string contentType(const std::string& path) = 0;
    // The icon names of a content type, the most specific first.
    virtual std::vector<std::string> contentTypeIcons(const std::string& type) = 0;
    // The user's icon theme; "" when none is chosen.
    virtual std::string iconTheme() = 0;
    // Starts the request's argv as it stands, its program an absolute path, never through a
    // shell, in its folder with its environment, telling the desktop of the start when it asks
    // for that. The layer has found every reason it could fail; a failure here is one that came
    // about since.
    virtual LaunchOutcome start(const LaunchRequest& request) = 0;
};

// The desktop's own services through GIO, for a host on a real desktop.
DesktopShell& gioDesktopShell();

class Host {
public:
    virtual ~Host() = default;

    virtual std::string_view name() const = 0;
    virtual DWORD tickCount() = 0;
    // The monitors' metrics as they stand now; they change with the display's settings.
    virtual ScreenMetrics screenMetrics() = 0;
    // The primary monitor's size, SM_CXSCREEN by SM_CYSCREEN.
    SIZE screenSize() {
        RECT r = screenMetrics().primary;
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

    // The desktop's dots per inch, which the layer reports as the system DPI. Fixed for the
    // host's life: a program keeps the DPI it started with, as a program on Windows keeps the
    // system DPI of the session it started in.
    virtual int dotsPerInch() const { return kDesignDpi; }

    // The taskbar, other programs' docks, full-screen windows and our appbars' reservations.
    virtual Desktop& desktop() = 0;

    // Blocks until there may be something for the message loop: host input (handed to the
    // sink), a datagram on externalFd, or the tick count reaching the deadline. Returns false
    // when no input will ever come again (a headless script that has run out).
    virtual bool waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) = 0;

    // A window was moved or painted; a virtual clock moves on by a frame.
    virtual void frameElapsed() = 0;

    // A top-level window was created, shown, hidden, moved or destroyed.
    virtual void windowChanged(WindowChange change, const TopLevelWindow& window) = 0;

    // A top-level window's pixels changed within dirty (window coordinates): show them.
    virtual void present(HWND window, const PixelView& pixels, const RECT& dirty) = 0;

    // What happens when no input will come again and only the message loop is left: true to
    // end the process with code 0 (a binary), false to let GetMessage return FALSE (in process).
    virtual bool endsProcessWhenIdle() const = 0;

    // Starts a sound and returns at once; false when no sound can be played.
    virtual bool playSound(const SoundClip& clip) = 0;

    // Records an outside effect (transcript).
    virtual void record(const Event& event) = 0;

    virtual DesktopShell& shell() { return gioDesktopShell(); }
    // The processor, memory and drives, as the performance figures read them.
    virtual SystemStatistics& statistics() { return machineStatistics(); }
    // The CD drive, whose audio the MCI CD audio device plays and the aux volume sets.
    virtual CdDrive& cdDrive() { return machineCdDrive(); }

    // Assisted telephony. Whether the machine has the library (TAPI32.DLL) now.
    virtual bool hasTelephony() { return true; }
    // Hands a call to the user's dialer: 0 when the request was taken, else a TAPIERR_ code.
    // The desktop's way (the default): the call's handler is started through shell(), and
    // without one no one takes the request.
    virtual LONG placeCall(const CallRequest& call);

    // Asks for the end of the session (ExitWindowsEx flags); ERROR_SUCCESS when the request
    // was taken, not when the machine has gone down.
    virtual DWORD endSession(UINT flags) = 0;

    // SetCursor chose another cursor (nullptr: none); a display host shows it under the pointer.
    virtual void cursorChanged(HCURSOR /*cursor*/) {}

    // The mouse capture went to a window (nullptr: released); a display host keeps the pointer's
    // input coming to the captured window's top-level window while it lasts.
    virtual void captureChanged(HWND /*captured*/) {}

    // The desktop's clipboard, shared with other programs, for text in UTF-8 with lines ending
    // in LF. The program put text there, or emptied it (nullopt); it stays until the program
    // or another one puts something else there.
    virtual void setClipboardText(std::optional<std::string> utf8) = 0;
    // The text on the clipboard now, nullopt when it holds none. A display host may wait a
    // moment for another program to hand it over.
    virtual std::optional<std::string> clipboardText() = 0;
    // Whether the clipboard still holds what the program last put there.
    virtual bool clipboardIsOurs() = 0;

    // The desktop's caret blink: the time the caret stays on, and off, in milliseconds;
    // kCaretDoesNotBlink when the desktop turned blinking off.
    virtual UINT caretBlinkTime() { return kDefaultCaretBlinkTime; }
};

// Called by a host once its screen metrics have changed: the top-level windows hear of it
// through the sink, then the appbars through the desktop listener, as on Windows, where the
// shell re-fits the appbars after a change of the display.
void screenChanged(InputSink& sink);

// The current host. Created on first use as a quiet headless host unless one was installed.
Host& current();
void install(std::unique_ptr<Host> host);

// Chooses the host from the platform settings VORN_HOST, VORN_SCRIPT and VORN_TRANSCRIPT, and
// without VORN_HOST from the session (WAYLAND_DISPLAY, DISPLAY). Returns false, after printing
// why, when the settings cannot be honoured.
bool installFromEnvironment();

}  // namespace vorn::host
