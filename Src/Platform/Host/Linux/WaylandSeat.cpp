/*
 * Turns the seat's pointer and keyboard events into entries of the input queue, in screen
 * coordinates and virtual keys. The handlers share the surface under the pointer, the focused
 * surface, the last pointer position and the keys held down; button and wheel events rely on the
 * position that earlier enter or motion events stored. Keys go through the keymap and modifier
 * state the compositor sent before. Repeats are made on this side: nextRepeat tells when one is
 * due and repeatIfDue queues it. The serial of the latest input is kept for requests that must
 * name one.
 */
#include "WaylandSeat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../../Api/User.h"
#include "DesktopHost.h"
#include "WaylandKeys.h"

namespace vorn::host {

namespace {

// The compositor's scroll distance of one wheel notch, where it does not count notches.
constexpr double kScrollPerNotch = 10.0;
// In logical units: the theme is loaded at this times the host's scale, 48 pixels at scale 2.
constexpr int kCursorSize = 24;

// The cursor theme's name for a stock cursor; "left_ptr" for any other.
const char* cursorName(HCURSOR cursor) {
    auto handle = reinterpret_cast<std::uintptr_t>(cursor);
    // A handle below the base would wrap round in the unsigned subtraction, so it becomes 0 and
    // falls to the default arrow. The base plus 32649 gives "hand2".
    switch (handle >= kStockCursorBase ? handle - kStockCursorBase : 0) {
        case 32513: return "xterm";                // IDC_IBEAM
        case 32514: return "watch";                // IDC_WAIT
        case 32515: return "crosshair";            // IDC_CROSS
        case 32516: return "sb_up_arrow";          // IDC_UPARROW
        case 32642: return "bottom_right_corner";  // IDC_SIZENWSE
        case 32643: return "bottom_left_corner";   // IDC_SIZENESW
        case 32644: return "sb_h_double_arrow";    // IDC_SIZEWE
        case 32645: return "sb_v_double_arrow";    // IDC_SIZENS
        case 32646: return "fleur";                // IDC_SIZEALL
        case 32648: return "X_cursor";             // IDC_NO
        case 32649: return "hand2";                // IDC_HAND
        default: return "left_ptr";
    }
}

// Side buttons and the like have no MouseButton here; pointerButton drops them.
std::optional<MouseButton> buttonOf(std::uint32_t code) {
    switch (code) {
        case BTN_LEFT: return MouseButton::Left;
        case BTN_RIGHT: return MouseButton::Right;
        case BTN_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

WaylandSeat::WaylandSeat(WaylandDisplay& display, WaylandWindows& windows, WaylandInputQueue& input,
                         const WaylandScreens& screens)
    : display_(display), windows_(windows), input_(input), screens_(screens) {
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // One surface serves for every cursor shown; showCursor attaches another image to it each
    // time.
    cursorSurface_ = wl_compositor_create_surface(display_.globals().compositor);
    // Without a seat no listener is set, and the pointer and keyboard stay null.
    if (wl_seat* seat = display_.globals().seat) {
        static const wl_seat_listener listener = {.capabilities = capabilities,
                                                  .name = [](void*, wl_seat*, const char*) {}};
        wl_seat_add_listener(seat, &listener, this);
    }
}

WaylandSeat::~WaylandSeat() {
    dropKeymap();
    if (xkb_ != nullptr) xkb_context_unref(xkb_);
    // The keymap objects are local memory and go in any case; the rest belong to the connection
    // and are left alone once it is lost.
    if (display_.lost()) return;
    if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
    if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
    if (cursorSurface_ != nullptr) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_ != nullptr) wl_cursor_theme_destroy(cursorTheme_);
}

void WaylandSeat::capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
    auto* self = static_cast<WaylandSeat*>(data);
    bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    // The event gives the whole set of capabilities each time, so it is compared with what is
    // already held: a pointer is made only when it is new, and released when its bit is gone.
    if (pointer && self->pointer_ == nullptr) {
        self->pointer_ = wl_seat_get_pointer(seat);
        static const wl_pointer_listener listener = {
            .enter = pointerEnter,
            .leave = pointerLeave,
            .motion = pointerMotion,
            .button = pointerButton,
            .axis = pointerAxis,
            .frame = pointerFrame,
            .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
            .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
            .axis_discrete = pointerAxisDiscrete,
            .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
        };
        wl_pointer_add_listener(self->pointer_, &listener, self);
    } else if (!pointer && self->pointer_ != nullptr) {
        wl_pointer_release(self->pointer_);
        self->pointer_ = nullptr;
        // No leave event will come from the released pointer, so the surface under it is forgotten
        // here.
        self->pointerSurface_ = nullptr;
    }
    bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (keyboard && self->keyboard_ == nullptr) {
        self->keyboard_ = wl_seat_get_keyboard(seat);
        static const wl_keyboard_listener listener = {
            .keymap = keymap,
            .enter = keyboardEnter,
            .leave = keyboardLeave,
            .key = key,
            .modifiers = modifiers,
            .repeat_info = repeatInfo,
        };
        wl_keyboard_add_listener(self->keyboard_, &listener, self);
    } else if (!keyboard && self->keyboard_ != nullptr) {
        wl_keyboard_release(self->keyboard_);
        self->keyboard_ = nullptr;
        // No release will arrive to end the repeat, so it ends with the keyboard.
        self->repeating_.reset();
    }
}

void WaylandSeat::pointerAt(wl_fixed_t x, wl_fixed_t y) {
    // Surface coordinates become a screen point by way of the window the surface shows. When there
    // is none, the last position stands.
    if (auto at =
            windows_.screenPoint(pointerSurface_, wl_fixed_to_double(x), wl_fixed_to_double(y))) {
        pointerAt_ = *at;
    }
}

void WaylandSeat::pointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                               wl_fixed_t x, wl_fixed_t y) {
    auto* self = static_cast<WaylandSeat*>(data);
    self->enterSerial_ = serial;
    self->lastSerial_ = serial;
    // The serials above are kept even for a surface that is not one of our windows; nothing else
    // is.
    if (self->windows_.handleOf(surface) == nullptr) return;
    // Must be set first: pointerAt and showCursor both read it.
    self->pointerSurface_ = surface;
    self->pointerAt(x, y);
    // The compositor expects the cursor to be set anew after each enter.
    self->showCursor();
    self->input_.push(waylandinput::Mouse{MouseAction::Move, self->pointerAt_});
}

// The compositor says no more of where the pointer is: it is taken to have gone just past the
// side it was nearest, so that a window it left (an autohiding bar) sees it go.
void WaylandSeat::pointerLeave(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface) {
    auto* self = static_cast<WaylandSeat*>(data);
    self->lastSerial_ = serial;
    if (surface != nullptr && surface == self->pointerSurface_) {
        // Without a shown rectangle there is no side to leave by, and no move is queued.
        if (auto shown = self->windows_.shownRect(surface)) {
            self->pointerAt_ = justOutside(*shown, self->pointerAt_);
            self->input_.push(waylandinput::Mouse{MouseAction::Move, self->pointerAt_});
        }
        // Off a bar that never holds the keyboard, with none of ours holding it, the user went
        // to another program; the compositor tells no more.
        if (self->windows_.keyboardless(surface) && self->keyboardFocus_ == nullptr) {
            self->input_.push(waylandinput::Focus{nullptr, false});
        }
    }
    self->pointerSurface_ = nullptr;
}

void WaylandSeat::pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x,
                                wl_fixed_t y) {
    auto* self = static_cast<WaylandSeat*>(data);
    // A surface that moved under the pointer says where the pointer is on it now; the pointer
    // itself stayed where it was.
    if (self->pointerSurface_ == nullptr || self->windows_.settling(self->pointerSurface_)) return;
    self->pointerAt(x, y);
    self->input_.push(waylandinput::Mouse{MouseAction::Move, self->pointerAt_});
}

void WaylandSeat::pointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                                std::uint32_t button, std::uint32_t state) {
    auto* self = static_cast<WaylandSeat*>(data);
    // Kept before any return, since activation tokens quote the latest serial even when the button
    // itself is not passed on.
    self->lastSerial_ = serial;
    std::optional<MouseButton> which = buttonOf(button);
    if (self->pointerSurface_ == nullptr || !which) return;
    MouseAction action =
        state == WL_POINTER_BUTTON_STATE_PRESSED ? MouseAction::Press : MouseAction::Release;
    // A button event carries no coordinates; the last enter or motion gave them.
    self->input_.push(waylandinput::Mouse{action, self->pointerAt_, *which});
}

void WaylandSeat::pointerAxis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis,
                              wl_fixed_t value) {
    auto* self = static_cast<WaylandSeat*>(data);
    // Distances add up until pointerFrame turns them into notches; horizontal scrolling is not
    // taken.
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) self->scrolled_ += wl_fixed_to_double(value);
    // A compositor before version 5 of the pointer sends no frames: every event stands alone.
    if (wl_pointer_get_version(self->pointer_) < WL_POINTER_FRAME_SINCE_VERSION) {
        pointerFrame(data, nullptr);
    }
}

void WaylandSeat::pointerAxisDiscrete(void* data, wl_pointer*, std::uint32_t axis,
                                      std::int32_t discrete) {
    auto* self = static_cast<WaylandSeat*>(data);
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
    // The notch count comes beside the axis distance for the same turn. The flag makes
    // pointerFrame use the count and drop the distance, so the turn is not told twice.
    self->notches_ += discrete;
    self->discrete_ = true;
}

// The wheel turned in the frame: positive scrolling goes down, towards the user, which is a
// negative turn in WHEEL_DELTA units.
void WaylandSeat::pointerFrame(void* data, wl_pointer*) {
    auto* self = static_cast<WaylandSeat*>(data);
    int notches = self->discrete_
                      ? self->notches_
                      : static_cast<int>(std::lround(self->scrolled_ / kScrollPerNotch));
    // What rounding left over stays for later frames, so slow scrolling still adds up. Three
    // frames of 4.0 give 4 and no notch, then 8 and one notch with -2 left, then 2 and none.
    if (!self->discrete_ && notches != 0) self->scrolled_ -= notches * kScrollPerNotch;
    if (self->discrete_) self->scrolled_ = 0;
    // Cleared in every frame, even with the pointer on no window of ours, so that old notches do
    // not reach a window entered later.
    self->notches_ = 0;
    self->discrete_ = false;
    if (notches != 0 && self->pointerSurface_ != nullptr) {
        // One notch down is -120, WHEEL_DELTA being 120.
        self->input_.push(waylandinput::Wheel{self->pointerAt_, -notches * WHEEL_DELTA});
    }
}

void WaylandSeat::cursorChanged(HCURSOR cursor) {
    // Remembered even when the pointer is elsewhere; pointerEnter shows it later.
    cursor_ = cursor;
    showCursor();
    // The requests are only buffered until a flush, and the new cursor should not wait for the
    // next one.
    display_.flush();
}

void WaylandSeat::showCursor() {
    if (pointer_ == nullptr || pointerSurface_ == nullptr) return;
    int scale = screens_.hostScale();
    // Loaded at first need and tried just once: a theme that failed to load is not tried again at
    // every enter. Its images keep the size of the scale at that moment.
    if (!themeTried_) {
        themeTried_ = true;
        cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), kCursorSize * scale,
                                            display_.globals().shm);
    }
    if (cursorTheme_ == nullptr) return;
    wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, cursorName(cursor_));
    // A theme may lack the wanted name; with no arrow either, the cursor is left as it is.
    if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
    if (cursor == nullptr || cursor->image_count == 0) return;
    // Only the first image is used, so an animated cursor stands still.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    // The buffer belongs to the theme and must not be destroyed here.
    if (buffer == nullptr) return;
    // Tells the compositor that the image has scale pixels to a unit; otherwise it would show
    // scale times too large.
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_attach(cursorSurface_, buffer, 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                             static_cast<std::int32_t>(image->height));
    wl_surface_commit(cursorSurface_);
    // The compositor accepts the request only with the serial of the pointer's enter, not with the
    // latest one. The hotspot is in logical units: 10 pixels at scale 2 is 5.
    wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                          static_cast<std::int32_t>(image->hotspot_x) / scale,
                          static_cast<std::int32_t>(image->hotspot_y) / scale);
}

void WaylandSeat::dropKeymap() {
    if (state_ != nullptr) xkb_state_unref(state_);
    if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
    // The null pointers are what keyEvent, key and modifiers test, so they must not outlive the
    // objects.
    state_ = nullptr;
    keymap_ = nullptr;
}

void WaylandSeat::keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                         std::uint32_t size) {
    auto* self = static_cast<WaylandSeat*>(data);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
        // The descriptor is ours once received, so this path closes it too.
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    if (text == MAP_FAILED) return;
    xkb_keymap* made =
        xkb_keymap_new_from_buffer(self->xkb_, static_cast<const char*>(text), size - 1,
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // The former keymap stays in use when the new text does not compile; it is dropped only once
    // there is a replacement.
    if (made == nullptr) return;
    self->dropKeymap();
    self->keymap_ = made;
    self->state_ = xkb_state_new(made);
}

// The array of keys already down is not read. Their later releases find no entry in held_ and are
// dropped by keyEvent, so no release is told without its press.
void WaylandSeat::keyboardEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                                wl_array*) {
    auto* self = static_cast<WaylandSeat*>(data);
    self->lastSerial_ = serial;
    HWND hwnd = self->windows_.handleOf(surface);
    if (hwnd == nullptr) return;
    self->keyboardFocus_ = surface;
    self->input_.push(waylandinput::Focus{hwnd, true});
}

void WaylandSeat::keyboardLeave(void* data, wl_keyboard*, std::uint32_t serial,
                                wl_surface* surface) {
    auto* self = static_cast<WaylandSeat*>(data);
    self->lastSerial_ = serial;
    // The key's release will go to another surface, so the repeat has to stop here.
    self->repeating_.reset();
    // Keys held as the focus goes are let go there.
    for (const auto& [code, vk] : self->held_) self->input_.push(waylandinput::Key{vk, false, {}});
    self->held_.clear();
    HWND hwnd = self->windows_.handleOf(surface);
    if (surface == self->keyboardFocus_) self->keyboardFocus_ = nullptr;
    if (hwnd != nullptr) self->input_.push(waylandinput::Focus{hwnd, false});
}

void WaylandSeat::keyEvent(xkb_keycode_t code, bool down) {
    if (!down) {
        // The release reports the virtual key stored at the press, not one worked out again:
        // modifiers may have changed in between and would give a keypad key another code.
        auto it = std::find_if(held_.begin(), held_.end(),
                               [code](const auto& each) { return each.first == code; });
        if (it == held_.end()) return;
        input_.push(waylandinput::Key{it->second, false, {}});
        held_.erase(it);
        return;
    }
    // Without a keymap a press cannot be translated; releases, handled above, need none.
    if (state_ == nullptr) return;
    // The code of the key itself, unshifted in the first layout, as Windows reports it.
    const xkb_keysym_t* syms = nullptr;
    // Layout 0, level 0 is the unshifted symbol. A key without one there gives a count of 0 and is
    // passed on as XKB_KEY_NoSymbol.
    int count = xkb_keymap_key_get_syms_by_level(keymap_, code, 0, 0, &syms);
    xkb_keysym_t typedSym = xkb_state_key_get_one_sym(state_, code);
    char utf8[64] = {};
    xkb_state_key_get_utf8(state_, code, utf8, sizeof utf8);
    std::u32string typed = waylandTypedText(typedSym, utf8);
    UINT vk = waylandVirtualKey(count > 0 ? syms[0] : XKB_KEY_NoSymbol, typedSym, code);
    // Text from a key with no virtual key of its own still has to arrive, so it travels under
    // VK_PACKET. With neither code nor text, nothing is queued or held.
    if (vk == 0 && !typed.empty()) vk = VK_PACKET;
    if (vk == 0) return;
    // Repeats come through here as well: each queues another key down, but held_ keeps one entry
    // per key, so one release clears it.
    bool repeat = std::any_of(held_.begin(), held_.end(),
                              [code](const auto& each) { return each.first == code; });
    if (!repeat) held_.emplace_back(code, vk);
    input_.push(waylandinput::Key{vk, true, typed});
}

void WaylandSeat::key(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t,
                      std::uint32_t key, std::uint32_t state) {
    auto* self = static_cast<WaylandSeat*>(data);
    self->lastSerial_ = serial;
    if (self->keyboardFocus_ == nullptr) return;
    // For example, the evdev code 30 becomes 38.
    xkb_keycode_t code = key + 8;  // evdev codes, as the XKB keymap numbers them
    bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    self->keyEvent(code, down);
    // The newest repeating key takes over from an earlier one. A key the keymap marks as not
    // repeating leaves the current repeat running.
    if (down && self->keymap_ != nullptr && xkb_keymap_key_repeats(self->keymap_, code) &&
        self->repeatRate_ > 0) {
        self->repeating_ = code;
        self->repeatAt_ = monotonicTickCount() + static_cast<DWORD>(self->repeatDelay_);
    } else if (!down && self->repeating_ == code) {
        self->repeating_.reset();
    }
}

void WaylandSeat::modifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed,
                            std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    auto* self = static_cast<WaylandSeat*>(data);
    self->lastSerial_ = serial;
    if (self->state_ != nullptr) {
        // Later presses, repeats included, are translated with this state. The compositor gives
        // one effective layout, which goes in as the locked one; the other two layout arguments
        // stay 0.
        xkb_state_update_mask(self->state_, depressed, latched, locked, 0, 0, group);
    }
}

void WaylandSeat::repeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto* self = static_cast<WaylandSeat*>(data);
    self->repeatRate_ = rate;
    self->repeatDelay_ = delay;
    // A rate of 0 means no repeating, and repeatIfDue divides by the rate: a running repeat has to
    // end before it gets there.
    if (rate <= 0) self->repeating_.reset();
}

std::optional<DWORD> WaylandSeat::nextRepeat() const {
    // Nothing to wait for while no key repeats; otherwise the tick from which repeatIfDue will
    // act.
    if (!repeating_) return std::nullopt;
    return repeatAt_;
}

void WaylandSeat::repeatIfDue(DWORD now) {
    if (!repeating_ || tickBefore(now, repeatAt_)) return;
    keyEvent(*repeating_, true);
    // A rate of 25 a second makes 40 ms between repeats. Counting from now rather than from the
    // missed time means a late call gives one repeat, not a burst to catch up.
    repeatAt_ = now + static_cast<DWORD>(1000 / repeatRate_);
}

}  // namespace vorn::host
