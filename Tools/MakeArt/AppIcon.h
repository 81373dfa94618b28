// The program's own icon, for the desktop's menus: the launcher's toolbar docked at the left
// edge of a screen, beside a window. One list of rounded rectangles on a 32-unit grid is both
// written as SVG (the scalable icon) and drawn into pixels at any size, so the two agree.
#pragma once

#include <string>
#include <vector>

#include "ArtFormats.h"

namespace vorn::art {

struct RoundedBox {
    float left, top, width, height, radius;
    std::uint32_t argb;
};

// Back to front.
const std::vector<RoundedBox>& appIconBoxes();

// The icon as an SVG document of the given size in pixels.
std::string appIconSvg(int size = 256);
// The icon at size × size pixels, each the average of 8 × 8 samples, transparent outside.
Picture drawAppIcon(int size);

// The sizes of the PNG icons an installation carries in the hicolor theme.
inline const std::vector<int> kAppIconSizes{16, 24, 32, 48, 64, 128, 256};

}  // namespace vorn::art
