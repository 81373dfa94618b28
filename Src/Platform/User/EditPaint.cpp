#include "EditPaint.h"

#include <algorithm>

#include "../Api/Gdi.h"
#include "../Gdi/Dpi.h"
#include "ChildFrame.h"
#include "EditState.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// The room between the client edge and the text: left and right, and above.
constexpr int kSideMargin = 2;
constexpr int kTopMargin = 1;

// The parent's brush and colours: WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC for a control that
// takes no typing (read-only or disabled), with the window's colours (the face's) by default.
HBRUSH background(HWND hwnd, HDC hdc) {
    bool still = (styleOf(hwnd) & ES_READONLY) != 0 || !IsWindowEnabled(hwnd);
    int face = still ? COLOR_BTNFACE : COLOR_WINDOW;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(face));
    HWND parent = GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent != nullptr) {
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, still ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                         reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd)));
    }
    return brush != nullptr ? brush : GetSysColorBrush(face);
}

void drawRun(HDC hdc, const EditLayout& layout, std::size_t from, std::size_t to) {
    if (to <= from) return;
    TextOutA(hdc, layout.xOf(from), layout.area.top, layout.shown.data() + from,
             static_cast<int>(to - from));
}

}  // namespace

EditLayout Edit_Layout(HWND hwnd, const std::string& text, std::size_t firstVisible) {
    EditLayout layout;
    DWORD style = styleOf(hwnd);
    layout.shown = (style & ES_PASSWORD) ? std::string(text.size(), '*') : text;
    layout.edges.assign(layout.shown.size() + 1, 0);
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, edit::fontOf(hwnd));
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    layout.lineHeight = tm.tmHeight;
    if (!layout.shown.empty()) {
        SIZE size{};
        GetTextExtentExPointA(hdc, layout.shown.data(), static_cast<int>(layout.shown.size()), 0,
                              nullptr, layout.edges.data() + 1, &size);
    }
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);

    RECT client;
    GetClientRect(hwnd, &client);
    layout.area =
        RECT{client.left + kSideMargin, client.top + kTopMargin,
             std::max(client.left + kSideMargin, client.right - kSideMargin), client.bottom};
    int room = layout.area.right - layout.area.left;
    if (layout.width() <= room) {
        // All of it in view, placed as the style aligns it.
        layout.firstVisible = 0;
        layout.origin = layout.area.left;
        if (style & ES_CENTER) layout.origin += (room - layout.width()) / 2;
        if (style & ES_RIGHT) layout.origin = layout.area.right - layout.width();
    } else {
        layout.firstVisible = std::min(firstVisible, layout.shown.size());
        layout.origin = layout.area.left - layout.edges[layout.firstVisible];
    }
    return layout;
}

std::size_t Edit_ScrollFor(const EditLayout& layout, std::size_t caret) {
    int room = layout.area.right - layout.area.left;
    if (layout.width() <= room) return 0;
    const std::vector<int>& edges = layout.edges;
    std::size_t last = layout.shown.size();
    caret = std::min(caret, last);
    std::size_t first = std::min(layout.firstVisible, caret);
    while (edges[caret] - edges[first] > room) ++first;
    while (first > 0 && edges[last] - edges[first - 1] <= room) --first;
    return first;
}

std::size_t Edit_PositionAt(const EditLayout& layout, int x) {
    for (std::size_t i = 0; i < layout.shown.size(); ++i) {
        int middle = layout.origin + (layout.edges[i] + layout.edges[i + 1]) / 2;
        if (x < middle) return i;
    }
    return layout.shown.size();
}

void Edit_Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc == nullptr) return;
    paintChildFrame(hwnd);
    const std::string& text = windows().find(hwnd)->text;
    EditLayout layout =
        Edit_Layout(hwnd, text, static_cast<std::size_t>(edit::get(hwnd, edit::kFirstVisible)));
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectObject(hdc, edit::fontOf(hwnd));
    FillRect(hdc, &client, background(hwnd, hdc));
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    int oldMode = SetBkMode(hdc, TRANSPARENT);

    std::size_t first = layout.firstVisible, last = layout.shown.size();
    drawRun(hdc, layout, first, last);
    bool focused = edit::hasFlag(hwnd, edit::kFocused);
    auto caret = std::min(static_cast<std::size_t>(edit::get(hwnd, edit::kCaret)), last);
    auto anchor = std::min(static_cast<std::size_t>(edit::get(hwnd, edit::kAnchor)), last);
    std::size_t from = std::max(std::min(caret, anchor), first), to = std::max(caret, anchor);
    if (from < to && (focused || (styleOf(hwnd) & ES_NOHIDESEL) != 0)) {
        RECT marked{layout.xOf(from), layout.area.top, layout.xOf(to),
                    layout.area.top + layout.lineHeight};
        FillRect(hdc, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        drawRun(hdc, layout, from, to);
    }
    if (focused && !edit::hasFlag(hwnd, edit::kCaretOff)) {
        int x = std::clamp(layout.xOf(caret), 0, std::max(0, static_cast<int>(client.right) - 1));
        // One pixel wide at 96 dpi, wider as the DPI grows.
        RECT bar{x, layout.area.top, x + gdi::scaledForDpi(1), layout.area.top + layout.lineHeight};
        FillRect(hdc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

}  // namespace vorn::user
