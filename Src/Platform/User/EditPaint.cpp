/*
 * Lays out an edit control's single line and paints it. Edit_Layout turns the text into what is
 * shown, measures the edge of each position in the control's font and places the line in the
 * client area. Edit_ScrollFor and Edit_PositionAt work on that finished layout alone and touch
 * neither window nor device context. Edit_Paint builds a fresh layout from the window's text and
 * extra bytes, then draws background, text, selection and caret on top of one another in that
 * order.
 */
#include "EditPaint.h"

#include <algorithm>

#include "../Api/Gdi.h"
#include "../Gdi/Dpi.h"
#include "../Kernel/CodePage.h"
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
    // The colours are set before the parent is asked, so that its handler can replace them in the
    // same hdc.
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

// The range is in text positions, but the bytes drawn come from shown. With a password "aéb" in
// UTF-8, the range 1 to 3 covers the two bytes of é and draws one star.
void drawRun(HDC hdc, const EditLayout& layout, std::size_t from, std::size_t to) {
    if (to <= from) return;
    std::size_t start = layout.shownAt[from];
    TextOutA(hdc, layout.xOf(from), layout.area.top, layout.shown.data() + start,
             static_cast<int>(layout.shownAt[to] - start));
}

// The text as shown, a * standing for each character of a password, and where each of the
// text's positions stands in it.
void showText(EditLayout& layout, bool password) {
    const std::string& text = layout.text;
    // One entry more than the text has bytes, so that the end of the text can be looked up too.
    // For the password "aéb" in UTF-8 shown is "***" and shownAt becomes 0, 1, 1, 2, 3.
    layout.shownAt.assign(text.size() + 1, 0);
    if (!password) {
        layout.shown = text;
        for (std::size_t i = 0; i <= text.size(); ++i) layout.shownAt[i] = i;
        return;
    }
    layout.shown.clear();
    for (const vorn::kernel::AnsiChar& c : vorn::kernel::decodeAnsi(text)) {
        for (std::size_t b = 0; b < c.length; ++b)
            layout.shownAt[c.offset + b] = layout.shown.size();
        layout.shown += '*';
    }
    layout.shownAt[text.size()] = layout.shown.size();
}

// edges[i] for every text position: the extent of the shown text before it. A position inside a
// character, which the control never asks for, stands at the character's start.
void measureEdges(HDC hdc, EditLayout& layout) {
    std::vector<int> shownEdges(layout.shown.size() + 1, 0);
    if (!layout.shown.empty()) {
        SIZE size{};
        // The extents are written from the second entry on, which leaves 0 for the edge before the
        // first character: extents 7 and 14 give edges 0, 7, 14. With no fit count asked for, the
        // maximum extent of 0 is ignored.
        GetTextExtentExPointA(hdc, layout.shown.data(), static_cast<int>(layout.shown.size()), 0,
                              nullptr, shownEdges.data() + 1, &size);
    }
    layout.edges.assign(layout.text.size() + 1, 0);
    for (std::size_t i = 0; i <= layout.text.size(); ++i) {
        std::size_t start = vorn::kernel::ansiCharStart(layout.text, i);
        layout.edges[i] = shownEdges[layout.shownAt[start]];
    }
}

}  // namespace

EditLayout Edit_Layout(HWND hwnd, const std::string& text, std::size_t firstVisible) {
    EditLayout layout;
    DWORD style = styleOf(hwnd);
    layout.text = text;
    showText(layout, (style & ES_PASSWORD) != 0);
    // The screen's context serves for measuring, so a layout can be made outside WM_PAINT. The
    // control's font must be selected first, since the extents depend on it.
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, edit::fontOf(hwnd));
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    layout.lineHeight = tm.tmHeight;
    measureEdges(hdc, layout);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);

    RECT client;
    GetClientRect(hwnd, &client);
    // The right edge never falls left of the left one: a client 3 wide gives left 2 and right
    // max(2, 1) = 2, a room of 0 and not a negative one.
    layout.area =
        RECT{client.left + kSideMargin, client.top + kTopMargin,
             std::max(client.left + kSideMargin, client.right - kSideMargin), client.bottom};
    int room = layout.area.right - layout.area.left;
    if (layout.width() <= room) {
        // All of it in view, placed as the style aligns it.
        layout.firstVisible = 0;
        layout.origin = layout.area.left;
        // With room 100 and width 40 the centred text starts 30 from the left. If both styles are
        // set, ES_RIGHT wins, because it is applied last.
        if (style & ES_CENTER) layout.origin += (room - layout.width()) / 2;
        if (style & ES_RIGHT) layout.origin = layout.area.right - layout.width();
    } else {
        // Text wider than the room ignores the alignment. The origin moves left by the edge of the
        // first visible character, so that xOf(firstVisible) is exactly area.left.
        layout.firstVisible = vorn::kernel::ansiCharStart(text, firstVisible);
        layout.origin = layout.area.left - layout.edges[layout.firstVisible];
    }
    return layout;
}

// Five characters, each 10 wide, in a room of 30, with firstVisible 0 and the caret at 5: the
// first loop drops characters until 50 - 20 fits and gives 2. It ends at the caret at the latest,
// where the difference is 0. The second loop pulls the start back while the whole tail still fits,
// so from firstVisible 4 it also returns to 2, leaving no gap after a deletion.
std::size_t Edit_ScrollFor(const EditLayout& layout, std::size_t caret) {
    int room = layout.area.right - layout.area.left;
    if (layout.width() <= room) return 0;
    const std::vector<int>& edges = layout.edges;
    const std::string& text = layout.text;
    std::size_t last = text.size();
    caret = vorn::kernel::ansiCharStart(text, caret);
    std::size_t first = std::min(layout.firstVisible, caret);
    while (edges[caret] - edges[first] > room) first += vorn::kernel::ansiCharLength(text, first);
    while (first > 0) {
        std::size_t previous = vorn::kernel::ansiCharStart(text, first - 1);
        if (edges[last] - edges[previous] > room) break;
        first = previous;
    }
    return first;
}

std::size_t Edit_PositionAt(const EditLayout& layout, int x) {
    for (const vorn::kernel::AnsiChar& c : vorn::kernel::decodeAnsi(layout.text)) {
        // A click on the left half of a character goes before it, one on the right half after it.
        // With origin 2 and edges 10 and 20 the middle is 17, so x = 16 gives this character and x
        // = 17 moves on.
        int middle =
            layout.origin + (layout.edges[c.offset] + layout.edges[c.offset + c.length]) / 2;
        if (x < middle) return c.offset;
    }
    return layout.text.size();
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
    // This must follow background(), which sets the text colour and lets the parent change it; a
    // disabled control is grey whatever the parent chose.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    int oldMode = SetBkMode(hdc, TRANSPARENT);

    std::size_t first = layout.firstVisible, last = layout.text.size();
    drawRun(hdc, layout, first, last);
    bool focused = edit::hasFlag(hwnd, edit::kFocused);
    // The stored positions are cut to the text because they index the layout's edges.
    auto caret = std::min(static_cast<std::size_t>(edit::get(hwnd, edit::kCaret)), last);
    auto anchor = std::min(static_cast<std::size_t>(edit::get(hwnd, edit::kAnchor)), last);
    // The part of the selection scrolled out on the left is left out. With first at 2, a selection
    // from 0 to 5 is marked from 2 to 5, and one from 0 to 1 gives from > to and marks nothing.
    std::size_t from = std::max(std::min(caret, anchor), first), to = std::max(caret, anchor);
    if (from < to && (focused || (styleOf(hwnd) & ES_NOHIDESEL) != 0)) {
        RECT marked{layout.xOf(from), layout.area.top, layout.xOf(to),
                    layout.area.top + layout.lineHeight};
        // The fill covers the normal text already drawn there, so the run has to be drawn again in
        // the highlight colour.
        FillRect(hdc, &marked, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        drawRun(hdc, layout, from, to);
    }
    if (focused && !edit::hasFlag(hwnd, edit::kCaretOff)) {
        // The bar starts inside the client area even when the caret stands at its edge. The inner
        // max keeps the upper bound from going below 0 in an empty client area, as std::clamp
        // requires.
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
