// The classic Windows standard colour scheme behind GetSysColor and GetSysColorBrush.
#pragma once

#include "../Api/Types.h"

namespace vorn::gdi {

// COLOR_SCROLLBAR (0) up to COLOR_MENUBAR (30).
inline constexpr int kSystemColorCount = 31;

// False for indices outside the table and for the one it leaves unused (25).
bool systemColorKnown(int index);

}  // namespace vorn::gdi
