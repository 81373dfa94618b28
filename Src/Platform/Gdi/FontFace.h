// A font realised at one size: its metrics, and for each character the glyph that draws it,
// found once and kept. A character the matched file lacks is drawn from the file fontconfig falls
// back on for it (CJK, emoji) at the same size and on the same baseline; one that no installed
// font has is drawn as the matched file's missing-glyph box.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>

#include "../Api/Gdi.h"
#include "GlyphSource.h"

namespace vorn::gdi {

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

// Where a character's glyph comes from: the file that has it and its index there. The source is
// null when no font is installed at all.
struct CharacterGlyph {
    GlyphSource* source = nullptr;
    unsigned index = 0;
    const Glyph* glyph = nullptr;  // rendered on first use
};

class FontFace {
public:
    // Shared by every font object asking for the same file at the same size and style.
    static std::shared_ptr<FontFace> realize(const LOGFONTA& lf);

    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontMetrics& metrics() const { return metrics_; }
    const LOGFONTA& logFont() const { return logFont_; }
    // False when no font is installed at all: every character is then a blank cell.
    bool hasFile() const { return source_ != nullptr; }

    const Glyph& glyph(char32_t c) {
        if (c < latin_.size()) {
            const Glyph*& slot = latin_[c];
            if (slot == nullptr) slot = &glyphOf(characterGlyph(c));
            return *slot;
        }
        Recent& recent = recent_[c % recent_.size()];
        if (recent.glyph == nullptr || recent.code != c) {
            recent = {c, &glyphOf(characterGlyph(c))};
        }
        return *recent.glyph;
    }
    CharacterGlyph& characterGlyph(char32_t c);

private:
    FontFace(const LOGFONTA& lf, const GlyphStyle& style, std::shared_ptr<GlyphSource> source);
    const Glyph& glyphOf(CharacterGlyph& found);
    CharacterGlyph find(char32_t c);

    LOGFONTA logFont_;
    GlyphStyle style_;
    FontMetrics metrics_;
    std::shared_ptr<GlyphSource> source_;
    Glyph blank_;    // what draws when no font is installed
    Glyph ignored_;  // what draws a character shown as nothing (joiners, variation selectors)
    std::array<const Glyph*, 256> latin_{};
    // The last glyphs asked for beyond Latin-1, one a slot, before the map is asked.
    struct Recent {
        char32_t code = 0;
        const Glyph* glyph = nullptr;
    };
    std::array<Recent, 64> recent_{};
    std::unordered_map<char32_t, CharacterGlyph> characters_;
};

}  // namespace vorn::gdi
