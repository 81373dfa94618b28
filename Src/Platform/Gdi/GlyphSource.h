// One font file opened at one pixel size, its glyphs rendered by glyph index and kept: the file a
// font was matched to, or a fallback file that stands in for the characters the first one lacks.
// Outline glyphs become coverage for the text colour; a colour font's bitmaps (emoji) are scaled
// from their strike to the pixel size and keep their colours.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "FontMatch.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace vorn::gdi {

struct Glyph {
    int left = 0;  // ink's offset from the pen position
    int top = 0;   // ink's top row above the baseline
    int width = 0;
    int height = 0;
    int advance = 0;  // whole pixels, so that measuring adds up exactly what drawing places
    std::vector<std::uint8_t> coverage;  // width x height, 0..255, drawn in the text colour
    std::vector<std::uint32_t> color;    // or width x height premultiplied 0xAARRGGBB pixels
};

// The size and the made-up styles a file is rendered with.
struct GlyphStyle {
    int em = 16;   // pixels per em, vertically
    int emX = 16;  // and horizontally
    bool embolden = false;
    bool oblique = false;
    bool monochrome = false;

    friend bool operator<(const GlyphStyle& a, const GlyphStyle& b) {
        return std::tie(a.em, a.emX, a.embolden, a.oblique, a.monochrome) <
               std::tie(b.em, b.emX, b.embolden, b.oblique, b.monochrome);
    }
};

class GlyphSource {
public:
    // Shared by every font that renders the same file at the same size and style; null when
    // the file cannot be opened.
    static std::shared_ptr<GlyphSource> open(const FontFile& file, const GlyphStyle& style);

    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    // The glyph index of a character; 0 when the file has none for it.
    unsigned index(char32_t c) const;
    // Index 0 is the file's missing-glyph box.
    const Glyph& glyphAt(unsigned index);

    FT_FaceRec_* face() const { return face_; }
    // Drawn pixels per pixel of the file's own units at its size: 1 for outlines, below 1 for a
    // bitmap strike larger than the text.
    double scale() const { return scale_; }
    // The file as HarfBuzz shapes with it, made on first use.
    hb_font_t* shapingFont();

private:
    GlyphSource(FT_FaceRec_* face, const GlyphStyle& style);
    std::unique_ptr<Glyph> render(unsigned index) const;

    FT_FaceRec_* face_;
    GlyphStyle style_;
    double scale_ = 1.0;
    bool color_ = false;
    hb_font_t* shaping_ = nullptr;
    std::unordered_map<unsigned, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace vorn::gdi
