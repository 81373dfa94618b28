// The animation control "SysAnimate32": ACM_OPENA reads a clip file, ACM_PLAY and ACM_STOP run
// it through the control's AnimationPlayer, WM_PAINT shows the frame it stands at. Without
// ACS_CENTER an opened clip sizes the window to itself. Its colours come from the parent's
// WM_CTLCOLORSTATIC, as a static control's do, asked whenever the program calls in.
#include "AnimateControl.h"

#include "../Api/CommCtrl.h"
#include "../Api/Gdi.h"
#include "../Gdi/GdiObjects.h"
#include "../User/ChildFrame.h"
#include "AnimationPlayer.h"

namespace vorn::controls {

namespace {

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

// The brush the parent paints the control's background with, and the background colour it
// sets for text, which stands in for the clip's own background under ACS_TRANSPARENT.
void askColours(HWND hwnd, HDC hdc, AnimationPlayer& player) {
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    HWND parent = GetParent(hwnd);
    auto brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageA(
                                         parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                         reinterpret_cast<LPARAM>(hwnd)))
                                   : nullptr;
    std::optional<COLORREF> fill = brush != nullptr ? gdi::brushColor(brush) : std::nullopt;
    player.setColours(fill.value_or(GetSysColor(COLOR_BTNFACE)), GetBkColor(hdc));
}

void refreshColours(HWND hwnd, AnimationPlayer& player) {
    if (HDC hdc = GetDC(hwnd)) {
        askColours(hwnd, hdc, player);
        ReleaseDC(hwnd, hdc);
    }
}

// A clip by file name; an instance with a resource id would name an "AVI" resource, which the
// program's image does not carry. NULL closes the clip.
LRESULT open(HWND hwnd, AnimationPlayer& player, WPARAM instance, LPARAM name) {
    auto* file = reinterpret_cast<const char*>(name);
    if (file == nullptr) {
        player.close();
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    if (instance == 0 || !IS_INTRESOURCE(file)) bytes = readClipFile(file);
    bool opened = bytes && player.open(std::move(*bytes));
    if (!opened) player.close();
    InvalidateRect(hwnd, nullptr, TRUE);
    if (!opened) return FALSE;
    if ((styleOf(hwnd) & ACS_CENTER) == 0) {
        SIZE size = player.clipSize();
        RECT frame{0, 0, size.cx, size.cy};
        AdjustWindowRectEx(&frame, styleOf(hwnd), FALSE,
                           static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
        SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if ((styleOf(hwnd) & ACS_AUTOPLAY) != 0) {
        refreshColours(hwnd, player);
        player.play(-1, 0, 0xFFFF);
    }
    return TRUE;
}

LRESULT play(HWND hwnd, AnimationPlayer& player, WPARAM repeat, LPARAM range) {
    refreshColours(hwnd, player);
    auto count = static_cast<int>(static_cast<UINT>(repeat));
    return player.play(count, LOWORD(range), HIWORD(range)) ? TRUE : FALSE;
}

void paint(HWND hwnd, AnimationPlayer& player) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc == nullptr) return;
    askColours(hwnd, hdc, player);
    player.paint(hdc);
    EndPaint(hwnd, &ps);
    user::paintChildFrame(hwnd);
}

}  // namespace

LRESULT CALLBACK Animate_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) createPlayer(hwnd);
    AnimationPlayer* player = playerOf(hwnd);
    if (player == nullptr || msg == WM_NCDESTROY) {
        destroyPlayer(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_PAINT: paint(hwnd, *player); return 0;
        case WM_ERASEBKGND: return 1;  // the paint fills the background
        case ACM_OPENA: return open(hwnd, *player, wParam, lParam);
        case ACM_PLAY: return play(hwnd, *player, wParam, lParam);
        case ACM_STOP: player->stop(); return TRUE;
        case ACM_ISPLAYING: return player->playing() ? TRUE : FALSE;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace vorn::controls
