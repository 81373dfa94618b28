// GetSystemMetrics: the classic look's fixed sizes, and the monitors' from the host (the screen
// is the primary monitor, the virtual screen bounds them all); the work area through
// SystemParametersInfoA.
#include <utility>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Host/Host.h"

namespace {

// Sizes of the Windows standard scheme at 96 dots per inch.
constexpr std::pair<int, int> kFixed[] = {
    {SM_CXVSCROLL, 16},     {SM_CYHSCROLL, 16},     {SM_CYCAPTION, 19},    {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},       {SM_CXDLGFRAME, 3},     {SM_CYDLGFRAME, 3},    {SM_CYVTHUMB, 16},
    {SM_CXHTHUMB, 16},      {SM_CXICON, 32},        {SM_CYICON, 32},       {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},      {SM_CYMENU, 19},        {SM_CYVSCROLL, 16},    {SM_CXHSCROLL, 16},
    {SM_CXMIN, 112},        {SM_CYMIN, 27},         {SM_CXSIZE, 18},       {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},        {SM_CYFRAME, 4},        {SM_CXDOUBLECLK, 4},   {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75}, {SM_CYICONSPACING, 75}, {SM_CMOUSEBUTTONS, 3}, {SM_CXEDGE, 2},
    {SM_CYEDGE, 2},         {SM_CXSMICON, 16},      {SM_CYSMICON, 16},     {SM_CYSMCAPTION, 15},
};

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
    for (const auto& [metric, value] : kFixed) {
        if (metric == index) return value;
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
