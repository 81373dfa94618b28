// The look of the LISTBOX control: its items in rows of the item height, the selected one in the
// highlight colours, the focus rectangle, and a plain vertical scroll bar (two arrow buttons, the
// track and the thumb) at the right of the client area; with the scroll bar's geometry, which
// the control's mouse handling shares.
#pragma once

#include "../Api/User.h"
#include "ListBoxItems.h"

namespace vorn::user {

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// The scroll bar's parts in client coordinates; all empty when it is not shown.
struct ScrollBarGeometry {
    RECT bar{}, up{}, down{}, track{}, thumb{};
};

// FIXME: the scroll bar lies inside the client area, drawn by the control, instead of being a
// non-client scroll bar of WS_VSCROLL.
ScrollBarGeometry ListBox_ScrollBar(const RECT& client, const ListBoxItems& items);
ScrollPart ListBox_ScrollPartAt(const ScrollBarGeometry& bar, POINT client);
// The top index that puts the thumb's top edge nearest to y.
int ListBox_TopForThumbAt(const ScrollBarGeometry& bar, const ListBoxItems& items, int y);

// What the control tells the painter.
struct ListBoxLook {
    const ListBoxItems* items = nullptr;
    HFONT font = nullptr;
    int itemHeight = 1;
    int caret = 0;
    bool focused = false;
    bool enabled = true;
    bool scrollBar = false;  // WS_VSCROLL and more items than fit
    ScrollPart pressed = ScrollPart::None;
};

// The client area less the scroll bar: where the items go.
RECT ListBox_ItemArea(const RECT& client, bool scrollBar);

// Paints the whole client area into hdc; brush is the background from WM_CTLCOLORLISTBOX and
// the text colour already selected into hdc is the items' own.
void ListBox_Paint(HDC hdc, const RECT& client, HBRUSH brush, const ListBoxLook& look);

}  // namespace vorn::user
