/*
 * Lays out one line of ANSI text by a single walk that advances a pen and tells a visitor of
 * glyphs and characters. Measuring and drawing differ only in the visitor they pass, so a change
 * to the walk changes both alike. Pure ASCII text goes straight from byte to glyph; other text is
 * decoded first, and the stretches that TextShaper returns are taken whole in between the single
 * characters. The pen counts from the run's start, and only the drawing visitor adds the device
 * origin.
 */
#include "TextRun.h"

#include <algorithm>
#include <limits>

#include "../Kernel/CodePage.h"
#include "GdiObjects.h"
#include "Raster.h"
#include "TextShaper.h"

namespace vorn::gdi {

namespace {

// A pen already on a stop moves to the next one: with a width of 48, 20 goes to 48 and 48 goes to
// 96. tabWidth must be above 0, which the walk checks before calling.
int nextTabStop(int x, int tabWidth) {
    return (x / tabWidth + 1) * tabWidth;
}

// A byte below 0x80 is a character of its own in every code page the layer has.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The walk tells a visitor of each glyph, with its pen from the run's start and its rise above
// the baseline, and of each character, with its bytes and the run's width after it.
struct NoVisit {
    void glyph(int, int, const Glyph&, int, bool) {}
    void character(std::size_t, std::size_t, int) {}
};

template <typename Visitor>
void visitStretch(const ShapedStretch& stretch, const std::vector<kernel::AnsiChar>& chars,
                  const RunStyle& style, int pen, Visitor& visit) {
    // The cluster holding the underlined byte, if the stretch has it.
    std::size_t underlined = std::numeric_limits<std::size_t>::max();
    // The underline index is a byte offset and matches only a character's first byte. The default
    // of -1 matches no character, so the sentinel stays and no glyph is underlined.
    for (std::size_t k = 0; k < stretch.ends.size(); ++k) {
        const kernel::AnsiChar& c = chars[stretch.first + k];
        if (static_cast<int>(c.offset) == style.underlineIndex) underlined = stretch.clusters[k];
    }
    for (const ShapedGlyph& g : stretch.glyphs) {
        visit.glyph(pen + g.x, g.rise, *g.glyph, g.advance, g.cluster == underlined);
    }
    // Characters are reported in reading order, apart from the glyphs, which come left to right as
    // drawn; in right-to-left text the two orders differ.
    for (std::size_t k = 0; k < stretch.ends.size(); ++k) {
        const kernel::AnsiChar& c = chars[stretch.first + k];
        visit.character(c.offset, c.length, pen + stretch.ends[k]);
    }
}

// Returns the run's width.
template <typename Visitor>
int walk(FontFace& face, std::string_view text, const RunStyle& style, Visitor& visit) {
    int pen = 0;
    // Handles a character outside shaped stretches. A tab with stops only moves the pen, with no
    // glyph and so no underline, but it is still reported as a character so that its byte gets an
    // extent.
    auto simple = [&](char32_t code, std::size_t offset, std::size_t length) {
        if (code == '\t' && style.tabWidth > 0) {
            pen = nextTabStop(pen, style.tabWidth);
        } else {
            const Glyph& glyph = face.glyph(code);
            visit.glyph(pen, 0, glyph, glyph.advance,
                        static_cast<int>(offset) == style.underlineIndex);
            pen += glyph.advance;
        }
        visit.character(offset, length, pen);
    };
    // For ASCII the byte index is also the character offset, so decoding and shaping are skipped.
    if (isAscii(text)) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            simple(static_cast<unsigned char>(text[i]), i, 1);
        }
        return pen;
    }
    std::vector<kernel::AnsiChar> chars = kernel::decodeAnsi(text);
    std::vector<ShapedStretch> stretches = shapeStretches(face, chars);
    auto stretch = stretches.begin();
    for (std::size_t i = 0; i < chars.size();) {
        // Stretches arrive in reading order, so one iterator suffices. Jumping to last keeps the
        // stretch's characters from being walked a second time.
        if (stretch != stretches.end() && stretch->first == i) {
            visitStretch(*stretch, chars, style, pen, visit);
            pen += stretch->width;
            i = stretch->last;
            ++stretch;
        } else {
            simple(chars[i].code, chars[i].offset, chars[i].length);
            ++i;
        }
    }
    return pen;
}

struct ExtentVisit : NoVisit {
    std::vector<int>& extents;
    void character(std::size_t, std::size_t length, int end) {
        // One entry per byte: a two-byte character ending at 30 adds 30 twice, which keeps the
        // extents indexable by byte.
        extents.insert(extents.end(), length, end);
    }
};

// Ink above the ascent or below the descent is cut off, as Windows cuts it at the cell.
struct DrawVisit {
    DeviceContext& dc;
    const FontMetrics& m;
    POINT origin;
    Pixel ink;
    int baseline = origin.y + m.ascent;
    // Centres the line on the underline offset. With a baseline of 12, an offset of 2 and a
    // thickness of 3 it starts at 13 and covers rows 13 to 15. The initialisers here read members
    // declared above them, so the order of declaration matters.
    int underlineTop = baseline + m.underlineOffset - (m.underlineThickness - 1) / 2;

    void glyph(int pen, int rise, const Glyph& glyph, int advance, bool underlined) {
        int top = baseline - rise - glyph.top;
        // Clips to the cell by rows. With origin.y 10, a cell height of 16 and a glyph 20 rows
        // high whose top is 8, skip is 2 and rows is min(20, 18) - 2 = 16, which fills rows 10 to
        // 25. A glyph wholly outside ends with rows at 0 or less and draws nothing.
        int skip = std::max(0, origin.y - top);
        int rows = std::min(glyph.height, origin.y + m.height - top) - skip;
        int left = origin.x + pen + glyph.left;
        auto offset = static_cast<size_t>(skip) * static_cast<size_t>(glyph.width);
        if (rows > 0 && !glyph.color.empty()) {
            blendPremultiplied(dc, left, top + skip, glyph.width, rows, glyph.color.data() + offset,
                               glyph.width);
        } else if (rows > 0) {
            blendCoverage(dc, left, top + skip, glyph.width, rows, glyph.coverage.data() + offset,
                          glyph.width, ink);
        }
        // Outside the ink tests, so that a glyph without visible rows is still underlined across
        // its advance.
        if (underlined) {
            fillRect(dc,
                     RECT{origin.x + pen, underlineTop, origin.x + pen + advance,
                          underlineTop + m.underlineThickness},
                     ink);
        }
    }
    void character(std::size_t, std::size_t, int) {}
};

}  // namespace

FontFace& selectedFace(const DeviceContext& dc) {
    return fontFaceOf(dc.font());
}

void runExtents(FontFace& face, std::string_view text, const RunStyle& style,
                std::vector<int>& extents) {
    extents.clear();
    extents.reserve(text.size());
    ExtentVisit visit{{}, extents};
    walk(face, text, style, visit);
}

int runWidth(FontFace& face, std::string_view text, const RunStyle& style) {
    NoVisit visit;
    return walk(face, text, style, visit);
}

void drawRun(DeviceContext& dc, FontFace& face, int x, int y, std::string_view text,
             const RunStyle& style) {
    const FontMetrics& m = face.metrics();
    POINT origin = dc.toDevice(x, y);
    // Only the background needs the width before the glyphs; the lines take it from the drawing.
    if (dc.bkMode == OPAQUE) {
        // The box must be filled before the glyphs, or it would paint over them; hence the extra
        // walk just to learn the width.
        int width = runWidth(face, text, style);
        fillRect(dc, RECT{origin.x, origin.y, origin.x + width, origin.y + m.height},
                 pixelFromColor(dc.bkColor));
    }
    DrawVisit visit{dc, m, origin, pixelFromColor(dc.textColor)};
    int width = walk(face, text, style, visit);
    if (face.logFont().lfUnderline) {
        fillRect(dc,
                 RECT{origin.x, visit.underlineTop, origin.x + width,
                      visit.underlineTop + m.underlineThickness},
                 visit.ink);
    }
    if (face.logFont().lfStrikeOut) {
        int top = visit.baseline - m.strikeOffset;
        fillRect(dc, RECT{origin.x, top, origin.x + width, top + m.underlineThickness}, visit.ink);
    }
}

}  // namespace vorn::gdi
