#include "ButtonPaint.h"

#include <algorithm>
#include <string>

#include "../Api/Gdi.h"
#include "../Gdi/Bevel.h"
#include "../Gdi/Dpi.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// The check box's mark is the menu check's size; the gaps are made for 96 dpi.
int markSize() {
    return GetSystemMetrics(SM_CXMENUCHECK);
}
int markGap() {  // between the mark and the label
    return gdi::scaledForDpi(4);
}
int groupIndent() {  // the group box label's distance from the left edge
    return gdi::scaledForDpi(8);
}

void drawLabel(HDC hdc, const std::string& label, RECT area, UINT look,
               UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE) {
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

const std::string& labelOf(HWND hwnd) {
    return windows().find(hwnd)->text;
}

// The label's extent as DrawText lays it out in one line.
RECT labelExtent(HDC hdc, const std::string& label) {
    RECT r{0, 0, 0, 0};
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &r,
              DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    return r;
}

// The font, transparent text and the colour set for drawing labels; put back when it goes.
class LabelContext {
public:
    LabelContext(HDC hdc, HFONT font)
        : hdc_(hdc),
          font_(SelectObject(hdc, font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT))),
          mode_(SetBkMode(hdc, TRANSPARENT)),
          color_(GetTextColor(hdc)) {}
    ~LabelContext() {
        SetTextColor(hdc_, color_);
        SetBkMode(hdc_, mode_);
        SelectObject(hdc_, font_);
    }
    LabelContext(const LabelContext&) = delete;
    LabelContext& operator=(const LabelContext&) = delete;

private:
    HDC hdc_;
    HGDIOBJ font_;
    int mode_;
    COLORREF color_;
};

}  // namespace

void Button_PaintCheck(HWND hwnd, HDC hdc, UINT look, HFONT font, HBRUSH background) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, background);
    bool leftText = (look & kButtonLookLeftText) != 0;
    LONG size = markSize();
    LONG markLeft = leftText ? client.right - size : client.left;
    LONG markTop = client.top + (client.bottom - client.top - size) / 2;
    RECT mark{markLeft, markTop, markLeft + size, markTop + size};
    UINT state = ((look & kButtonLookRadio) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) |
                 ((look & kButtonLookPushed) ? DFCS_PUSHED : 0) |
                 ((look & kButtonLookDisabled) ? DFCS_INACTIVE : 0);
    if (look & kButtonLookIndeterminate) {
        state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    } else if (look & kButtonLookChecked) {
        state |= DFCS_CHECKED;
    }
    DrawFrameControl(hdc, &mark, DFC_BUTTON, state);

    LabelContext context(hdc, font);
    const std::string& label = labelOf(hwnd);
    RECT area = leftText ? RECT{client.left, client.top, mark.left - markGap(), client.bottom}
                         : RECT{mark.right + markGap(), client.top, client.right, client.bottom};
    UINT format = (leftText ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE;
    drawLabel(hdc, label, area, look, format);
    if ((look & kButtonLookFocused) != 0 && !label.empty()) {
        // Around the label as drawn, a pixel out, within the space the label had.
        RECT extent = labelExtent(hdc, label);
        LONG width = std::min(extent.right, area.right - area.left);
        LONG height = std::min(extent.bottom, client.bottom - client.top);
        LONG left = leftText ? area.right - width : area.left;
        LONG top = client.top + (client.bottom - client.top - height) / 2;
        RECT focus{left - 1, top - 1, left + width + 1, top + height + 1};
        IntersectRect(&focus, &focus, &client);
        DrawFocusRect(hdc, &focus);
    }
}

void Button_PaintGroup(HWND hwnd, HDC hdc, UINT look, HFONT font, HBRUSH background) {
    RECT client;
    GetClientRect(hwnd, &client);
    LabelContext context(hdc, font);
    const std::string& label = labelOf(hwnd);
    RECT extent = labelExtent(hdc, label);
    RECT frame{client.left, client.top + extent.bottom / 2, client.right, client.bottom};
    DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
    if (label.empty()) return;
    // The gap: the label on the background, a pixel of space either side.
    LONG indent = groupIndent();
    RECT gap{client.left + indent - 2, client.top,
             std::min(client.right, client.left + indent + extent.right + 2),
             client.top + extent.bottom};
    FillRect(hdc, &gap, background);
    RECT text{client.left + indent, client.top, gap.right, gap.bottom};
    drawLabel(hdc, label, text, look, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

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
