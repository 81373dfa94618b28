// One line of ANSI text in a device context's font: measured and drawn by the same walk over the
// same glyph advances, so that what GetTextExtent reports is where TextOut and DrawText put ink.
#pragma once

#include <string_view>
#include <vector>

#include "DeviceContext.h"
#include "FontFace.h"

namespace vorn::gdi {

struct RunStyle {
    int tabWidth = 0;         // > 0: a tab moves to the next multiple of it (DrawText's tabs)
    int underlineIndex = -1;  // a character underlined on its own (DrawText's & prefix)
};

FontFace& selectedFace(const DeviceContext& dc);

// The run's width after each character: extents[i] covers characters 0..i.
void runExtents(FontFace& face, std::string_view text, const RunStyle& style,
                std::vector<int>& extents);
int runWidth(FontFace& face, std::string_view text, const RunStyle& style = {});

// Draws with the cell's top-left corner at logical x, y, in the context's text colour, over a
// background box when its mode is OPAQUE.
void drawRun(DeviceContext& dc, FontFace& face, int x, int y, std::string_view text,
             const RunStyle& style = {});

}  // namespace vorn::gdi
