// The look of the BUTTON control's kinds: push buttons, check boxes and radio buttons, group
// boxes. The control says which state to show; this draws it in the classic style.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

inline constexpr UINT kButtonLookPushed = 0x01;
inline constexpr UINT kButtonLookFocused = 0x02;
inline constexpr UINT kButtonLookDefault = 0x04;
inline constexpr UINT kButtonLookDisabled = 0x08;
inline constexpr UINT kButtonLookChecked = 0x10;
inline constexpr UINT kButtonLookIndeterminate = 0x20;
inline constexpr UINT kButtonLookLeftText = 0x40;  // the mark at the right, the label before it
inline constexpr UINT kButtonLookRadio = 0x80;     // a round mark instead of the square box

// The whole button into hdc: face, bevel, centred label (with & prefixes) and focus rectangle.
void Button_PaintPush(HWND hwnd, HDC hdc, UINT look, HFONT font);

// A check box or radio button on the background brush: the 13-pixel mark, centred upright, and
// the label beside it, framed by the focus rectangle when focused.
void Button_PaintCheck(HWND hwnd, HDC hdc, UINT look, HFONT font, HBRUSH background);

// A group box: an etched frame from half the label's height down, the label in a gap of the top
// line. Inside the frame nothing is painted, so the controls it holds show.
void Button_PaintGroup(HWND hwnd, HDC hdc, UINT look, HFONT font, HBRUSH background);

}  // namespace vorn::user
