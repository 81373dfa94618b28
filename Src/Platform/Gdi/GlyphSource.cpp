/*
 * Opens a font file at one size and style and turns its glyphs into pixels. GlyphSource::open
 * looks in a process-wide cache, and the constructor sets the face to a pixel size or to the
 * nearest suitable bitmap strike. From then on glyphAt renders each glyph once and keeps it, as
 * coverage bytes or as colour pixels. Drawing and shaping share one FreeType face, whose single
 * glyph slot is overwritten by each load, so render copies what it needs before returning.
 */
#include "GlyphSource.h"

#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "FreeTypeFile.h"
#include FT_SYNTHESIS_H

namespace vorn::gdi {

namespace {

// The strike a bitmap font is drawn from: the smallest at least as large as the text, else the
// largest, so that bitmaps are scaled down where they can be.
int bestStrike(FT_Face face, int em) {
    // Strike sizes are in 1/64 pixel, so an em of 16 is compared as 1024.
    FT_Pos wanted = static_cast<FT_Pos>(em) * 64;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        FT_Pos size = face->available_sizes[i].y_ppem;
        FT_Pos bestSize = face->available_sizes[best].y_ppem;
        bool fits = size >= wanted;
        bool bestFits = bestSize >= wanted;
        // A strike that is large enough beats one that is not; among large ones the smaller wins,
        // among small ones the larger. For an em of 24 and strikes of 20, 32 and 109 pixels, 32
        // replaces 20 and 109 then loses to it.
        if (fits ? !bestFits || size < bestSize : !bestFits && size > bestSize) best = i;
    }
    return best;
}

void sizeGlyph(Glyph& glyph, int width, int height) {
    glyph.width = width;
    glyph.height = height;
}

void copyCoverage(const FT_Bitmap& bitmap, bool monochrome, Glyph& glyph) {
    sizeGlyph(glyph, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are pitch bytes apart, which may be more than the width because of padding.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = glyph.coverage.data() + static_cast<size_t>(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels share a byte, the leftmost in the highest bit: x = 10 reads byte 1
                // with mask 0x20.
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 255 : 0;
            } else {
                out[x] = monochrome ? (row[x] >= 128 ? 255 : 0) : row[x];
            }
        }
    }
}

// A premultiplied BGRA bitmap scaled by averaging the source pixels under each drawn one.
void copyColor(const FT_Bitmap& bitmap, double scale, Glyph& glyph) {
    int sourceWidth = static_cast<int>(bitmap.width);
    int sourceHeight = static_cast<int>(bitmap.rows);
    sizeGlyph(glyph, std::max(1, static_cast<int>(std::lround(sourceWidth * scale))),
              std::max(1, static_cast<int>(std::lround(sourceHeight * scale))));
    glyph.color.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        int y0 = y * sourceHeight / glyph.height;
        // Ten source rows drawn as four are split 0-2, 2-5, 5-7 and 7-10, end excluded, so each is
        // used once. When enlarging, the max keeps at least one row, without which n would be 0 in
        // the division below.
        int y1 = std::max(y0 + 1, (y + 1) * sourceHeight / glyph.height);
        for (int x = 0; x < glyph.width; ++x) {
            int x0 = x * sourceWidth / glyph.width;
            int x1 = std::max(x0 + 1, (x + 1) * sourceWidth / glyph.width);
            unsigned sum[4] = {0, 0, 0, 0};  // B, G, R, A
            for (int sy = y0; sy < y1; ++sy) {
                const unsigned char* p = bitmap.buffer +
                                         static_cast<std::ptrdiff_t>(sy) * bitmap.pitch +
                                         static_cast<std::ptrdiff_t>(x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            auto n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            // Adding half of n rounds to the nearest value: a sum of 7 over 4 pixels gives 2, not
            // 1.
            auto mean = [&](int c) { return (sum[c] + n / 2) / n; };
            glyph.color[static_cast<size_t>(y) * glyph.width + x] =
                (mean(3) << 24) | (mean(2) << 16) | (mean(1) << 8) | mean(0);
        }
    }
}

}  // namespace

std::shared_ptr<GlyphSource> GlyphSource::open(const FontFile& file, const GlyphStyle& style) {
    using Key = std::tuple<std::string, int, GlyphStyle>;
    static auto* cache = new std::map<Key, std::shared_ptr<GlyphSource>>();
    Key key{file.path, file.index, style};
    if (auto it = cache->find(key); it != cache->end()) return it->second;
    std::shared_ptr<GlyphSource> source;
    // A file that fails to open is cached as null as well, so it is not tried again for this
    // style.
    if (FT_Face face = openFontFile(file)) source.reset(new GlyphSource(face, style));
    cache->emplace(key, source);
    return source;
}

GlyphSource::GlyphSource(FT_Face face, const GlyphStyle& style) : face_(face), style_(style) {
    color_ = FT_HAS_COLOR(face);
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) {
        int strike = bestStrike(face, style.em);
        FT_Select_Size(face, strike);
        // For an em of 16 and a strike of 109 pixels the scale is 1024 / 6976, about 0.147. In the
        // other branch FreeType sizes the glyphs itself and the scale stays 1.
        scale_ = style.em * 64.0 / static_cast<double>(face->available_sizes[strike].y_ppem);
    } else {
        FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(style.emX), static_cast<FT_UInt>(style.em));
    }
}

GlyphSource::~GlyphSource() {
    // The HarfBuzz font holds its own reference to the face, so it is released before the face is
    // closed.
    if (shaping_ != nullptr) hb_font_destroy(shaping_);
    FT_Done_Face(face_);
}

unsigned GlyphSource::index(char32_t c) const {
    return FT_Get_Char_Index(face_, c);
}

const Glyph& GlyphSource::glyphAt(unsigned index) {
    auto& slot = glyphs_[index];
    // A glyph that failed to render is kept too, as an empty one. Each glyph is allocated
    // separately, so references handed out earlier stay valid as the map grows.
    if (!slot) slot = render(index);
    return *slot;
}

hb_font_t* GlyphSource::shapingFont() {
    if (shaping_ == nullptr) {
        shaping_ = hb_ft_font_create_referenced(face_);
        // The hinted advances, as the glyphs drawn one by one have them.
        hb_ft_font_set_load_flags(shaping_, color_ ? FT_LOAD_COLOR : FT_LOAD_DEFAULT);
    }
    return shaping_;
}

std::unique_ptr<Glyph> GlyphSource::render(unsigned index) const {
    auto glyph = std::make_unique<Glyph>();
    if (FT_Load_Glyph(face_, index, color_ ? FT_LOAD_COLOR : FT_LOAD_DEFAULT) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = face_->glyph;
    // The styles change the outline, so they must be applied before rendering replaces it with a
    // bitmap, and before the advance is read, since emboldening widens it.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (style_.embolden) FT_GlyphSlot_Embolden(slot);
        if (style_.oblique) FT_GlyphSlot_Oblique(slot);
    }
    // The advance is in 1/64 pixel: 650 is 10.16 and becomes 10. It is stored before rendering so
    // that a glyph without ink, such as a space, still moves the pen.
    glyph->advance = static_cast<int>(std::lround(slot->advance.x / 64.0 * scale_));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->left = static_cast<int>(std::lround(slot->bitmap_left * scale_));
    glyph->top = static_cast<int>(std::lround(slot->bitmap_top * scale_));
    if (bitmap.width == 0 || bitmap.rows == 0) return glyph;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        copyColor(bitmap, scale_, *glyph);
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        copyCoverage(bitmap, style_.monochrome, *glyph);
    }
    return glyph;
}

}  // namespace vorn::gdi
