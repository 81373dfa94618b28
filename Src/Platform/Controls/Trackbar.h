// The trackbar control's window procedure and painting.
#pragma once

#include "../Api/Types.h"
#include "TrackbarModel.h"

namespace vorn::controls {

LRESULT CALLBACK Trackbar_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
inline constexpr const char* kTrackbarClass = "msctls_trackbar32";

// Background from the parent's WM_CTLCOLORSTATIC, the sunken channel, the raised thumb and,
// with the focus, the focus rectangle.
void paintTrackbar(HWND hwnd, const TrackbarGeometry& geometry, bool focused);

}  // namespace vorn::controls
