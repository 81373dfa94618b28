/*
 * Finds the stretches of a decoded text that cannot be drawn a glyph a character and turns each
 * into positioned glyphs. Characters are classed first, then spaces are joined to their
 * neighbours, and neighbouring shaped characters of one script form a stretch. A stretch is split
 * into pieces by font file, each piece is shaped by HarfBuzz, and the pieces are set side by side.
 * Clusters, numbered from the stretch's first character, tie the glyphs back to the characters,
 * which gives the widths in reading order.
 */
#include "TextShaper.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace vorn::gdi {

namespace {

using kernel::AnsiChar;

// Scripts whose letters keep one shape and run left to right: a glyph a character.
constexpr hb_script_t kSimpleScripts[] = {
    HB_SCRIPT_COMMON,
    HB_SCRIPT_INHERITED,
    HB_SCRIPT_UNKNOWN,
    HB_SCRIPT_LATIN,
    HB_SCRIPT_GREEK,
    HB_SCRIPT_CYRILLIC,
    HB_SCRIPT_ARMENIAN,
    HB_SCRIPT_GEORGIAN,
    HB_SCRIPT_HAN,
    HB_SCRIPT_HIRAGANA,
    HB_SCRIPT_KATAKANA,
    HB_SCRIPT_BOPOMOFO,
    HB_SCRIPT_HANGUL,
    HB_SCRIPT_YI,
    HB_SCRIPT_ETHIOPIC,
    HB_SCRIPT_CHEROKEE,
    HB_SCRIPT_CANADIAN_SYLLABICS,
};

// Both ends are inclusive.
struct Block {
    char32_t first;
    char32_t last;
};

// Blocks of letters, punctuation, symbols, CJK and emoji without marks: their characters are
// never looked up. Sorted.
constexpr Block kUnshapedBlocks[] = {
    {0x0370, 0x0482}, {0x048A, 0x052F}, {0x1E00, 0x1FFF},   {0x2000, 0x20CF},   {0x2100, 0x2CEE},
    {0x2E00, 0x3029}, {0x3030, 0x3098}, {0x309B, 0x4DBF},   {0x4E00, 0x9FFF},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}, {0x1F000, 0x1FAFF}, {0x20000, 0x3FFFF},
};

// Neighbours fall into one stretch when both are shaped and have the same script.
struct CharClass {
    hb_script_t script;
    bool shaped;
};

bool isMark(hb_unicode_general_category_t category) {
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Covers space separators only. Tabs and line breaks are control characters, so they never join a
// stretch and a tab still reaches the walk's tab stops.
bool isSpace(char32_t c) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), c) ==
           HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR;
}

// A mark and a joiner belong to the character before them; a mark makes that character shaped,
// so that the mark is placed on it.
std::vector<CharClass> classify(const std::vector<AnsiChar>& chars) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<CharClass> classes(chars.size(), CharClass{HB_SCRIPT_COMMON, false});
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].code;
        hb_script_t script = hb_unicode_script(unicode, c);
        bool mark = mayNeedShaping(c) && isMark(hb_unicode_general_category(unicode, c));
        // For "e" followed by U+0301 the "e" becomes shaped and the mark copies its class, so both
        // form one Latin stretch. A mark at the very start has no character to join and is classed
        // below as shaped on its own.
        if ((mark || script == HB_SCRIPT_INHERITED) && i > 0) {
            if (mark) classes[i - 1].shaped = true;
            classes[i] = classes[i - 1];
            continue;
        }
        bool simple = !mayNeedShaping(c) ||
                      std::find(std::begin(kSimpleScripts), std::end(kSimpleScripts), script) !=
                          std::end(kSimpleScripts);
        classes[i] = {script, mark || !simple};
    }
    return classes;
}

// Spaces between two shaped characters of one script join their stretch.
void joinSpaces(const std::vector<AnsiChar>& chars, std::vector<CharClass>& classes) {
    for (std::size_t i = 1; i < chars.size(); ++i) {
        if (!classes[i - 1].shaped || classes[i].shaped || !isSpace(chars[i].code)) continue;
        // Looks past the whole row of spaces before deciding. Hebrew, space, Hebrew becomes one
        // stretch; spaces before another script, an unshaped character or the end of the text keep
        // their own class.
        std::size_t end = i;
        while (end < chars.size() && !classes[end].shaped && isSpace(chars[end].code)) ++end;
        if (end < chars.size() && classes[end].shaped &&
            classes[end].script == classes[i - 1].script) {
            std::fill(classes.begin() + static_cast<std::ptrdiff_t>(i),
                      classes.begin() + static_cast<std::ptrdiff_t>(end), classes[i - 1]);
        }
        // The character at end is not a space to join, so the loop's increment may pass over it;
        // the next round still sees it as the character before.
        i = end;
    }
}

// Rounds to the nearest pixel, halves away from zero: at a scale of 1, 640 gives 10, 96 gives 2
// and -96 gives -2.
int toPixels(hb_position_t position, double scale) {
    return static_cast<int>(std::lround(position * scale / 64.0));
}

// Characters of a stretch drawn from one file.
struct Piece {
    // Positions are counted from the stretch's first character, not from the start of the text.
    std::size_t begin;
    std::size_t end;
    GlyphSource* source;
};

// A character stays with the file of the one before it when that file has it, so that spaces,
// marks and joiners are shaped with their letters.
std::vector<Piece> pieces(FontFace& face, const std::vector<hb_codepoint_t>& codes) {
    std::vector<Piece> out;
    for (std::size_t k = 0; k < codes.size(); ++k) {
        GlyphSource* source = face.characterGlyph(codes[k]).source;
        // Index 0 means that the file lacks the character. For a letter from file A, a letter only
        // in B and a space that both have, the pieces are [0, 1) from A and [1, 3) from B.
        if (!out.empty() && out.back().source->index(codes[k]) != 0) source = out.back().source;
        if (out.empty() || source != out.back().source) out.push_back({k, k, source});
        out.back().end = k + 1;
    }
    return out;
}

// Shapes one piece with the whole stretch as its context; the glyphs' x are from the piece's
// left edge, and each glyph's advance is added to its cluster's width.
hb_direction_t shapePiece(const Piece& piece, const std::vector<hb_codepoint_t>& codes,
                          hb_script_t script, std::vector<ShapedGlyph>& glyphs,
                          std::vector<int>& clusterWidths) {
    hb_buffer_t* buffer = hb_buffer_create();
    // Passing all the codes with a range lets letters at a piece's edge take their form from
    // neighbours in another file. It also makes cluster numbers count from the start of codes, so
    // they index clusterWidths directly.
    hb_buffer_add_codepoints(buffer, codes.data(), static_cast<int>(codes.size()),
                             static_cast<unsigned>(piece.begin),
                             static_cast<int>(piece.end - piece.begin));
    // Common and inherited name no real script, so they are left unset for HarfBuzz to guess from
    // the characters. The guess fills in only what is unset, and takes the direction from the
    // script.
    if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED) {
        hb_buffer_set_script(buffer, script);
    }
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(piece.source->shapingFont(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    double scale = piece.source->scale();
    int pen = 0;
    for (unsigned g = 0; g < count; ++g) {
        // Each advance is rounded before it is summed, so the pen and the cluster widths add up to
        // the same whole pixels.
        int advance = toPixels(positions[g].x_advance, scale);
        // The stretch keeps a pointer to the glyph, so the source must leave it at that address
        // until the walk has used it.
        glyphs.push_back({&piece.source->glyphAt(infos[g].codepoint),
                          pen + toPixels(positions[g].x_offset, scale),
                          toPixels(positions[g].y_offset, scale), advance, infos[g].cluster});
        clusterWidths[infos[g].cluster] += advance;
        pen += advance;
    }
    // Read before the buffer is destroyed; infos and positions belong to the buffer as well and
    // end with it.
    hb_direction_t direction = hb_buffer_get_direction(buffer);
    hb_buffer_destroy(buffer);
    return direction;
}

// Each character's cluster and the stretch's width to the end of it, in reading order.
void measureClusters(const std::vector<int>& clusterWidths, const std::vector<bool>& starts,
                     ShapedStretch& stretch) {
    int width = 0;
    std::size_t cluster = 0;
    for (std::size_t k = 0; k < clusterWidths.size(); ++k) {
        // A character that starts no cluster repeats the values of the one before it. Widths of
        // 10, 0 and 5 with starts at 0 and 2 give ends of 10, 10, 15 and clusters of 0, 0, 2.
        if (starts[k]) {
            cluster = k;
            width += clusterWidths[k];
        }
        stretch.ends.push_back(width);
        stretch.clusters.push_back(cluster);
    }
    stretch.width = width;
}

// The range [first, last) must not be empty, as the first character is marked as a cluster start
// without a check.
ShapedStretch shapeStretch(FontFace& face, const std::vector<AnsiChar>& chars, std::size_t first,
                           std::size_t last, hb_script_t script) {
    std::vector<hb_codepoint_t> codes;
    for (std::size_t i = first; i < last; ++i) codes.push_back(chars[i].code);
    ShapedStretch stretch{first, last};
    std::vector<int> clusterWidths(codes.size(), 0);
    std::vector<std::vector<ShapedGlyph>> shaped;
    bool rightToLeft = false;
    for (const Piece& piece : pieces(face, codes)) {
        // Each piece keeps its own list, because within a piece HarfBuzz already gives the glyphs
        // left to right; only the order of the pieces has to be turned round.
        shaped.emplace_back();
        rightToLeft =
            shapePiece(piece, codes, script, shaped.back(), clusterWidths) == HB_DIRECTION_RTL;
    }
    // The pieces of right-to-left text follow each other leftwards.
    if (rightToLeft) std::reverse(shaped.begin(), shaped.end());
    std::vector<bool> starts(codes.size(), false);
    starts[0] = true;
    // Moves each piece's glyphs from its own left edge to the stretch's. For right-to-left pieces
    // 20 and 12 wide in reading order, the second is placed at 0 and the first at 12.
    int left = 0;
    for (const std::vector<ShapedGlyph>& piece : shaped) {
        int width = 0;
        for (ShapedGlyph glyph : piece) {
            starts[glyph.cluster] = true;
            glyph.x += left;
            width += glyph.advance;
            stretch.glyphs.push_back(glyph);
        }
        left += width;
    }
    measureClusters(clusterWidths, starts, stretch);
    return stretch;
}

}  // namespace

bool isInUnshapedBlock(char32_t c) {
    // Finds the first block that begins after c, so only the block before it can hold c. For
    // U+0483 that is the one ending at U+0482, so the answer is false and the character is looked
    // up.
    auto block = std::upper_bound(std::begin(kUnshapedBlocks), std::end(kUnshapedBlocks), c,
                                  [](char32_t code, const Block& b) { return code < b.first; });
    return block != std::begin(kUnshapedBlocks) && c <= std::prev(block)->last;
}

std::vector<ShapedStretch> shapeStretches(FontFace& face, const std::vector<AnsiChar>& chars) {
    std::vector<ShapedStretch> stretches;
    bool candidate = std::any_of(chars.begin(), chars.end(),
                                 [](const AnsiChar& c) { return mayNeedShaping(c.code); });
    // Without a candidate character, or a font file to shape with, the empty result makes the walk
    // take each character singly.
    if (!candidate || !face.hasFile()) return stretches;
    std::vector<CharClass> classes = classify(chars);
    joinSpaces(chars, classes);
    for (std::size_t i = 0; i < chars.size();) {
        if (!classes[i].shaped) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // A change of script ends the stretch even when the next character is shaped too, since a
        // buffer is shaped with a single script.
        while (end < chars.size() && classes[end].shaped &&
               classes[end].script == classes[i].script) {
            ++end;
        }
        stretches.push_back(shapeStretch(face, chars, i, end, classes[i].script));
        i = end;
    }
    return stretches;
}

}  // namespace vorn::gdi
