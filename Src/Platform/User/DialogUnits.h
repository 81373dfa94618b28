// Dialog units: a quarter of a font's average character width across, an eighth of its height
// down. Dialogs measure in their own font's; GetDialogBaseUnits gives the system font's.
#pragma once

#include "../Api/Gdi.h"

namespace vorn::user {

// The average width of the 52 letters, rounded, and the height of the cell.
SIZE baseUnits(HFONT font);

int toPixelsX(int units, const SIZE& base);
int toPixelsY(int units, const SIZE& base);

}  // namespace vorn::user
