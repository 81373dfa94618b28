// The look of a push button: the BUTTON control says which state to show, this draws it in the
// classic style on the bevel painter.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

inline constexpr UINT kButtonLookPushed = 0x01;
inline constexpr UINT kButtonLookFocused = 0x02;
inline constexpr UINT kButtonLookDefault = 0x04;
inline constexpr UINT kButtonLookDisabled = 0x08;

// The whole button into hdc: face, bevel, centred label (with & prefixes) and focus rectangle.
void Button_PaintPush(HWND hwnd, HDC hdc, UINT look, HFONT font);

}  // namespace vorn::user
