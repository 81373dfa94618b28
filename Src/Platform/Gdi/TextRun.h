// One line of ANSI text in a device context's font: measured and drawn by the same walk over the
// same glyph advances, so that what GetTextExtent reports is where TextOut and DrawText put ink.
//
// The walk goes character by character in the active code page (a character of several bytes is
// never split): each character's glyph from the face or its fallbacks, and the stretches of
// scripts that need it shaped together (TextShaper), right-to-left ones drawn in their order.
#pragma once

#include <string_view>
#include <vector>

#include "DeviceContext.h"
#include "FontFace.h"

namespace vorn::gdi {

struct RunStyle {
    int tabWidth = 0;         // > 0: a tab moves to the next multiple of it (DrawText's tabs)
    int underlineIndex = -1;  // the byte of a character underlined on its own (DrawText's prefix)
};

FontFace& selectedFace(const DeviceContext& dc);

// The run's width after each byte, as GetTextExtentExPointA reports it: extents[i] is the width
// of the text up to and including the character that holds byte i, so every byte of a character
// of several bytes has the extent after the whole character, and the extents never decrease.
// In a shaped stretch a cluster (a letter and its marks, a ligature) counts as one character, and
// in right-to-left text the extent is the width of what comes before it in reading order.
void runExtents(FontFace& face, std::string_view text, const RunStyle& style,
                std::vector<int>& extents);
int runWidth(FontFace& face, std::string_view text, const RunStyle& style = {});

// Draws with the cell's top-left corner at logical x, y, in the context's text colour (colour
// glyphs in their own), over a background box when its mode is OPAQUE.
void drawRun(DeviceContext& dc, FontFace& face, int x, int y, std::string_view text,
             const RunStyle& style = {});

}  // namespace vorn::gdi
