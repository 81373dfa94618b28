// The classic check box and radio button marks that DrawFrameControl draws for DFC_BUTTON:
// a sunken square with a tick, and a sunken round with a dot.
#pragma once

#include "../Api/Types.h"

namespace vorn::gdi {

// Draws into the square centred in rect; state is DrawFrameControl's DFCS_ word.
void CheckMark_DrawBox(HDC hdc, const RECT& rect, UINT state);
void CheckMark_DrawRadio(HDC hdc, const RECT& rect, UINT state);

}  // namespace vorn::gdi
