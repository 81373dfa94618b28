// The STATIC control: text (left, centred or right, word-wrapped, with or without & prefixes), an
// icon or a bitmap, on the brush its parent gives in WM_CTLCOLORSTATIC. Clicks go to the window
// beneath. A bitmap is drawn at its own size from the top left, and setting one sizes the
// control to it. A border or client edge is drawn around the client area.
#include <string>
#include <utility>

#include "../Api/Gdi.h"
#include "ChildFrame.h"
#include "SystemClasses.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

constexpr int kFontSlot = 0;
constexpr int kImageSlot = sizeof(LONG_PTR);  // the icon or the bitmap

// The DrawText format of each text style; the others draw no text.
constexpr std::pair<DWORD, UINT> kTextFormats[] = {
    {SS_LEFT, DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS},
    {SS_CENTER, DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS},
    {SS_RIGHT, DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS},
    {SS_SIMPLE, DT_LEFT | DT_SINGLELINE},
    {SS_LEFTNOWORDWRAP, DT_LEFT | DT_EXPANDTABS},
};

void drawText(HWND hwnd, HDC hdc, DWORD style, const RECT& client) {
    DWORD type = style & SS_TYPEMASK;
    for (const auto& [textStyle, format] : kTextFormats) {
        if (textStyle != type) continue;
        UINT flags = format | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
        if (style & SS_CENTERIMAGE) flags = (flags & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        auto font = reinterpret_cast<HFONT>(GetWindowLongPtrA(hwnd, kFontSlot));
        HGDIOBJ oldFont =
            SelectObject(hdc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
        int oldMode = SetBkMode(hdc, TRANSPARENT);
        if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        RECT area = client;
        const std::string& text = windows().find(hwnd)->text;
        DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &area, flags);
        SetBkMode(hdc, oldMode);
        SelectObject(hdc, oldFont);
        return;
    }
}

void drawBitmap(HDC hdc, HBITMAP bitmap) {
    BITMAP size{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof size, &size) == 0) return;
    HDC memory = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(hdc, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// STM_SETIMAGE: the image of the control's own type; a bitmap also gives the control its size.
LRESULT setImage(HWND hwnd, WPARAM type, LPARAM image) {
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & SS_TYPEMASK;
    bool fits =
        (type == IMAGE_BITMAP && style == SS_BITMAP) || (type == IMAGE_ICON && style == SS_ICON);
    if (!fits) return 0;
    LONG_PTR previous = SetWindowLongPtrA(hwnd, kImageSlot, image);
    BITMAP size{};
    if (type == IMAGE_BITMAP && image != 0 &&
        GetObjectA(reinterpret_cast<HBITMAP>(image), sizeof size, &size) != 0) {
        SetWindowPos(hwnd, nullptr, 0, 0, size.bmWidth, size.bmHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    return previous;
}

void paint(HWND hwnd) {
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
    FillRect(hdc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE));
    auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if ((style & SS_TYPEMASK) == SS_ICON) {
        auto icon = reinterpret_cast<HICON>(GetWindowLongPtrA(hwnd, kImageSlot));
        if (icon != nullptr) DrawIconEx(hdc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    } else if ((style & SS_TYPEMASK) == SS_BITMAP) {
        drawBitmap(hdc, reinterpret_cast<HBITMAP>(GetWindowLongPtrA(hwnd, kImageSlot)));
    } else {
        drawText(hwnd, hdc, style, client);
    }
    EndPaint(hwnd, &ps);
    paintChildFrame(hwnd);
}

}  // namespace

LRESULT CALLBACK Static_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_GETDLGCODE: return DLGC_STATIC;  // a label: its & mnemonic moves on to the next
        case WM_PAINT: paint(hwnd); return 0;
        case WM_ERASEBKGND: return 1;  // the paint fills the background
        case WM_SETTEXT:
        case WM_ENABLE: {
            LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return msg == WM_SETTEXT ? result : 0;
        }
        case WM_SETFONT:
            SetWindowLongPtrA(hwnd, kFontSlot, static_cast<LONG_PTR>(wParam));
            if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return GetWindowLongPtrA(hwnd, kFontSlot);
        case STM_SETICON: {
            LONG_PTR previous = SetWindowLongPtrA(hwnd, kImageSlot, static_cast<LONG_PTR>(wParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return previous;
        }
        case STM_GETICON: return GetWindowLongPtrA(hwnd, kImageSlot);
        case STM_SETIMAGE: return setImage(hwnd, wParam, lParam);
        case STM_GETIMAGE: return GetWindowLongPtrA(hwnd, kImageSlot);
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace vorn::user
