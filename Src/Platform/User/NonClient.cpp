/*
 * Works out a window's frame and caption from its style bits, and uses the same insets to
 * hit-test, to paint and to answer AdjustWindowRectEx, so that these agree. In frameInsets() the
 * left, right and bottom are the frame's thickness and the top is that plus the caption, so top
 * minus left gives the caption height wherever it is needed. closeBox() works in window
 * coordinates; nonClientHitTest() shifts it to the screen, while paintFrame() draws it as it is.
 */
#include "NonClient.h"

#include <algorithm>

#include "../Gdi/Bevel.h"
#include "../Gdi/DeviceContext.h"
#include "../Gdi/Dpi.h"
#include "../Gdi/Region.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// The first style that matches wins, so a thick frame hides the others. WS_CAPTION contains the
// WS_DLGFRAME bit, so a captioned window without a thick frame gets the dialog frame's width.
int frameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        return GetSystemMetrics(SM_CXDLGFRAME);
    }
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int captionHeight(DWORD style, DWORD exStyle) {
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; both must be set, or a merely bordered
    // window would get a caption.
    if ((style & WS_CAPTION) != WS_CAPTION) return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// A small cross in the middle of the close box, as long and thick as the box is large: seven
// pixels across and two thick in the box of 96 dpi.
void drawCross(HDC hdc, const RECT& box) {
    LONG side = box.right - box.left;
    // A box 17 wide gives reach 3 and thickness 2, so d runs from -3 to 3 in seven steps. The
    // lower limits keep the cross visible in a tiny box.
    LONG reach = std::max<LONG>(1, side / 5), thickness = std::max<LONG>(2, side / 7);
    LONG cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    for (LONG d = -reach; d <= reach; ++d) {
        for (LONG t = 0; t < thickness; ++t) {
            SetPixel(hdc, cx + d + t, cy + d, 0);
            SetPixel(hdc, cx + d + t, cy - d, 0);
        }
    }
}

}  // namespace

RECT closeBox(const Window& window) {
    RECT in = frameInsets(window.style, window.exStyle);
    int caption = in.top - in.left;
    if (caption <= 0 || (window.style & WS_SYSMENU) == 0) return RECT{0, 0, 0, 0};
    LONG width = window.rect.right - window.rect.left;
    // With a frame of 3, a caption of 19 and a window 200 wide, side is 15 and the box is {180, 5,
    // 195, 19}: 15 wide and 14 high, two pixels clear of the frame at the top and right.
    LONG side = caption - 4;
    LONG right = width - in.right - 2;
    LONG top = in.left + 2;
    return RECT{right - side, top, right, top + side - 1};
}

RECT frameInsets(DWORD style, DWORD exStyle) {
    int frame = frameWidth(style, exStyle);
    if (exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
    return RECT{frame, frame + captionHeight(style, exStyle), frame, frame};
}

LRESULT nonClientHitTest(const Window& window, POINT p) {
    RECT r = screenRect(window);
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) return HTNOWHERE;
    RECT in = frameInsets(window.style, window.exStyle);
    bool left = p.x < r.left + in.left, right = p.x >= r.right - in.right;
    // Compared with in.left, not in.top: in.top includes the caption, which would then count as
    // the top border.
    bool top = p.y < r.top + in.left, bottom = p.y >= r.bottom - in.bottom;
    if (!left && !right && !top && !bottom) {
        if (p.y >= r.top + in.top) return HTCLIENT;
        RECT close = closeBox(window);
        bool onClose = p.x >= r.left + close.left && p.x < r.left + close.right &&
                       p.y >= r.top + close.top && p.y < r.top + close.bottom;
        return onClose ? HTCLOSE : HTCAPTION;
    }
    // Only a thick frame gives sizing codes. With insets of 3 and the window at (100, 100), the
    // point (101, 101) is HTTOPLEFT with a thick frame and HTBORDER without one.
    if ((window.style & WS_THICKFRAME) == 0) return HTBORDER;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
}

void paintFrame(const Window& window, const std::shared_ptr<gdi::PixelBuffer>& surface) {
    RECT in = frameInsets(window.style, window.exStyle);
    if (in.left == 0 && in.top == 0) return;
    RECT whole{0, 0, surface->width, surface->height};
    HDC hdc = gdi::createDc(surface, POINT{0, 0}, gdi::Region(whole));
    if (hdc == nullptr) return;
    gdi::Bevel_Draw(hdc, whole, gdi::kBevelRaised | gdi::kBevelFill);
    int caption = in.top - in.left;
    if (caption > 0) {
        // One row shorter than the caption: with a frame of 3 and a caption of 19 the bar fills
        // rows 3 to 20, and row 21 keeps the frame's face above the client area.
        RECT bar{in.left, in.left, whole.right - in.right, in.left + caption - 1};
        FillRect(hdc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
        SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
        SetBkMode(hdc, TRANSPARENT);
        HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        RECT text = bar;
        text.left += gdi::scaledForDpi(4);
        DrawTextA(hdc, window.text.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(hdc, old);
        RECT close = closeBox(window);
        if (close.right > close.left) {
            gdi::Bevel_Draw(hdc, close, gdi::kBevelRaised | gdi::kBevelFill);
            drawCross(hdc, close);
        }
    }
    gdi::deleteDc(hdc);
}

}  // namespace vorn::user

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    (void)menu;
    if (rect == nullptr) return FALSE;
    // Grows a client rectangle into a window rectangle. With a frame of 3 and a caption of 19, {0,
    // 0, 100, 50} becomes {-3, -22, 103, 53}.
    RECT in = vorn::user::frameInsets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}
