// The classic look's one bevel painter: raised and sunken 3D edges in the system colours, the
// pushed button's shadow frame and the default button's black frame. Controls decide the state
// and pass it as a flags word; only this file knows which colour goes where.
#pragma once

#include "../Api/Types.h"

namespace vorn::gdi {

inline constexpr UINT kBevelRaised = 0x0001;      // white and black outside, light and shadow in
inline constexpr UINT kBevelSunken = 0x0002;      // the same, turned inside out
inline constexpr UINT kBevelPushed = 0x0004;      // one shadow line: a push button held down
inline constexpr UINT kBevelThinRaised = 0x0008;  // one ring: white and shadow
inline constexpr UINT kBevelThinSunken = 0x0010;  // one ring: shadow and white
inline constexpr UINT kBevelDefault = 0x0100;     // a black line around: the default button
inline constexpr UINT kBevelFill = 0x0200;        // the face in COLOR_BTNFACE

// Draws the bevel inside rect (logical coordinates) and returns the face left inside it.
RECT Bevel_Draw(HDC hdc, const RECT& rect, UINT flags);

// One ring of a bevel: topLeft colours the top and left lines, bottomRight the bottom and right
// ones with both outer corners; sides is a BF_ mask. System colour indices.
void Bevel_DrawRing(HDC hdc, const RECT& rect, int topLeft, int bottomRight, UINT sides);

}  // namespace vorn::gdi
