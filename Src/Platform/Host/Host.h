// The one seam between the platform layer and the outside world: the screen and desktop, input,
// the clock and the record of effects. Two implementations: Headless (tests, scripted runs) and
// Linux (X11).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "../Api/Types.h"
#include "Desktop.h"
#include "Event.h"
#include "SoundClip.h"

namespace vorn::host {

enum class MouseAction { Move, Press, Release };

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
    virtual void mouse(MouseAction action, POINT screen) = 0;
    virtual void key(UINT virtualKey, bool down) = 0;
    virtual void character(unsigned char c) = 0;
    // Delivers a message as though another process had posted it to the first window of the
    // class, through the same acceptance rules. False when no such window exists.
    virtual bool postAsOutsider(std::string_view windowClass, UINT msg, WPARAM wParam,
                                LPARAM lParam) = 0;
    // The centre, in screen coordinates, of the visible window with that window name, or of
    // its child with that control id.
    virtual std::optional<POINT> windowCentre(std::string_view windowName,
                                              std::optional<int> controlId) = 0;
    // Writes the visible windows, composed on the screen, to a PNG file; false when it cannot.
    virtual bool screenshot(const std::string& path) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    virtual std::string_view name() const = 0;
    virtual DWORD tickCount() = 0;
    virtual SIZE screenSize() = 0;

    // The taskbar, other programs' docks, full-screen windows and our appbars' reservations.
    virtual Desktop& desktop() = 0;

    // Blocks until there may be something for the message loop: host input (handed to the
    // sink), a datagram on externalFd, or the tick count reaching the deadline. Returns false
    // when no input will ever come again (a headless script that has run out).
    virtual bool waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) = 0;

    // A window was moved or painted; a virtual clock moves on by a frame.
    virtual void frameElapsed() = 0;

    // A top-level window's pixels changed within dirty (window coordinates): show them.
    virtual void present(HWND window, const PixelView& pixels, const RECT& dirty) = 0;

    // What happens when no input will come again and only the message loop is left: true to
    // end the process with code 0 (a binary), false to let GetMessage return FALSE (in process).
    virtual bool endsProcessWhenIdle() const = 0;

    // Starts a sound and returns at once; false when no sound can be played.
    virtual bool playSound(const SoundClip& clip) = 0;

    // Records an outside effect (transcript).
    virtual void record(const Event& event) = 0;
};

// The current host. Created on first use as a quiet headless host unless one was installed.
Host& current();
void install(std::unique_ptr<Host> host);

// Chooses the host from the platform settings VORN_HOST, VORN_SCRIPT and VORN_TRANSCRIPT.
// Returns false, after printing why, when the settings cannot be honoured.
bool installFromEnvironment();

}  // namespace vorn::host
