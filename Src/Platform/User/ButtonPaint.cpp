#include "ButtonPaint.h"

#include <string>

#include "../Api/Gdi.h"
#include "../Gdi/Bevel.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

void drawLabel(HDC hdc, const std::string& label, RECT area, UINT look) {
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (look & kButtonLookDisabled) {
        // Greyed text is engraved: a white copy a pixel down and right, grey on top.
        RECT lower{area.left + 1, area.top + 1, area.right + 1, area.bottom + 1};
        SetTextColor(hdc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &lower, format);
        SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &area, format);
}

}  // namespace

void Button_PaintPush(HWND hwnd, HDC hdc, UINT look, HFONT font) {
    RECT client;
    GetClientRect(hwnd, &client);
    bool pushed = (look & kButtonLookPushed) != 0;
    // A button held down shows the default button's black frame, as the focus makes it default.
    bool framed = pushed || (look & kButtonLookDefault) != 0;
    UINT bevel = gdi::kBevelFill | (pushed ? gdi::kBevelPushed : gdi::kBevelRaised) |
                 (framed ? gdi::kBevelDefault : 0);
    RECT face = gdi::Bevel_Draw(hdc, client, bevel);
    if (pushed) OffsetRect(&face, 1, 1);

    HGDIOBJ oldFont = SelectObject(hdc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = SetBkMode(hdc, TRANSPARENT);
    COLORREF oldColor = GetTextColor(hdc);
    drawLabel(hdc, windows().find(hwnd)->text, face, look);
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
    SelectObject(hdc, oldFont);

    if (look & kButtonLookFocused) {
        RECT focus = client;
        InflateRect(&focus, framed ? -4 : -3, framed ? -4 : -3);
        DrawFocusRect(hdc, &focus);
    }
}

}  // namespace vorn::user
