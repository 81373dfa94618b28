// GetSysColor and GetSysColorBrush with the "Windows Standard" scheme: grey faces, white and black
// bevels, navy selections, a teal desktop.
#include "SystemColors.h"

#include <array>
#include <optional>

#include "../Api/Gdi.h"
#include "../Api/User.h"
#include "GdiObjects.h"

namespace vorn::gdi {

namespace {

constexpr COLORREF kUnused = CLR_INVALID;

constexpr std::array<COLORREF, kSystemColorCount> kScheme = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    kUnused,             // 25
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};

}  // namespace

bool systemColorKnown(int index) {
    return index >= 0 && index < kSystemColorCount &&
           kScheme[static_cast<size_t>(index)] != kUnused;
}

}  // namespace vorn::gdi

DWORD WINAPI GetSysColor(int index) {
    return vorn::gdi::systemColorKnown(index) ? vorn::gdi::kScheme[static_cast<size_t>(index)] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    static std::array<HBRUSH, vorn::gdi::kSystemColorCount> brushes{};
    if (!vorn::gdi::systemColorKnown(index)) {
        return nullptr;
    }
    HBRUSH& brush = brushes[static_cast<size_t>(index)];
    if (brush == nullptr) {
        brush = static_cast<HBRUSH>(vorn::gdi::addObject(
            vorn::gdi::GdiObject{vorn::gdi::Brush{false, GetSysColor(index)}, true}));
    }
    return brush;
}
