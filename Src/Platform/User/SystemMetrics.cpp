// GetSystemMetrics: the classic look's sizes at the system DPI, and the monitors' from the host
// (the screen is the primary monitor, the virtual screen bounds them all); the work area through
// SystemParametersInfoA. GetDpiForSystem and GetDpiForWindow.
#include <utility>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Gdi/Dpi.h"
#include "../Host/Host.h"

namespace {

// How a size of the Windows standard scheme follows the system DPI.
enum class Scaling {
    Fixed,         // counts, and the one-pixel lines of borders and 3-D edges
    Scaled,        // grows with the DPI: icons, scroll bars, spacing
    ScaledPlusOne  // a bar that grows with the DPI and keeps its one-pixel line below
};

struct Metric {
    int index;
    int value;  // at 96 dots per inch
    Scaling scaling;
};

constexpr auto F = Scaling::Fixed;
constexpr auto S = Scaling::Scaled;
constexpr auto S1 = Scaling::ScaledPlusOne;

// Sizes of the Windows standard scheme at 96 dots per inch. Captions and menus are their bar
// and a line below it.
constexpr Metric kScheme[] = {
    {SM_CXVSCROLL, 16, S},     {SM_CYHSCROLL, 16, S},     {SM_CYCAPTION, 18, S1},
    {SM_CXBORDER, 1, F},       {SM_CYBORDER, 1, F},       {SM_CXDLGFRAME, 3, F},
    {SM_CYDLGFRAME, 3, F},     {SM_CYVTHUMB, 16, S},      {SM_CXHTHUMB, 16, S},
    {SM_CXICON, 32, S},        {SM_CYICON, 32, S},        {SM_CXCURSOR, 32, F},
    {SM_CYCURSOR, 32, F},      {SM_CYMENU, 18, S1},       {SM_CYVSCROLL, 16, S},
    {SM_CXHSCROLL, 16, S},     {SM_CXMIN, 112, S},        {SM_CYMIN, 27, S},
    {SM_CXSIZE, 18, S},        {SM_CYSIZE, 18, S},        {SM_CXFRAME, 4, S},
    {SM_CYFRAME, 4, S},        {SM_CXDOUBLECLK, 4, F},    {SM_CYDOUBLECLK, 4, F},
    {SM_CXICONSPACING, 75, S}, {SM_CYICONSPACING, 75, S}, {SM_CMOUSEBUTTONS, 3, F},
    {SM_CXEDGE, 2, F},         {SM_CYEDGE, 2, F},         {SM_CXSMICON, 16, S},
    {SM_CYSMICON, 16, S},      {SM_CYSMCAPTION, 14, S1},  {SM_CXMENUCHECK, 13, S},
    {SM_CYMENUCHECK, 13, S},
};

int atSystemDpi(const Metric& metric) {
    switch (metric.scaling) {
        case Scaling::Fixed: return metric.value;
        case Scaling::Scaled: return vorn::gdi::scaledForDpi(metric.value);
        case Scaling::ScaledPlusOne: return vorn::gdi::scaledForDpi(metric.value) + 1;
    }
    return metric.value;
}

LONG workWidth() {
    RECT work = vorn::host::current().desktop().workArea();
    return work.right - work.left;
}

LONG workHeight() {
    RECT work = vorn::host::current().desktop().workArea();
    return work.bottom - work.top;
}

}  // namespace

int WINAPI GetSystemMetrics(int index) {
    vorn::host::ScreenMetrics screen = vorn::host::current().screenMetrics();
    const RECT& primary = screen.primary;
    const RECT& all = screen.virtualScreen;
    switch (index) {
        case SM_CXSCREEN: return primary.right - primary.left;
        case SM_CYSCREEN: return primary.bottom - primary.top;
        case SM_XVIRTUALSCREEN: return all.left;
        case SM_YVIRTUALSCREEN: return all.top;
        case SM_CXVIRTUALSCREEN: return all.right - all.left;
        case SM_CYVIRTUALSCREEN: return all.bottom - all.top;
        case SM_CMONITORS: return screen.monitorCount;
        case SM_CXFULLSCREEN: return workWidth();
        case SM_CYFULLSCREEN: return workHeight() - GetSystemMetrics(SM_CYCAPTION);
        // A maximised window's frame lies just outside the work area.
        case SM_CXMAXIMIZED: return workWidth() + 2 * GetSystemMetrics(SM_CXFRAME);
        case SM_CYMAXIMIZED: return workHeight() + 2 * GetSystemMetrics(SM_CYFRAME);
        default: break;
    }
    for (const Metric& metric : kScheme) {
        if (metric.index == index) return atSystemDpi(metric);
    }
    return 0;  // as Windows answers for an index it does not know
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT, PVOID param, UINT) {
    if (action != SPI_GETWORKAREA || param == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(param) = vorn::host::current().desktop().workArea();
    return TRUE;
}

UINT WINAPI GetDpiForSystem() {
    return static_cast<UINT>(vorn::gdi::systemDpi());
}

UINT WINAPI GetDpiForWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return GetDpiForSystem();
}
