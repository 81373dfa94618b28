// DrawTextA: lines split at line breaks, & prefixes, word breaking, end ellipses and tabs, laid
// out in a rectangle and clipped to it, or only measured (DT_CALCRECT).
#include <algorithm>
#include <optional>
#include <string>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Kernel/CodePage.h"
#include "TextRun.h"

using vorn::gdi::FontFace;
using vorn::gdi::RunStyle;

namespace {

// A line as it will be drawn, its prefixes already taken out. The underline is a byte index into
// text, or -1 for none.
struct Line {
    std::string text;
    int underline = -1;  // the prefixed character
};

// The bits that DT_TABSTOP reuses for the tab size.
constexpr UINT kTabSizeBits = 0xFF00;

// Strips & prefixes: "&&" is a literal &, "&x" underlines x unless hidden.
// FIXME: DT_PREFIXONLY draws the whole text, not the underline alone.
Line takePrefixes(std::string_view raw, UINT format) {
    // "R&&D &x" becomes "R&D x" with underline 4, the place of x in the stripped text. Of several
    // prefixed characters the last one is underlined. DT_HIDEPREFIX still strips the &, while
    // DT_NOPREFIX keeps the text as it is.
    Line line;
    if ((format & DT_NOPREFIX) != 0) {
        line.text = raw;
        return line;
    }
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&' && (format & DT_HIDEPREFIX) == 0) {
                line.underline = static_cast<int>(line.text.size());
            }
        } else if (raw[i] == '&') {
            continue;  // a lone & at the end shows nothing
        }
        line.text += raw[i];
    }
    return line;
}

// The views point into text, which must outlive them. CR, LF and the pair CR LF each end one line:
// "a\n\nb" gives three lines, the middle one empty, but a break at the very end adds no empty line
// after it.
std::vector<std::string_view> splitLines(std::string_view text, bool single) {
    std::vector<std::string_view> lines;
    if (single) {
        lines.push_back(text);
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Takes the bytes from `from` up to but not including `to`. The underline moves along with its
// character, or is dropped when that character falls outside.
Line slice(const Line& line, size_t from, size_t to) {
    Line part{line.text.substr(from, to - from), -1};
    if (line.underline >= static_cast<int>(from) && line.underline < static_cast<int>(to)) {
        part.underline = line.underline - static_cast<int>(from);
    }
    return part;
}

// Greedy breaking at blanks; a word wider than the rectangle keeps a line of its own.
void appendWrapped(const Line& line, FontFace& face, const RunStyle& style, int maxWidth,
                   std::vector<Line>& out) {
    const std::string& s = line.text;
    size_t start = 0;
    while (start < s.size()) {
        // The first word is taken whatever its width, so each round moves on. With room for "one
        // two" only, "one two three" ends the line after "two", and next already points at
        // "three", so the blanks between them are on neither line.
        size_t end = start;  // the end of the words that fit, blanks excluded
        size_t next = start;
        while (next < s.size()) {
            size_t wordEnd = s.find(' ', next);
            if (wordEnd == std::string::npos) wordEnd = s.size();
            std::string_view candidate(s.data() + start, wordEnd - start);
            if (end > start && vorn::gdi::runWidth(face, candidate, style) > maxWidth) break;
            end = wordEnd;
            next = s.find_first_not_of(' ', wordEnd);
            if (next == std::string::npos) next = s.size();
            // Stops right after a first word that is too wide by itself; later words were already
            // measured before being taken.
            if (vorn::gdi::runWidth(face, candidate, style) > maxWidth) break;
        }
        out.push_back(slice(line, start, end));
        start = next;
    }
    // The loop adds nothing for empty text, yet a blank line must keep its height.
    if (s.empty()) out.push_back(line);
}

void shortenWithEllipsis(Line& line, FontFace& face, const RunStyle& style, int maxWidth) {
    if (vorn::gdi::runWidth(face, line.text, style) <= maxWidth) return;
    // Shortened a character at a time, never inside one of several bytes.
    size_t keep = line.text.size();
    // The dots are measured together with the text. If even they are too wide, keep reaches 0 and
    // the line is just "...".
    while (keep > 0 &&
           vorn::gdi::runWidth(face, line.text.substr(0, keep) + "...", style) > maxWidth) {
        keep = vorn::kernel::ansiCharStart(line.text, keep - 1);
    }
    line.text = line.text.substr(0, keep) + "...";
    // The underlined character was cut off, and its index would now fall on the dots.
    if (line.underline >= static_cast<int>(keep)) line.underline = -1;
}

std::vector<Line> layOut(std::string_view text, UINT format, FontFace& face, const RunStyle& style,
                         int maxWidth) {
    bool single = (format & DT_SINGLELINE) != 0;
    std::vector<Line> lines;
    // Prefixes go before wrapping, so that widths are measured on the text as shown. Ellipses come
    // last, on the finished lines, and each line that is too wide gets its own.
    for (std::string_view raw : splitLines(text, single)) {
        Line line = takePrefixes(raw, format);
        if (single) std::erase_if(line.text, [](char c) { return c == '\r' || c == '\n'; });
        if ((format & DT_WORDBREAK) != 0 && !single) {
            appendWrapped(line, face, style, maxWidth, lines);
        } else {
            lines.push_back(std::move(line));
        }
    }
    if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0) {
        // FIXME: word and path ellipses shorten at the end as well.
        for (Line& line : lines) shortenWithEllipsis(line, face, style, maxWidth);
    }
    return lines;
}

}  // namespace

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    vorn::gdi::DeviceContext* dc = vorn::gdi::findDc(hdc);
    if (dc == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (rect == nullptr || (text == nullptr && count != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means the text ends at its null character; otherwise exactly count bytes
    // are used.
    std::string_view input =
        count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
    FontFace& face = vorn::gdi::selectedFace(*dc);
    const vorn::gdi::FontMetrics& m = face.metrics();
    int tabChars = 8;
    // These bits are flags otherwise and must be cleared once read: a tab size of 4 is 0x0400,
    // which would pass for DT_CALCRECT. Flags within them therefore have no effect together with
    // DT_TABSTOP.
    if ((format & DT_TABSTOP) != 0) {
        tabChars = static_cast<int>((format & kTabSizeBits) >> 8);
        format &= ~kTabSizeBits;
    }
    // At least one character wide, so a tab size of 0 does not look like tabs left unexpanded.
    RunStyle style{(format & DT_EXPANDTABS) != 0 ? m.aveCharWidth * std::max(tabChars, 1) : 0};
    int width = rect->right - rect->left;
    std::vector<Line> lines =
        input.empty() ? std::vector<Line>{} : layOut(input, format, face, style, width);

    int lineHeight = m.height + ((format & DT_EXTERNALLEADING) != 0 ? m.externalLeading : 0);
    int total = lineHeight * static_cast<int>(lines.size());
    // Measuring ends here, before anything is drawn. The width passed in has already served for
    // wrapping and ellipses; now right and bottom are set to the text's extent, while left and top
    // stay.
    if ((format & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, vorn::gdi::runWidth(face, line.text, style));
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    bool single = (format & DT_SINGLELINE) != 0;
    // Vertical placing is for single lines only. In a rectangle 20 high, a line of 13 starts 3
    // below the top when centred and 7 below when at the bottom.
    if (single && (format & DT_VCENTER) != 0) {
        y = rect->top + (rect->bottom - rect->top - total) / 2;
    } else if (single && (format & DT_BOTTOM) != 0) {
        y = rect->bottom - total;
    }
    int top = y;
    // Declared outside the if so that the narrowed clip lasts until the function returns, when its
    // destructor restores the old one.
    std::optional<vorn::gdi::ClipNarrowing> clip;
    if ((format & DT_NOCLIP) == 0) clip.emplace(*dc, *rect);
    for (const Line& line : lines) {
        int lineWidth = vorn::gdi::runWidth(face, line.text, style);
        int x = rect->left;
        if ((format & DT_CENTER) != 0) {
            // A line wider than the rectangle gets a negative offset and sticks out on both sides,
            // where the clip cuts it unless DT_NOCLIP is set.
            x = rect->left + (width - lineWidth) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x = rect->right - lineWidth;
        }
        // A copy for each line, since the underline belongs to one line and the shared style is
        // used to measure the next.
        RunStyle lineStyle = style;
        lineStyle.underlineIndex = line.underline;
        vorn::gdi::drawRun(*dc, face, x, y, line.text, lineStyle);
        y += lineHeight;
    }
    // The result reaches from the rectangle's top to the text's bottom, so it includes the gap
    // above: 3 + 13 = 16 for the centred line of 13 in a height of 20.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)) != 0) {
        return top + total - rect->top;
    }
    return total;
}
