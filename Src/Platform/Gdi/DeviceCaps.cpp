// GetDeviceCaps: every device context here draws for the display, a 32-bit true-colour screen
// at the system DPI (LOGPIXELSX and LOGPIXELSY, which programs scale their fonts and sizes by).
#include <utility>

#include "../Api/Gdi.h"
#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "DeviceContext.h"
#include "Dpi.h"

namespace {

// The screen's size in millimetres at the system DPI, as Windows reports it.
int millimetres(int pixels) {
    return MulDiv(pixels, 254, vorn::gdi::systemDpi() * 10);
}

// The answers that do not change with the screen.
constexpr std::pair<int, int> kFixed[] = {
    {DRIVERVERSION, 0x4000},
    {TECHNOLOGY, DT_RASDISPLAY},
    {BITSPIXEL, 32},
    {PLANES, 1},
    {NUMBRUSHES, -1},
    {NUMPENS, -1},
    {NUMFONTS, 0},
    {NUMCOLORS, -1},
    {RASTERCAPS, RC_BITBLT | RC_BITMAP64},
    {ASPECTX, 36},
    {ASPECTY, 36},
    {ASPECTXY, 51},
    {SIZEPALETTE, 0},
    {NUMRESERVED, 0},
    {COLORRES, 24},
    {VREFRESH, 60},
};

}  // namespace

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (vorn::gdi::findDc(hdc) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    SIZE screen = vorn::host::current().screenSize();
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return vorn::gdi::systemDpi();
        case HORZRES:
        case DESKTOPHORZRES: return screen.cx;
        case VERTRES:
        case DESKTOPVERTRES: return screen.cy;
        case HORZSIZE: return millimetres(screen.cx);
        case VERTSIZE: return millimetres(screen.cy);
        default: break;
    }
    for (const auto& [capability, value] : kFixed) {
        if (capability == index) return value;
    }
    return 0;
}
