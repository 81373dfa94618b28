// FreeType behind FontFace: the LOGFONT height rule (negative: character height, positive: cell
// height), the Windows metrics from the OS/2 table, made-up bold and italic for families without
// them, and each character's glyph from the matched file or a fallback file.
#include "FontFace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "FontMatch.h"
#include "FreeTypeFile.h"
#include FT_TRUETYPE_TABLES_H

namespace vorn::gdi {

namespace {

// The cell height of a font that asks for none (lfHeight 0).
constexpr int kDefaultCellHeight = 16;

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Both ends of a range count as inside. N is deduced from the array, so a table can grow without a
// count to keep in step.
template <std::size_t N>
bool inRanges(const CodeRange (&ranges)[N], char32_t c) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const CodeRange& r) { return c >= r.first && c <= r.last; });
}

// Characters that show nothing of their own unless a shaped run uses them: joiners, direction
// marks, variation selectors, the byte order mark and tags.
constexpr CodeRange kIgnorable[] = {
    {0x034F, 0x034F}, {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E},
    {0x2060, 0x206F}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xE0000, 0xE0FFF},
};

// Characters shown as emoji by default, for which a colour font is looked for first.
constexpr CodeRange kEmoji[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},
    {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
    {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},
    {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E},
    {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF},
    {0x1FA70, 0x1FAFF},
};

// Controls have no glyph in any font: the matched file's box stands for them.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

// All values are in the file's font units and must be scaled by em / units before they mean
// pixels.
struct WinMetrics {
    int ascent;
    int descent;
    int averageWidth;
    int strikeout;
};

WinMetrics windowsMetrics(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. A table whose ascent and descent
    // add up to zero is passed over too, since realize divides by that sum.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {os2->usWinAscent, os2->usWinDescent, os2->xAvgCharWidth, os2->yStrikeoutPosition};
    }
    // The descender is negative below the baseline in FreeType, while usWinDescent counts
    // downwards as positive, hence the sign change. Average width and strikeout height are
    // estimated as a half and a quarter of the em.
    return {face->ascender, -face->descender, face->units_per_EM / 2, face->units_per_EM / 4};
}

// What the size rule needs from a file, read once per file.
struct FileInfo {
    int units = 1000;
    WinMetrics win{800, 200, 500, 250};
};

// The index is part of the key because one collection file can hold several faces. The face is
// closed again and only its numbers are kept; a file that fails to open is remembered with the
// defaults and not tried again.
FileInfo fileInfo(const FontFile& file) {
    static auto* cache = new std::map<std::pair<std::string, int>, FileInfo>();
    auto key = std::make_pair(file.path, file.index);
    if (auto it = cache->find(key); it != cache->end()) {
        return it->second;
    }
    FileInfo info;
    if (FT_Face face = openFontFile(file)) {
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
    // With 2048 units, ascent 1854, descent 434 and em 13, these come to 12 and 3, so the cell is
    // 15 and the internal leading 2. Height is the sum of the rounded parts, so that ascent and
    // descent always fill the cell exactly.
    m.ascent = roundToInt(info.win.ascent * scaleY);
    m.descent = roundToInt(info.win.descent * scaleY);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - em);
    // Made-up bold widens every glyph by about a pixel.
    m.aveCharWidth = std::max(1, roundToInt(info.win.averageWidth * scaleX)) + (embolden ? 1 : 0);
    m.maxCharWidth = m.aveCharWidth;
    m.strikeOffset = roundToInt(info.win.strikeout * scaleY);
    // Without an open face the remaining fields keep their defaults, and maxCharWidth stays equal
    // to the average set above.
    if (face == nullptr) {
        return m;
    }
    int hheaHeight = face->ascender - face->descender;
    int lineGap = face->height - hheaHeight;
    // The file's line gap counts only as far as the Windows cell has not already taken it up. With
    // a gap of 300, a Windows height of 2300 and an hhea height of 2200, 300 - 100 leaves 200
    // units.
    int external = lineGap - ((info.win.ascent + info.win.descent) - hheaHeight);
    m.externalLeading = std::max(0, roundToInt(external * scaleY));
    m.maxCharWidth = std::max(1, roundToInt(face->max_advance_width * scaleX));
    // FreeType gives a negative position below the baseline; the sign is turned and the result
    // kept at one pixel or more, so the line never touches the baseline at small sizes.
    m.underlineOffset = std::max(1, roundToInt(-face->underline_position * scaleY));
    m.underlineThickness = std::max(1, roundToInt(face->underline_thickness * scaleY));
    m.fixedPitch = FT_IS_FIXED_WIDTH(face);
    return m;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::realize(const LOGFONTA& lf) {
    FontFile file = matchFontFile(lf);
    FileInfo info = fileInfo(file);
    int cell = lf.lfHeight == 0 ? kDefaultCellHeight : lf.lfHeight;
    // A negative height is the em itself: -16 gives 16. A positive one is the whole cell and is
    // scaled down: 16 with 2048 units and a Windows height of 2288 gives 14.3, rounded to 14.
    int em = cell < 0 ? -cell
                      : roundToInt(static_cast<double>(cell) * info.units /
                                   (info.win.ascent + info.win.descent));
    GlyphStyle style;
    style.em = std::clamp(em, 1, 2048);
    style.emX = style.em;
    // Picks the horizontal em at which the average character gets the width asked for: 8 pixels,
    // 2048 units and an average of 1000 give 16. Otherwise emX stays equal to em and the glyphs
    // keep their proportions.
    if (lf.lfWidth > 0 && info.win.averageWidth > 0) {
        style.emX = std::clamp(
            roundToInt(static_cast<double>(lf.lfWidth) * info.units / info.win.averageWidth), 1,
            4096);
    }
    style.embolden = lf.lfWeight >= FW_SEMIBOLD && !file.bold;
    style.oblique = lf.lfItalic != 0 && !file.italic;
    style.monochrome = lf.lfQuality == NONANTIALIASED_QUALITY;

    using FaceKey = std::tuple<std::string, int, GlyphStyle, BYTE>;
    static auto* cache = new std::map<FaceKey, std::shared_ptr<FontFace>>();
    // Underline and strikeout are not in the style set above, but callers can read them through
    // logFont(), so they are kept apart in the key.
    BYTE lines = static_cast<BYTE>((lf.lfUnderline ? 1 : 0) | (lf.lfStrikeOut ? 2 : 0));
    FaceKey key{file.path, file.index, style, lines};
    if (auto it = cache->find(key); it != cache->end()) {
        return it->second;
    }
    std::shared_ptr<GlyphSource> source = GlyphSource::open(file, style);
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<FontFace> face(new FontFace(lf, style, source));
    face->metrics_ =
        measure(source ? source->face() : nullptr, info, style.em, style.emX, style.embolden);
    // Gives the blank glyph a width, so text still takes up space when no font is installed.
    face->blank_.advance = face->metrics_.aveCharWidth;
    cache->emplace(key, face);
    return face;
}

FontFace::FontFace(const LOGFONTA& lf, const GlyphStyle& style, std::shared_ptr<GlyphSource> source)
    : logFont_(lf), style_(style), source_(std::move(source)) {}

// find runs once for each character, and a character that no font has is remembered as well. The
// reference stays good when the map grows, because unordered_map does not move its elements.
CharacterGlyph& FontFace::characterGlyph(char32_t c) {
    auto it = characters_.find(c);
    if (it == characters_.end()) it = characters_.emplace(c, find(c)).first;
    return it->second;
}

const Glyph& FontFace::glyphOf(CharacterGlyph& found) {
    // find leaves glyph null for characters to be rendered from a file, which puts the rendering
    // off until one is drawn. When there is no source the glyph is already set to blank_, so the
    // null source is not touched here.
    if (found.glyph == nullptr) found.glyph = &found.source->glyphAt(found.index);
    return *found.glyph;
}

CharacterGlyph FontFace::find(char32_t c) {
    if (!source_) return {nullptr, 0, &blank_};
    // Tested before the normal lookup, so these show nothing even if the file has a visible glyph
    // for them. The index is still recorded.
    if (inRanges(kIgnorable, c)) return {source_.get(), source_->index(c), &ignored_};
    unsigned index = source_->index(c);
    if (index != 0 || isControl(c)) return {source_.get(), index};
    if (std::optional<FontFile> file = fallbackFontFile(logFont_, c, inRanges(kEmoji, c))) {
        GlyphStyle style = style_;
        // Made-up bold and slant are decided again for the fallback file, which may be bold or
        // italic where the matched one is not, or the reverse. The size is carried over in style.
        style.embolden = logFont_.lfWeight >= FW_SEMIBOLD && !file->bold;
        style.oblique = logFont_.lfItalic != 0 && !file->italic;
        std::shared_ptr<GlyphSource> fallback = GlyphSource::open(*file, style);
        // Index 0 is the missing-glyph box, so a fallback whose own character map lacks c is
        // refused and the matched file's box is used below.
        if (fallback && (index = fallback->index(c)) != 0) return {fallback.get(), index};
    }
    return {source_.get(), 0};
}

}  // namespace vorn::gdi
