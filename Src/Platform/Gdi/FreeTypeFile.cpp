/*
 * Starts one FreeType library on first use and opens font files with it; a failed start is
 * remembered, so openFontFile then returns null each time.
 */
#include "FreeTypeFile.h"

namespace vorn::gdi {

FT_Library freeTypeLibrary() {
    static FT_Library instance = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return instance;
}

FT_Face openFontFile(const FontFile& file) {
    FT_Face face = nullptr;
    if (file.path.empty() || freeTypeLibrary() == nullptr ||
        FT_New_Face(freeTypeLibrary(), file.path.c_str(), file.index, &face) != 0) {
        return nullptr;
    }
    return face;
}

}  // namespace vorn::gdi
