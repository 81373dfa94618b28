// The splash screen's pictures, drawn by code: the bitmap (an evening sky over hills with the
// toolbar docked at its right and the program's name, 8 bits a pixel with all 256 colours) and
// the clip (a monitor whose toolbar slides in, lights its buttons in turn, starts a program and
// slides away again, RLE8). Both keep to flat colours and gradients, so that they stay small.
#pragma once

#include "SplashFormats.h"

namespace vorn::splashart {

constexpr int kBitmapWidth = 324;
constexpr int kBitmapHeight = 300;
struct SplashBitmap {
    IndexedPicture picture;
    Palette palette;  // 256 colours
};
SplashBitmap drawSplashBitmap();

constexpr int kClipWidth = 200;
constexpr int kClipHeight = 180;
constexpr std::uint32_t kClipMicrosPerFrame = 125000;  // eight frames a second
// The colour of the clip's corner, which the animation control shows as its parent's.
constexpr std::uint8_t kClipBackground = 0;
ClipRecipe drawSplashClip();

}  // namespace vorn::splashart
