// FreeType behind FontFace: the LOGFONT height rule (negative: character height, positive: cell
// height), the Windows metrics from the OS/2 table, made-up bold and italic for families without
// them, and anti-aliased glyphs.
#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "../Api/Kernel.h"
#include "FontMatch.h"

namespace vorn::gdi {

namespace {

// The cell height of a font that asks for none (lfHeight 0).
constexpr int kDefaultCellHeight = 16;

FT_Library library() {
    static FT_Library instance = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    return instance;
}

// The code point of each ANSI byte, for the font's character map.
const std::array<char32_t, 256>& ansiCodePoints() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> points{};
        for (int b = 0; b < 256; ++b) {
            char byte = static_cast<char>(b);
            WCHAR wide = 0;
            points[static_cast<size_t>(b)] =
                MultiByteToWideChar(CP_ACP, 0, &byte, 1, &wide, 1) == 1 ? wide : char32_t(b);
        }
        return points;
    }();
    return table;
}

int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

struct WinMetrics {
    int ascent;
    int descent;
    int averageWidth;
    int strikeout;
};

WinMetrics windowsMetrics(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent, os2->xAvgCharWidth, os2->yStrikeoutPosition};
    }
    return {face->ascender, -face->descender, face->units_per_EM / 2, face->units_per_EM / 4};
}

using FaceKey = std::tuple<std::string, int, int, int, BYTE>;

FT_Face openFace(const FontFile& file) {
    FT_Face face = nullptr;
    if (file.path.empty() || library() == nullptr ||
        FT_New_Face(library(), file.path.c_str(), file.index, &face) != 0) {
        return nullptr;
    }
    return face;
}

// What the size rule needs from a file, read once per file.
struct FileInfo {
    int units = 1000;
    WinMetrics win{800, 200, 500, 250};
};

FileInfo fileInfo(const FontFile& file) {
    static auto* cache = new std::map<std::pair<std::string, int>, FileInfo>();
    auto key = std::make_pair(file.path, file.index);
    if (auto it = cache->find(key); it != cache->end()) {
        return it->second;
    }
    FileInfo info;
    if (FT_Face face = openFace(file)) {
        info.units = face->units_per_EM;
        info.win = windowsMetrics(face);
        FT_Done_Face(face);
    }
    cache->emplace(key, info);
    return info;
}

FontMetrics measure(FT_Face face, const FileInfo& info, int em, int emX, bool embolden) {
    FontMetrics m;
    double scaleY = static_cast<double>(em) / info.units;
    double scaleX = static_cast<double>(emX) / info.units;
    m.ascent = roundToInt(info.win.ascent * scaleY);
    m.descent = roundToInt(info.win.descent * scaleY);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - em);
    // Made-up bold widens every glyph by about a pixel.
    m.aveCharWidth = std::max(1, roundToInt(info.win.averageWidth * scaleX)) + (embolden ? 1 : 0);
    m.maxCharWidth = m.aveCharWidth;
    m.strikeOffset = roundToInt(info.win.strikeout * scaleY);
    if (face == nullptr) {
        return m;
    }
    int hheaHeight = face->ascender - face->descender;
    int lineGap = face->height - hheaHeight;
    int external = lineGap - ((info.win.ascent + info.win.descent) - hheaHeight);
    m.externalLeading = std::max(0, roundToInt(external * scaleY));
    m.maxCharWidth = std::max(1, roundToInt(face->max_advance_width * scaleX));
    m.underlineOffset = std::max(1, roundToInt(-face->underline_position * scaleY));
    m.underlineThickness = std::max(1, roundToInt(face->underline_thickness * scaleY));
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    return m;
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    bool embolden = false;
    bool oblique = false;
    bool monochrome = false;

    ~Impl() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

std::shared_ptr<FontFace> FontFace::realize(const LOGFONTA& lf) {
    FontFile file = matchFontFile(lf);
    FileInfo info = fileInfo(file);
    int cell = lf.lfHeight == 0 ? kDefaultCellHeight : lf.lfHeight;
    int em = cell < 0 ? -cell
                      : roundToInt(static_cast<double>(cell) * info.units /
                                   (info.win.ascent + info.win.descent));
    em = std::clamp(em, 1, 2048);
    int emX = em;
    if (lf.lfWidth > 0 && info.win.averageWidth > 0) {
        emX = std::clamp(
            roundToInt(static_cast<double>(lf.lfWidth) * info.units / info.win.averageWidth), 1,
            4096);
    }
    bool embolden = lf.lfWeight >= FW_SEMIBOLD && !file.bold;
    bool oblique = lf.lfItalic != 0 && !file.italic;
    bool monochrome = lf.lfQuality == NONANTIALIASED_QUALITY;

    static auto* cache = new std::map<FaceKey, std::shared_ptr<FontFace>>();
    BYTE style = static_cast<BYTE>((embolden ? 1 : 0) | (oblique ? 2 : 0) | (monochrome ? 4 : 0) |
                                   (lf.lfUnderline ? 8 : 0) | (lf.lfStrikeOut ? 16 : 0));
    FaceKey key{file.path, file.index, em, emX, style};
    if (auto it = cache->find(key); it != cache->end()) {
        return it->second;
    }

    auto impl = std::make_unique<Impl>();
    impl->face = openFace(file);
    impl->embolden = embolden;
    impl->oblique = oblique;
    impl->monochrome = monochrome;
    if (impl->face) {
        FT_Set_Pixel_Sizes(impl->face, static_cast<FT_UInt>(emX), static_cast<FT_UInt>(em));
    }
    std::shared_ptr<FontFace> face(new FontFace(lf, std::move(impl)));
    face->metrics_ = measure(face->impl_->face, info, em, emX, embolden);
    cache->emplace(key, face);
    return face;
}

FontFace::FontFace(const LOGFONTA& lf, std::unique_ptr<Impl> impl)
    : logFont_(lf), impl_(std::move(impl)) {}

FontFace::~FontFace() = default;

std::unique_ptr<Glyph> FontFace::render(unsigned char ansi) {
    auto glyph = std::make_unique<Glyph>();
    FT_Face face = impl_->face;
    if (face == nullptr) {
        glyph->advance = metrics_.aveCharWidth;
        return glyph;
    }
    FT_UInt index = FT_Get_Char_Index(face, ansiCodePoints()[ansi]);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        glyph->advance = metrics_.aveCharWidth;
        return glyph;
    }
    FT_GlyphSlot slot = face->glyph;
    if (impl_->embolden) FT_GlyphSlot_Embolden(slot);
    if (impl_->oblique) FT_GlyphSlot_Oblique(slot);
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    glyph->coverage.resize(static_cast<size_t>(glyph->width) * static_cast<size_t>(glyph->height));
    for (int y = 0; y < glyph->height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = glyph->coverage.data() + static_cast<size_t>(y) * glyph->width;
        for (int x = 0; x < glyph->width; ++x) {
            out[x] = impl_->monochrome ? (row[x] >= 128 ? 255 : 0) : row[x];
        }
    }
    return glyph;
}

}  // namespace vorn::gdi
