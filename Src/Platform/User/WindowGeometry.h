// Where a window's client area lies: in the window, in its top-level window's pixel buffer and
// on the screen. The client area is the whole window until non-client frames come; these are the
// only functions that know the offset between the two.
#pragma once

#include "WindowTypes.h"

namespace vorn::user {

// The client area in client coordinates: (0, 0) to its size.
RECT clientRect(const Window& window);
// The client area's (0, 0) in the window's own coordinates.
POINT clientOrigin(const Window& window);

Window& topLevelOf(Window& window);
// The window's (0, 0), and its client area's, in its top-level window's buffer.
POINT surfaceOriginOfWindow(const Window& window);
POINT surfaceOriginOfClient(const Window& window);
// The client area's (0, 0) on the screen.
POINT screenOriginOfClient(const Window& window);

}  // namespace vorn::user
