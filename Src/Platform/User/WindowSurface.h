// Window pixels: each top-level window's buffer, the part of it a window may draw in, the device
// contexts on windows, and the hand-over of drawn windows to the host.
#pragma once

#include <memory>

#include "WindowTypes.h"

namespace vorn::user {

// The top-level window's buffer at the window's size (made on first use; kept content on a
// change of size, the new part black).
std::shared_ptr<gdi::PixelBuffer> surfaceOf(Window& topLevel);

// The pixels of the window's client area that drawing may touch, in its top-level window's
// buffer: cut to every ancestor's client area, less the visible children under WS_CLIPCHILDREN
// and the visible siblings above it under WS_CLIPSIBLINGS; empty while it or an ancestor is
// hidden.
gdi::Region visibleClientRegion(const Window& window);

// A device context on the window's client area, clipped to its visible region and, when given,
// to limit (client coordinates).
HDC openWindowDc(Window& window, const gdi::Region* limit);
// The same, kept up to date with the window as it moves, shows and hides (GetDC): a program may
// keep it from one drawing to the next.
HDC openFollowingDc(Window& window);
// A window moved, was sized, shown, hidden, made or destroyed: contexts that follow windows
// bring themselves up to date at their next use.
void noteWindowLayoutChanged();
// A device context on the whole window, frame included, with (0, 0) at the window's corner;
// cut to the ancestors' client areas (GetWindowDC).
HDC openWholeWindowDc(Window& window);
// False when hdc is not one of the window's.
bool closeWindowDc(Window& window, HDC hdc);
void closeAllWindowDcs(Window& window);

// Hands every top-level window drawn in since the last call to the host; true when there was one.
bool presentDrawnWindows();
// Hands the top-level window of hwnd to the host, when it was drawn in, unless a window in it is
// between BeginPaint and EndPaint (its pixels are then half drawn; the paint's own end shows
// them); false when nothing went.
bool presentWindowOf(HWND hwnd);

// A pixel of the window's client area as it stands in the buffer (CLR_INVALID outside it).
COLORREF probePixel(HWND hwnd, int x, int y);

}  // namespace vorn::user
