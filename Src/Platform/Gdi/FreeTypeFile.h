// The process's FreeType library and the font files opened with it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FontMatch.h"

namespace vorn::gdi {

// Null when FreeType cannot start.
FT_Library freeTypeLibrary();

// The face of a matched file, to be closed with FT_Done_Face; null when there is none.
FT_Face openFontFile(const FontFile& file);

}  // namespace vorn::gdi
