// Stretches of text in the scripts whose letters take their shape from their neighbours or are
// written right to left (Arabic, Hebrew, the Indic scripts, and any letter with combining marks),
// shaped with HarfBuzz. Latin, Greek, Cyrillic and CJK text is left to TextRun's walk of one
// glyph a character.
#pragma once

#include <cstddef>
#include <vector>

#include "../Kernel/CodePage.h"
#include "FontFace.h"

namespace vorn::gdi {

struct ShapedGlyph {
    const Glyph* glyph;
    int x;                // the pen, from the stretch's left edge
    int rise;             // above the baseline
    int advance;          // what the glyph takes of the stretch's width
    std::size_t cluster;  // the first character of the glyph's cluster, from the stretch's first
};

// One script's stretch: characters [first, last) of the text.
struct ShapedStretch {
    std::size_t first = 0;
    std::size_t last = 0;
    std::vector<ShapedGlyph> glyphs;  // left to right as drawn: right-to-left text is reversed
    // For each character, in reading order: the width of the clusters up to and including its
    // own, and its cluster's first character.
    std::vector<int> ends;
    std::vector<std::size_t> clusters;
    int width = 0;
};

// Whether a character may be shaped or make a neighbour shaped: not below U+0300 (Latin), nor
// in the blocks of Greek, Cyrillic and Latin letters, punctuation, symbols, CJK and emoji, which
// hold no marks.
bool isInUnshapedBlock(char32_t c);
inline bool mayNeedShaping(char32_t c) {
    return c >= 0x300 && !isInUnshapedBlock(c);
}

// The stretches that are shaped, in reading order; none when the text is all simple scripts.
// Spaces between two words of one such script belong to its stretch, so that a right-to-left
// phrase reads right to left; digits and other characters stay in reading order left to right.
std::vector<ShapedStretch> shapeStretches(FontFace& face,
                                          const std::vector<kernel::AnsiChar>& chars);

}  // namespace vorn::gdi
