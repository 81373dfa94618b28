#include "ChildFrame.h"

#include "../Api/Gdi.h"

namespace vorn::user {

void paintChildFrame(HWND hwnd) {
    auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    auto exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    if ((style & WS_CHILD) == 0 || !IsWindowVisible(hwnd)) return;
    if ((style & WS_BORDER) == 0 && (exStyle & WS_EX_CLIENTEDGE) == 0) return;
    // FIXME: a child with a dialog frame or a sizing frame is left as its parent painted it.
    if (style & (WS_DLGFRAME | WS_THICKFRAME)) return;
    RECT frame;
    GetWindowRect(hwnd, &frame);
    OffsetRect(&frame, -frame.left, -frame.top);
    HDC hdc = GetWindowDC(hwnd);
    if (hdc == nullptr) return;
    if (style & WS_BORDER) {
        FrameRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&frame, -1, -1);
    }
    if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(hdc, &frame, EDGE_SUNKEN, BF_RECT);
    ReleaseDC(hwnd, hdc);
}

}  // namespace vorn::user
