// The trackbar "msctls_trackbar32": a thumb dragged along a channel, moved by a click beside it
// a page at a time (repeating while the button is held), by the arrow, page, Home and End keys
// and by the wheel. Each move is told to the parent as WM_HSCROLL (WM_VSCROLL for TBS_VERT) with
// the TB_ code, and TB_ENDTRACK when the move is over.
#include <map>
#include <optional>

#include "../Api/CommCtrl.h"
#include "../Api/Gdi.h"
#include "../Api/User.h"
#include "../User/WindowTable.h"
#include "Trackbar.h"
#include "TrackbarModel.h"

namespace vorn::controls {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// The first repeat waits longer than the later ones, so a short click moves a single page.
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;
constexpr int kWheelLines = 3;

// PageUp and PageDown are fixed at the press and kept until release, even if the pointer crosses
// the thumb.
enum class Held { None, Thumb, PageUp, PageDown };

struct TrackbarState {
    TrackbarModel model;
    Held held = Held::None;
    int grab = 0;       // where in the thumb the pointer took it, from its centre
    POINT pointer{};    // while paging: where the button is held
    int wheelRest = 0;  // wheel movement short of a whole notch
    bool focused = false;
};

// State is kept per window from WM_NCCREATE to WM_NCDESTROY. A std::map leaves references to one
// entry valid while entries for other trackbars come and go.
std::map<HWND, TrackbarState>& trackbars() {
    static auto* states = new std::map<HWND, TrackbarState>();
    return *states;
}

TrackbarState* stateOf(HWND hwnd) {
    auto it = trackbars().find(hwnd);
    return it != trackbars().end() ? &it->second : nullptr;
}

bool vertical(HWND hwnd) {
    return (user::styleOf(hwnd) & TBS_VERT) != 0;
}

// Computed afresh from the client size, style and model on each call, so nothing has to be updated
// when the window is resized.
TrackbarGeometry geometryOf(HWND hwnd, const TrackbarState& state) {
    RECT client;
    GetClientRect(hwnd, &client);
    return trackbarGeometry(client, user::styleOf(hwnd), state.model);
}

int along(HWND hwnd, POINT point) {
    return vertical(hwnd) ? point.y : point.x;
}

// Gives back the centre trackbarGeometry placed: an 11 pixel thumb centred on 99 spans 94 to 105,
// and 199 / 2 is 99 again.
int thumbCentre(HWND hwnd, const TrackbarState& state) {
    RECT thumb = geometryOf(hwnd, state).thumb;
    return vertical(hwnd) ? (thumb.top + thumb.bottom) / 2 : (thumb.left + thumb.right) / 2;
}

// Only the two thumb codes carry a position, and only its low 16 bits: 70000 arrives as 4464. A
// parent with a wider range has to ask with TBM_GETPOS.
void notify(HWND hwnd, UINT code, LONG pos = 0) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    SendMessageA(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, withPos ? static_cast<WORD>(pos) : 0),
                 reinterpret_cast<LPARAM>(hwnd));
}

void setPos(HWND hwnd, TrackbarState& state, LONG pos, bool redraw) {
    pos = state.model.clamp(pos);
    // An unchanged position causes no repaint.
    if (pos == state.model.pos) return;
    state.model.pos = pos;
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// A keyboard, paging or wheel request: the move, then its notification.
void request(HWND hwnd, TrackbarState& state, UINT code) {
    // The position is stored before the parent is told, so TBM_GETPOS from its handler returns the
    // new one. The code is sent even if the position was already at its limit.
    setPos(hwnd, state, state.model.step(code), true);
    notify(hwnd, code);
}

// With a 200 by 25 client, range 0 to 100 and page 20, a press at x = 150 with the position at 50
// (centre 99) pages to 70 (centre 136) and 90 (centre 173), then stops because the thumb has
// passed the pointer.
void pageTowardPointer(HWND hwnd, TrackbarState& state) {
    int centre = thumbCentre(hwnd, state);
    int at = along(hwnd, state.pointer);
    // Paging stops once the thumb has reached the pointer.
    if (state.held == Held::PageUp && at < centre) request(hwnd, state, TB_PAGEUP);
    if (state.held == Held::PageDown && at > centre) request(hwnd, state, TB_PAGEDOWN);
}

void press(HWND hwnd, TrackbarState& state, POINT point) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    TrackbarGeometry g = geometryOf(hwnd, state);
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    SetCapture(hwnd);
    if (PtInRect(&g.thumb, point)) {
        state.held = Held::Thumb;
        // Remembering the offset keeps the thumb from jumping to centre itself under the pointer
        // on the first move.
        state.grab = along(hwnd, point) - thumbCentre(hwnd, state);
        return;
    }
    state.held = along(hwnd, point) < thumbCentre(hwnd, state) ? Held::PageUp : Held::PageDown;
    state.pointer = point;
    // The first page moves at once; the timer serves only the repeats.
    pageTowardPointer(hwnd, state);
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
}

void drag(HWND hwnd, TrackbarState& state, POINT point) {
    if (state.held == Held::Thumb) {
        LONG pos =
            positionAt(geometryOf(hwnd, state), state.model, along(hwnd, point) - state.grab);
        // Mouse moves too small to reach another position send the parent nothing.
        if (pos == state.model.pos) return;
        setPos(hwnd, state, pos, true);
        notify(hwnd, TB_THUMBTRACK, pos);
    } else if (state.held != Held::None) {
        // Only recorded here; the next timer tick pages toward the new place.
        state.pointer = point;
    }
}

void letGo(HWND hwnd, TrackbarState& state) {
    Held held = state.held;
    if (held == Held::None) return;
    // Cleared first, because ReleaseCapture below sends WM_CAPTURECHANGED, which calls letGo
    // again; that inner call then returns at once and the parent gets a single TB_ENDTRACK.
    state.held = Held::None;
    KillTimer(hwnd, kRepeatTimer);
    if (held == Held::Thumb) notify(hwnd, TB_THUMBPOSITION, state.model.pos);
    notify(hwnd, TB_ENDTRACK);
    if (GetCapture() == hwnd) ReleaseCapture();
}

std::optional<UINT> codeOfKey(WPARAM key) {
    switch (key) {
        case VK_LEFT:
        case VK_UP: return TB_LINEUP;
        case VK_RIGHT:
        case VK_DOWN: return TB_LINEDOWN;
        case VK_PRIOR: return TB_PAGEUP;
        case VK_NEXT: return TB_PAGEDOWN;
        case VK_HOME: return TB_TOP;
        case VK_END: return TB_BOTTOM;
        default: return std::nullopt;
    }
}

// Each whole notch away from the user moves toward the minimum by three lines, as a scroll bar
// scrolls three lines a notch.
void wheel(HWND hwnd, TrackbarState& state, int delta) {
    state.wheelRest += delta;
    // Division truncates toward zero, so both directions keep their remainder: three deltas of 50
    // make 150, which is one notch with 30 left, and -150 gives -1 with -30 left.
    int notches = state.wheelRest / WHEEL_DELTA;
    if (notches == 0) return;
    state.wheelRest -= notches * WHEEL_DELTA;
    LONG move = -static_cast<LONG>(notches) * kWheelLines * state.model.line;
    setPos(hwnd, state, state.model.pos + move, true);
    // One notification is sent however many notches were taken, after the whole move is made.
    notify(hwnd, notches > 0 ? TB_LINEUP : TB_LINEDOWN);
    notify(hwnd, TB_ENDTRACK);
}

// Coordinates are signed: with the capture held, a pointer left of or above the client area gives
// negative values.
POINT pointOf(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

LRESULT onTrackbarMessage(HWND hwnd, TrackbarState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    TrackbarModel& m = state.model;
    // For the position and range messages wParam is the redraw flag; the others do not use it.
    bool redraw = wParam != 0;
    switch (msg) {
        case TBM_GETPOS: return m.pos;
        case TBM_GETRANGEMIN: return m.min;
        case TBM_GETRANGEMAX: return m.max;
        case TBM_SETPOS: setPos(hwnd, state, static_cast<LONG>(lParam), redraw); return 0;
        case TBM_SETRANGE:
            // Both ends are packed as signed 16-bit values, so a range beyond -32768 to 32767
            // needs TBM_SETRANGEMIN and TBM_SETRANGEMAX.
            m.setRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            break;
        case TBM_SETRANGEMIN: m.setRange(static_cast<LONG>(lParam), m.max); break;
        case TBM_SETRANGEMAX: m.setRange(m.min, static_cast<LONG>(lParam)); break;
        case TBM_SETLINESIZE: {
            LONG old = m.line;
            m.line = static_cast<LONG>(lParam);
            return old;
        }
        case TBM_GETLINESIZE: return m.line;
        case TBM_SETPAGESIZE: {
            LONG old = m.page;
            m.page = static_cast<LONG>(lParam);
            // From now on setRange leaves the page size alone.
            m.pageChosen = true;
            return old;
        }
        case TBM_GETPAGESIZE: return m.page;
        case TBM_GETTHUMBRECT:
        case TBM_GETCHANNELRECT:
            if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
                TrackbarGeometry g = geometryOf(hwnd, state);
                *rect = msg == TBM_GETTHUMBRECT ? g.thumb : g.channel;
            }
            return 0;
        default: return 0;
    }
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT onInput(HWND hwnd, TrackbarState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click;
        // it must press too, or every other fast click would be lost.
        case WM_LBUTTONDBLCLK: press(hwnd, state, pointOf(lParam)); return 0;
        case WM_MOUSEMOVE: drag(hwnd, state, pointOf(lParam)); return 0;
        case WM_LBUTTONUP: letGo(hwnd, state); return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer && state.held != Held::None) {
                pageTowardPointer(hwnd, state);
                // Setting a timer with the same id replaces it, which turns the long first delay
                // into the short repeat.
                SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            }
            return 0;
        case WM_KEYDOWN:
            if (std::optional<UINT> code = codeOfKey(wParam)) request(hwnd, state, *code);
            return 0;
        case WM_KEYUP:
            // Ends the move only for keys that could have started one.
            if (codeOfKey(wParam)) notify(hwnd, TB_ENDTRACK);
            return 0;
        case WM_MOUSEWHEEL: wheel(hwnd, state, static_cast<SHORT>(HIWORD(wParam))); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT CALLBACK Trackbar_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // Replaces any entry left under the same handle value, so a new window starts with default
        // state.
        trackbars().insert_or_assign(hwnd, TrackbarState{});
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    TrackbarState* state = stateOf(hwnd);
    if (state == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg >= TBM_GETPOS && msg <= TBM_GETCHANNELRECT) {
        return onTrackbarMessage(hwnd, *state, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_NCDESTROY:
            // The state pointer is dead after this line; later messages for the window find no
            // state and go to DefWindowProcA.
            trackbars().erase(hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_PAINT: paintTrackbar(hwnd, geometryOf(hwnd, *state), state->focused); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        // Without this a dialog would take the arrow keys to move the focus between its controls.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            state->focused = msg == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_CAPTURECHANGED:
            // Losing the capture to another window ends the drag or paging just as releasing the
            // button does.
            if (reinterpret_cast<HWND>(lParam) != hwnd) letGo(hwnd, *state);
            return 0;
        // The thumb is drawn differently when disabled, so a change needs a repaint.
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
        default:
            if (!IsWindowEnabled(hwnd) && msg >= WM_KEYDOWN && msg <= WM_MOUSEWHEEL) return 0;
            return onInput(hwnd, *state, msg, wParam, lParam);
    }
}

}  // namespace vorn::controls
