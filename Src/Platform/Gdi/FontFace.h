// A font realised at one size: its metrics and its glyphs, rendered once and kept. Text is ANSI
// (Windows-1252), so glyphs are cached by byte.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "../Api/Gdi.h"

namespace vorn::gdi {

struct Glyph {
    int left = 0;  // ink's offset from the pen position
    int top = 0;   // ink's top row above the baseline
    int width = 0;
    int height = 0;
    int advance = 0;  // whole pixels, so that measuring adds up exactly what drawing places
    std::vector<std::uint8_t> coverage;  // width x height, 0..255
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent: the cell
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlineOffset = 1;  // below the baseline
    int underlineThickness = 1;
    int strikeOffset = 0;  // above the baseline
    bool fixedPitch = false;
};

class FontFace {
public:
    // Shared by every font object asking for the same file at the same size and style.
    static std::shared_ptr<FontFace> realize(const LOGFONTA& lf);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& metrics() const { return metrics_; }
    const LOGFONTA& logFont() const { return logFont_; }
    const Glyph& glyph(unsigned char ansi) {
        auto& slot = glyphs_[ansi];
        if (!slot) slot = render(ansi);
        return *slot;
    }
    int advance(unsigned char ansi) { return glyph(ansi).advance; }

    struct Impl;

private:
    FontFace(const LOGFONTA& lf, std::unique_ptr<Impl> impl);
    std::unique_ptr<Glyph> render(unsigned char ansi);

    LOGFONTA logFont_;
    std::unique_ptr<Impl> impl_;
    FontMetrics metrics_;
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

}  // namespace vorn::gdi
