#include "TextRun.h"

#include <algorithm>

#include "GdiObjects.h"
#include "Raster.h"

namespace vorn::gdi {

namespace {

int nextTabStop(int x, int tabWidth) {
    return (x / tabWidth + 1) * tabWidth;
}

// Calls place(index, penX, glyph-or-null) for each character and returns the run's width.
template <typename Place>
int walk(FontFace& face, std::string_view text, const RunStyle& style, Place place) {
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t' && style.tabWidth > 0) {
            place(i, pen, nullptr);
            pen = nextTabStop(pen, style.tabWidth);
            continue;
        }
        const Glyph& glyph = face.glyph(c);
        place(i, pen, &glyph);
        pen += glyph.advance;
    }
    return pen;
}

}  // namespace

FontFace& selectedFace(const DeviceContext& dc) {
    return fontFaceOf(dc.font());
}

void runExtents(FontFace& face, std::string_view text, const RunStyle& style,
                std::vector<int>& extents) {
    extents.clear();
    extents.reserve(text.size());
    int width = walk(face, text, style, [&](size_t i, int pen, const Glyph*) {
        if (i > 0) extents.push_back(pen);
    });
    if (!text.empty()) extents.push_back(width);
}

int runWidth(FontFace& face, std::string_view text, const RunStyle& style) {
    return walk(face, text, style, [](size_t, int, const Glyph*) {});
}

void drawRun(DeviceContext& dc, FontFace& face, int x, int y, std::string_view text,
             const RunStyle& style) {
    const FontMetrics& m = face.metrics();
    POINT origin = dc.toDevice(x, y);
    int baseline = origin.y + m.ascent;
    int width = runWidth(face, text, style);
    if (dc.bkMode == OPAQUE) {
        fillRect(dc, RECT{origin.x, origin.y, origin.x + width, origin.y + m.height},
                 pixelFromColor(dc.bkColor));
    }
    Pixel ink = pixelFromColor(dc.textColor);
    int underlineTop = baseline + m.underlineOffset - (m.underlineThickness - 1) / 2;
    // Ink above the ascent or below the descent is cut off, as Windows cuts it at the cell.
    int cellBottom = origin.y + m.height;
    walk(face, text, style, [&](size_t i, int pen, const Glyph* glyph) {
        if (glyph == nullptr) return;
        int top = baseline - glyph->top;
        int skip = std::max(0, origin.y - top);
        int rows = std::min(glyph->height, cellBottom - top) - skip;
        if (rows > 0) {
            blendCoverage(dc, origin.x + pen + glyph->left, top + skip, glyph->width, rows,
                          glyph->coverage.data() + static_cast<size_t>(skip) * glyph->width,
                          glyph->width, ink);
        }
        if (static_cast<int>(i) == style.underlineIndex) {
            fillRect(dc,
                     RECT{origin.x + pen, underlineTop, origin.x + pen + glyph->advance,
                          underlineTop + m.underlineThickness},
                     ink);
        }
    });
    if (face.logFont().lfUnderline) {
        fillRect(
            dc, RECT{origin.x, underlineTop, origin.x + width, underlineTop + m.underlineThickness},
            ink);
    }
    if (face.logFont().lfStrikeOut) {
        int top = baseline - m.strikeOffset;
        fillRect(dc, RECT{origin.x, top, origin.x + width, top + m.underlineThickness}, ink);
    }
}

}  // namespace vorn::gdi
