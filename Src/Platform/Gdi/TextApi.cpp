// TextOutA and the measuring calls, all on TextRun so that they agree to the pixel.
#include <cstring>

#include "../Api/Kernel.h"
#include "GdiReset.h"
#include "TextRun.h"

using vorn::gdi::DeviceContext;

namespace {

// Counts entries to the two extent calls, GetTextExtentPoint32A and GetTextExtentExPointA. It is
// raised before their arguments are checked, so calls that fail count too, while the measuring
// that drawRun does for its background does not.
unsigned long g_measureCalls = 0;

// Records the invalid handle as the last error, so that callers need only return FALSE on null.
DeviceContext* lookup(HDC hdc) {
    DeviceContext* dc = vorn::gdi::findDc(hdc);
    if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// A null text is valid with a count of 0 and stands for the empty run. A negative count must be
// refused here, since the callers cast it to size_t and -1 would become an enormous length.
bool validText(LPCSTR text, int count) {
    if (count < 0 || (text == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

unsigned long vorn::gdi::textMeasureCount() {
    return g_measureCalls;
}

// x and y are passed on in logical units; drawRun converts them to device coordinates.
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr || !validText(text, count)) return FALSE;
    vorn::gdi::drawRun(*dc, vorn::gdi::selectedFace(*dc), x, y,
                       std::string_view(text, static_cast<size_t>(count)));
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    ++g_measureCalls;
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr || size == nullptr || !validText(text, count)) return FALSE;
    vorn::gdi::FontFace& face = vorn::gdi::selectedFace(*dc);
    int width = vorn::gdi::runWidth(face, std::string_view(text, static_cast<size_t>(count)));
    *size = SIZE{width, face.metrics().height};
    return TRUE;
}

BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit,
                                  LPINT dx, LPSIZE size) {
    ++g_measureCalls;
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr || size == nullptr || !validText(text, count)) return FALSE;
    vorn::gdi::FontFace& face = vorn::gdi::selectedFace(*dc);
    std::vector<int> extents;
    // The empty style leaves tabs without stops, so a tab is measured as an ordinary glyph.
    vorn::gdi::runExtents(face, std::string_view(text, static_cast<size_t>(count)), {}, extents);
    // Without a fit pointer maxExtent has no effect and dx receives all count entries. With one,
    // extents of 7, 14 and 22 against a maxExtent of 15 give a fit of 2. The bytes of one
    // character share an extent, so they fit together or not at all.
    int fitting = count;
    if (fit != nullptr) {
        fitting = 0;
        while (fitting < count && extents[static_cast<size_t>(fitting)] <= maxExtent) ++fitting;
        *fit = fitting;
    }
    // Only the bytes that fit are written to dx, but the size returned below is that of the whole
    // text.
    if (dx != nullptr) {
        for (int i = 0; i < fitting; ++i) dx[i] = extents[static_cast<size_t>(i)];
    }
    *size = SIZE{count > 0 ? extents.back() : 0, face.metrics().height};
    return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr || tm == nullptr) return FALSE;
    vorn::gdi::FontFace& face = vorn::gdi::selectedFace(*dc);
    // Dimensions come from the face's metrics, while weight, italic, underline and strikeout are
    // taken from the LOGFONT it was made for.
    const vorn::gdi::FontMetrics& m = face.metrics();
    const LOGFONTA& lf = face.logFont();
    std::memset(tm, 0, sizeof *tm);
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    // FW_DONTCARE is a request and not a weight, so it is reported as normal.
    tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic ? 0xFF : 0;
    tm->tmUnderlined = lf.lfUnderline ? 0xFF : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
    // Windows sets TMPF_FIXED_PITCH for fonts whose pitch is *not* fixed.
    tm->tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | TMPF_VECTOR |
                                             TMPF_TRUETYPE | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}
