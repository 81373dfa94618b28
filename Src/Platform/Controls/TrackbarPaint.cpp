/*
 * Paints the whole trackbar from back to front: background, channel, thumb, focus rectangle. The
 * geometry comes from the caller, so what is drawn matches what mouse presses are tested against.
 */
#include "../Api/Gdi.h"
#include "../Api/User.h"
#include "Trackbar.h"

namespace vorn::controls {

void paintTrackbar(HWND hwnd, const TrackbarGeometry& geometry, bool focused) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc == nullptr) return;
    RECT client;
    GetClientRect(hwnd, &client);
    HWND parent = GetParent(hwnd);
    auto brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageA(
                                         parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                         reinterpret_cast<LPARAM>(hwnd)))
                                   : nullptr;
    // The parent may return no brush, or there may be no parent; the button face colour then fills
    // in.
    FillRect(hdc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    RECT channel = geometry.channel;
    DrawEdge(hdc, &channel, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    RECT thumb = geometry.thumb;
    if (!IsWindowEnabled(hwnd)) {
        // Without BF_MIDDLE the inside stays unfilled, so the channel shows through a disabled
        // thumb.
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_SOFT);
    } else {
        DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    if (focused) DrawFocusRect(hdc, &client);
    EndPaint(hwnd, &ps);
}

}  // namespace vorn::controls
