// Which parts of which windows are owed a WM_PAINT: invalidation and validation of update
// regions, and the order in which the message loop asks windows to paint.
#pragma once

#include "WindowTypes.h"

namespace vorn::user {

// Adds part of the client area (all of it when area is null) to the update region. A parent
// without WS_CLIPCHILDREN paints over its children, so the children under the area are owed
// paint too.
void invalidateWindow(Window& window, const RECT* area, bool erase);
// Takes part of the client area (all when null) out of the update region.
void validateWindow(Window& window, const RECT* area);

// The window is about to paint area (client coordinates). A parent without WS_CLIPCHILDREN
// paints over its children there, so they are owed paint after it: also those that were made,
// shown or painted since the area became invalid.
void invalidateChildrenUnder(Window& window, const RECT& area);

// A child hid, went away or moved: the parent's area it covered (in the parent's client
// coordinates), and the siblings that show through it with every window inside them, are owed
// paint.
void invalidateUncovered(Window& parent, const RECT& area, HWND leaving);

// The next window that is visible and has an update region: the top-level windows from the
// topmost, each before its children. Null when none (or none that passes the filter).
HWND nextWindowToPaint(HWND filter);

}  // namespace vorn::user
