/*
 * Measures a font on the screen's device context and turns dialog units into pixels with the
 * result. The SIZE from baseUnits is the base that toPixelsX and toPixelsY expect.
 */
#include "DialogUnits.h"

#include <algorithm>

#include "../Api/Kernel.h"
#include "../Api/User.h"

namespace vorn::user {

SIZE baseUnits(HFONT font) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    LONG width = tm.tmAveCharWidth;
    if (GetTextExtentPoint32A(hdc, kLetters, 52, &extent) && extent.cx > 0) {
        // Halving after adding one rounds to nearest: 351 / 26 is 13, and 14 / 2 gives 7 for an
        // average of 6.75.
        width = (extent.cx / 26 + 1) / 2;
    }
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{std::max<LONG>(width, 1), std::max<LONG>(tm.tmHeight, 1)};
}

int toPixelsX(int units, const SIZE& base) {
    return MulDiv(units, base.cx, 4);
}

int toPixelsY(int units, const SIZE& base) {
    return MulDiv(units, base.cy, 8);
}

}  // namespace vorn::user

LONG WINAPI GetDialogBaseUnits() {
    SIZE base = vorn::user::baseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy)));
}
