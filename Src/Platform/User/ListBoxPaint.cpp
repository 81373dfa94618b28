/*
 * Draws a list box and works out its scroll bar. One geometry, computed from the client area and
 * the items, serves painting, hit testing and thumb dragging, so what is drawn and what the mouse
 * meets agree. ListBox_Paint fills the item area, draws rows from the top index down, then the
 * focus rectangle, and last the scroll bar in the strip at the right. The geometry holds no state
 * and has to be computed again after the items, the page or the top index change.
 */
#include "ListBoxPaint.h"

#include <algorithm>

#include "../Api/Gdi.h"
#include "../Gdi/Dpi.h"

namespace vorn::user {

namespace {

// The shortest thumb, half a thumb's breadth; the text's indent made for 96 dpi.
int minThumb() {
    return GetSystemMetrics(SM_CYVTHUMB) / 2;
}
int textIndent() {
    return gdi::scaledForDpi(2);
}

int height(const RECT& r) {
    return r.bottom - r.top;
}

// A small black triangle pointing up or down, in the middle of box: four rows in the button of
// 96 dpi, a row more for each four pixels the button is wider.
void drawArrow(HDC hdc, const RECT& box, bool up, bool pressed) {
    // A button 16 wide gets 16 / 4 = 4 rows, which are 1, 3, 5 and 7 pixels wide. Pressing moves
    // the arrow one pixel right and down.
    int rows = std::max(1, static_cast<int>(box.right - box.left) / 4);
    int cx = (box.left + box.right) / 2 - 1 + (pressed ? 1 : 0);
    int cy = (box.top + box.bottom) / 2 - rows / 2 + (pressed ? 1 : 0);
    HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    for (int row = 0; row < rows; ++row) {
        int half = up ? row : rows - 1 - row;
        RECT line{cx - half, cy + row, cx + half + 1, cy + row + 1};
        FillRect(hdc, &line, ink);
    }
}

void drawButton(HDC hdc, const RECT& box, bool pressed) {
    RECT r = box;
    if (pressed) {
        DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE);
    } else {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// The classic track: white and the face colour in a checkerboard; the held part darker.
void drawTrack(HDC hdc, const RECT& track, const RECT& held) {
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE);
    for (int y = track.top; y < track.bottom; ++y) {
        for (int x = track.left; x < track.right; ++x) {
            // The right and bottom edges are exclusive, so the all-zero rectangle passed when no
            // page area is held contains no pixel.
            bool inHeld = x >= held.left && x < held.right && y >= held.top && y < held.bottom;
            bool odd = ((x + y) & 1) != 0;
            SetPixel(hdc, x, y,
                     inHeld ? (odd ? GetSysColor(COLOR_3DDKSHADOW) : face) : (odd ? face : light));
        }
    }
}

void paintScrollBar(HDC hdc, const ScrollBarGeometry& bar, ScrollPart pressed) {
    RECT held{};
    if (pressed == ScrollPart::PageUp) {
        held = RECT{bar.track.left, bar.track.top, bar.track.right, bar.thumb.top};
    } else if (pressed == ScrollPart::PageDown) {
        held = RECT{bar.track.left, bar.thumb.bottom, bar.track.right, bar.track.bottom};
    }
    // The track goes first because the thumb is drawn over it. The held area runs from the thumb
    // to one end of the track.
    drawTrack(hdc, bar.track, held);
    drawButton(hdc, bar.up, pressed == ScrollPart::LineUp);
    drawArrow(hdc, bar.up, true, pressed == ScrollPart::LineUp);
    drawButton(hdc, bar.down, pressed == ScrollPart::LineDown);
    drawArrow(hdc, bar.down, false, pressed == ScrollPart::LineDown);
    if (!IsRectEmpty(&bar.thumb)) drawButton(hdc, bar.thumb, false);
}

}  // namespace

ScrollBarGeometry ListBox_ScrollBar(const RECT& client, const ListBoxItems& items) {
    ScrollBarGeometry g;
    int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right - client.left);
    // With no room the parts stay empty, and ListBox_ScrollPartAt then answers None for any point.
    if (width <= 0 || height(client) <= 0) return g;
    g.bar = RECT{client.right - width, client.top, client.right, client.bottom};
    // At most half the height each, so the two arrow buttons never overlap in a low list box.
    int arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), height(client) / 2);
    g.up = RECT{g.bar.left, g.bar.top, g.bar.right, g.bar.top + arrow};
    g.down = RECT{g.bar.left, g.bar.bottom - arrow, g.bar.right, g.bar.bottom};
    g.track = RECT{g.bar.left, g.up.bottom, g.bar.right, g.down.top};
    int track = height(g.track);
    int count = std::max(items.count(), 1);
    // The thumb's share of the track is the page's share of the items: a track of 100 with 5 of 20
    // items in view gives 25, unless the shortest thumb is longer.
    int length = std::max(minThumb(), track * items.page() / count);
    if (length >= track) return g;  // no room for a thumb
    int range = items.maxTop();
    // At the highest top index the thumb touches the track's end: with track 100, length 25 and
    // range 15, top 15 gives offset 75.
    int offset = range > 0 ? (track - length) * items.top() / range : 0;
    g.thumb = RECT{g.bar.left, g.track.top + offset, g.bar.right, g.track.top + offset + length};
    return g;
}

ScrollPart ListBox_ScrollPartAt(const ScrollBarGeometry& bar, POINT p) {
    if (!PtInRect(&bar.bar, p)) return ScrollPart::None;
    if (PtInRect(&bar.up, p)) return ScrollPart::LineUp;
    if (PtInRect(&bar.down, p)) return ScrollPart::LineDown;
    if (PtInRect(&bar.thumb, p)) return ScrollPart::Thumb;
    // The point is now in the track. Without a thumb there is no above or below to page towards.
    if (IsRectEmpty(&bar.thumb)) return ScrollPart::None;
    return p.y < bar.thumb.top ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int ListBox_TopForThumbAt(const ScrollBarGeometry& bar, const ListBoxItems& items, int y) {
    int room = height(bar.track) - height(bar.thumb);
    int range = items.maxTop();
    if (room <= 0 || range <= 0) return items.top();
    int offset = std::clamp(y - static_cast<int>(bar.track.top), 0, room);
    // Adding half the room rounds to the nearest index. With room 75 and range 15, an offset of 38
    // gives (570 + 37) / 75 = 8, whose own thumb offset is 40; index 7 would lie at 35.
    return (offset * range + room / 2) / room;
}

RECT ListBox_ItemArea(const RECT& client, bool scrollBar) {
    RECT area = client;
    if (scrollBar) area.right = std::max(area.left, area.right - GetSystemMetrics(SM_CXVSCROLL));
    return area;
}

void ListBox_Paint(HDC hdc, const RECT& client, HBRUSH brush, const ListBoxLook& look) {
    const ListBoxItems& items = *look.items;
    RECT area = ListBox_ItemArea(client, look.scrollBar);
    FillRect(hdc, &area, brush);

    HGDIOBJ oldFont =
        SelectObject(hdc, look.font != nullptr ? look.font : GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    // Read before the loop, which changes the text colour for each row.
    COLORREF itemColor = look.enabled ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    auto rowRect = [&](int index) {
        int y = area.top + (index - items.top()) * look.itemHeight;
        return RECT{area.left, y, area.right, y + look.itemHeight};
    };
    for (int i = items.top(); i < items.count(); ++i) {
        RECT row = rowRect(i);
        // A row that is only partly in view is still drawn; its text rectangle is cut at the
        // area's bottom.
        if (row.top >= area.bottom) break;
        bool selected = i == items.selection();
        if (selected) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : itemColor);
        RECT text{row.left + textIndent(), row.top, row.right, std::min(row.bottom, area.bottom)};
        const std::string& label = items.text(i);
        DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &text,
                  DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (look.focused) {
        // An empty list gives caret 0, so the focus rectangle shows where the first item would be.
        int caret = std::clamp(look.caret, 0, std::max(items.count() - 1, 0));
        RECT focus = rowRect(caret);
        if (caret >= items.top() && focus.top < area.bottom) DrawFocusRect(hdc, &focus);
    }
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, oldFont);

    if (look.scrollBar) paintScrollBar(hdc, ListBox_ScrollBar(client, items), look.pressed);
}

}  // namespace vorn::user
