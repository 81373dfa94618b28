// The seat's pointer and keyboard as the layer's input: pointer events on our surfaces in screen
// coordinates, the wheel in notches, keys through xkbcommon's keymap as virtual keys and typed
// characters, repeated as the compositor's repeat rate says (a Wayland client repeats keys
// itself), and the keyboard focus as activation. The pointer shows the layer's cursor from the
// cursor theme.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "../Host.h"
#include "WaylandDisplay.h"
#include "WaylandInput.h"
#include "WaylandScreens.h"
#include "WaylandWindows.h"

namespace vorn::host {

class WaylandSeat {
public:
    WaylandSeat(WaylandDisplay& display, WaylandWindows& windows, WaylandInputQueue& input,
                const WaylandScreens& screens);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    void cursorChanged(HCURSOR cursor);
    // The serial of the last input event, for the requests that must name one (the clipboard).
    std::uint32_t lastSerial() const { return lastSerial_; }
    wl_seat* seat() const { return display_.globals().seat; }
    // The surface of ours with the keyboard focus, or nullptr.
    wl_surface* focused() const { return keyboardFocus_; }

    // When the held key repeats next, if one does.
    std::optional<DWORD> nextRepeat() const;
    // Repeats the held key if it is due at now.
    void repeatIfDue(DWORD now);

private:
    static void capabilities(void* data, wl_seat* seat, std::uint32_t caps);
    static void pointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                             wl_fixed_t x, wl_fixed_t y);
    static void pointerLeave(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface);
    static void pointerMotion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x,
                              wl_fixed_t y);
    static void pointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                              std::uint32_t button, std::uint32_t state);
    static void pointerAxis(void* data, wl_pointer*, std::uint32_t time, std::uint32_t axis,
                            wl_fixed_t value);
    static void pointerAxisDiscrete(void* data, wl_pointer*, std::uint32_t axis,
                                    std::int32_t discrete);
    static void pointerFrame(void* data, wl_pointer*);
    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size);
    static void keyboardEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                              wl_array* keys);
    static void keyboardLeave(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface);
    static void key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                    std::uint32_t key, std::uint32_t state);
    static void modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    static void repeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay);

    void pointerAt(wl_fixed_t x, wl_fixed_t y);
    void showCursor();
    // A key of the keymap went down (again, when it repeats) or up.
    void keyEvent(xkb_keycode_t code, bool down);
    void dropKeymap();

    WaylandDisplay& display_;
    WaylandWindows& windows_;
    WaylandInputQueue& input_;
    const WaylandScreens& screens_;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_surface* pointerSurface_ = nullptr;
    POINT pointerAt_{};
    std::uint32_t enterSerial_ = 0;
    std::uint32_t lastSerial_ = 0;
    // The wheel's turn in the frame being read: notches when the compositor counts them.
    int notches_ = 0;
    double scrolled_ = 0;
    bool discrete_ = false;

    wl_cursor_theme* cursorTheme_ = nullptr;  // loaded at the first cursor shown
    bool themeTried_ = false;
    wl_surface* cursorSurface_ = nullptr;
    HCURSOR cursor_ = nullptr;

    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    wl_surface* keyboardFocus_ = nullptr;
    int repeatRate_ = 25;  // a second
    int repeatDelay_ = 600;
    std::optional<xkb_keycode_t> repeating_;
    // The keys held and the virtual key each went down as, so that each goes up as it went down.
    std::vector<std::pair<xkb_keycode_t, UINT>> held_;
    DWORD repeatAt_ = 0;
};

}  // namespace vorn::host
