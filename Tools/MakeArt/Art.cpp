// Each icon is a list of shapes on a 32-unit grid, painted back to front; a pixel takes the
// colour of the last shape covering each of its 4 x 4 samples, so edges stay smooth at 16 and
// 32 pixels. A shape of colour 0 cuts a hole.
#include "Art.h"

#include <cmath>
#include <functional>
#include <map>

#include "Gdi/ShapeGeometry.h"

namespace vorn::art {

namespace {

using namespace vorn::gdi::shapes;

// The test takes a point in grid units. drawIcon looks at the alpha byte only to tell a hole from
// paint, so a partly transparent colour would count as opaque.
struct Shape {
    Inside inside;
    std::uint32_t argb;
};

using Shapes = std::vector<Shape>;

// A shape grown by a margin, for the dark outline drawn beneath it.
Inside grown(Inside inside, float margin) {
    // Captures by value, because the returned function outlives the arguments.
    return [=](float x, float y) {
        // Probes the circle of radius margin around the point in steps of about 45 degrees; a hit
        // means the original shape is within reach. The ninth step, at 6.28, nearly repeats the
        // first.
        for (float a = 0; a < 6.283f; a += 0.785f) {
            if (inside(x + margin * std::cos(a), y + margin * std::sin(a))) return true;
        }
        // Needed for a shape so small that every probe from a point within it lands outside.
        return inside(x, y);
    };
}

constexpr std::uint32_t kClear = 0;
constexpr std::uint32_t kInk = 0xFF1A1A1A;
constexpr std::uint32_t kPaper = 0xFFFFFFFF;
constexpr std::uint32_t kLightGrey = 0xFFD4D0C8;
constexpr std::uint32_t kMidGrey = 0xFF909090;
constexpr std::uint32_t kDarkGrey = 0xFF404040;

void outlined(Shapes& s, Inside inside, std::uint32_t fill, std::uint32_t edge = kInk) {
    // The larger edge shape goes in first so that the fill covers its middle. It takes a copy of
    // the test, which leaves the original free to be moved on the next line.
    s.push_back({grown(inside, 1.0f), edge});
    s.push_back({std::move(inside), fill});
}

Shapes gear() {
    Shapes s;
    constexpr std::uint32_t kSteel = 0xFF8CA0B4;
    // Eight teeth, 45 degrees apart. The whole ink silhouette is laid down before any steel, since
    // the ink disc would otherwise cover the inner ends of the steel teeth.
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785f;
        s.push_back({stroke(16, 16, 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), 3.5f), kInk});
    }
    s.push_back({disc(16, 16, 11), kInk});
    // The same teeth again, shorter and thinner, so that a rim of ink stays visible around them.
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785f;
        s.push_back(
            {stroke(16, 16, 16 + 12.5f * std::cos(a), 16 + 12.5f * std::sin(a), 2.5f), kSteel});
    }
    s.push_back({disc(16, 16, 10), kSteel});
    s.push_back({disc(16, 16, 5), kInk});
    // The clear disc comes last and is smaller than the ink disc under it, which leaves an ink
    // ring around a transparent hole.
    s.push_back({disc(16, 16, 4), kClear});
    return s;
}

Shapes help() {
    Shapes s;
    s.push_back({disc(16, 16, 15), 0xFF10306C});
    s.push_back({disc(16, 16, 14), 0xFF2060C0});
    // The hook of the question mark: the top half and the right side down to the middle.
    s.push_back(
        {ring(16, 12, 3, 6.5f, [](float dx, float dy) { return dy < 0 || dx > 0; }), kPaper});
    // The stem starts below the hook, and the dot follows with a gap between them.
    s.push_back({stroke(16, 17, 16, 20.5f, 1.8f), kPaper});
    s.push_back({disc(16, 25, 2.2f), kPaper});
    return s;
}

Shapes power() {
    Shapes s;
    s.push_back({disc(16, 16, 15), 0xFF700000});
    s.push_back({disc(16, 16, 14), 0xFFD02020});
    // y grows downwards, so the filter leaves out the part of the ring above the centre and within
    // 4.5 units of the middle. The upright stroke below stands in that gap.
    s.push_back(
        {ring(16, 17, 6, 9, [](float dx, float dy) { return !(dy < 0 && std::fabs(dx) < 4.5f); }),
         kPaper});
    s.push_back({stroke(16, 6, 16, 15, 1.8f), kPaper});
    return s;
}

Shapes play() {
    Shapes s;
    // The outline reaches one unit beyond the triangle, so its tip at x = 26 ends near 27, still
    // on the grid.
    outlined(s, triangle(9, 6, 9, 26, 26, 16), 0xFF20A020);
    return s;
}

Shapes stop() {
    Shapes s;
    s.push_back({box(8, 8, 24, 24), kInk});
    return s;
}

Shapes eject() {
    Shapes s;
    s.push_back({triangle(5, 18, 27, 18, 16, 6), kInk});
    s.push_back({box(5, 21, 27, 26), kInk});
    return s;
}

Shapes previous() {
    Shapes s;
    s.push_back({box(7, 8, 10.5f, 24), kInk});
    s.push_back({triangle(25, 8, 25, 24, 11, 16), kInk});
    return s;
}

// The mirror image of previous() about x = 16: the bar at 7 to 10.5 becomes 21.5 to 25, and the
// triangle's tip moves from 11 to 21. Change both together to keep them a pair.
Shapes next() {
    Shapes s;
    s.push_back({triangle(7, 8, 7, 24, 21, 16), kInk});
    s.push_back({box(21.5f, 8, 25, 24), kInk});
    return s;
}

Shapes pause() {
    Shapes s;
    s.push_back({box(8, 8, 14, 24), kInk});
    s.push_back({box(18, 8, 24, 24), kInk});
    return s;
}

Shapes first() {
    Shapes s;
    s.push_back({box(4, 8, 7.5f, 24), kInk});
    // Two triangles pointing left, with their tips at 8 and 18, behind the bar they point to.
    s.push_back({triangle(17, 8, 17, 24, 8, 16), kInk});
    s.push_back({triangle(27, 8, 27, 24, 18, 16), kInk});
    return s;
}

// Every part but the rim scales with r: for 14 the highlight lies between radii 7.7 and 11.2 and
// the hole has radius 2.38. The rim adds one unit, so an r above 15 would run off the grid.
void compactDisc(Shapes& s, float r) {
    s.push_back({disc(16, 16, r + 1), kDarkGrey});
    s.push_back({disc(16, 16, r), 0xFFC8CCD4});
    // The filter keeps the upper left quarter of the ring, as a highlight.
    s.push_back(
        {ring(16, 16, r * 0.55f, r * 0.8f, [](float dx, float dy) { return dx < 0 && dy < 0; }),
         0xFF80C0F0});
    s.push_back({disc(16, 16, r * 0.35f), kMidGrey});
    s.push_back({disc(16, 16, r * 0.17f), kClear});
}

Shapes cd() {
    Shapes s;
    compactDisc(s, 14);
    return s;
}

Shapes noDisc() {
    Shapes s;
    constexpr std::uint32_t kRed = 0xFFD01010;
    s.push_back({ring(16, 16, 10.5f, 14.5f), kRed});
    // The ends lie 7.5 units from the centre on each axis, about 10.6 along the diagonal, just
    // past the ring's inner radius of 10.5, so the bar joins the ring.
    s.push_back({stroke(8.5f, 8.5f, 23.5f, 23.5f, 2.2f), kRed});
    return s;
}

Shapes history() {
    Shapes s;
    s.push_back({box(5, 2, 23, 29), kInk});
    s.push_back({box(6, 3, 22, 28), kPaper});
    // Four text lines, at y = 8, 12, 16 and 20. The clock drawn afterwards covers the right end of
    // the lower ones.
    for (float y = 8; y < 24; y += 4) s.push_back({box(9, y, 19, y + 1.5f), kMidGrey});
    s.push_back({disc(22, 22, 8), kInk});
    s.push_back({disc(22, 22, 7), 0xFFF0D040});
    // The hands share the clock's centre and show three o'clock, the longer one pointing up.
    s.push_back({stroke(22, 22, 22, 17, 1.1f), kInk});
    s.push_back({stroke(22, 22, 25.5f, 22, 1.1f), kInk});
    return s;
}

Shapes phone() {
    Shapes s;
    constexpr std::uint32_t kBody = 0xFFB02020;
    outlined(s, box(6, 15, 26, 28), kBody);
    outlined(s, stroke(8, 10, 24, 10, 3), kBody);
    // Six buttons, centred at x = 11, 16 and 21 and at y = 19 and 24, all within the body.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            s.push_back({disc(11 + 5.0f * static_cast<float>(col),
                              19 + 5.0f * static_cast<float>(row), 1.4f),
                         kPaper});
        }
    }
    return s;
}

// A key of the keypad with a character drawn by strokes.
Shapes key(const std::vector<Inside>& glyph) {
    Shapes s;
    // Each box covers all but a strip of the one before. What stays visible is dark grey at the
    // right and bottom, white at the left and top, and mid grey just inside the dark edge, which
    // makes the key look raised.
    s.push_back({box(1, 1, 31, 31), kDarkGrey});
    s.push_back({box(1, 1, 30, 30), kPaper});
    s.push_back({box(2, 2, 30, 30), kMidGrey});
    s.push_back({box(2, 2, 29, 29), kLightGrey});
    for (const Inside& part : glyph) s.push_back({part, kInk});
    return s;
}

// Seven segments, a to g: top, upper right, lower right, bottom, lower left, upper left, middle.
std::vector<Inside> digit(int d) {
    // Indexed by the digit itself, so d must be 0 to 9. For example, 1 is "bc", the two right-hand
    // segments, and 4 adds "f" and "g" to them.
    static const char* const kSegments[] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                            "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    std::vector<Inside> parts;
    // Left and right columns, then the top, middle and bottom heights; the segments run between
    // these points and share their ends. kW is the width argument of each stroke.
    constexpr float kL = 11, kR = 21, kT = 7, kM = 16, kB = 25, kW = 1.7f;
    for (const char* c = kSegments[d]; *c != '\0'; ++c) {
        switch (*c) {
            case 'a': parts.push_back(stroke(kL, kT, kR, kT, kW)); break;
            case 'b': parts.push_back(stroke(kR, kT, kR, kM, kW)); break;
            case 'c': parts.push_back(stroke(kR, kM, kR, kB, kW)); break;
            case 'd': parts.push_back(stroke(kL, kB, kR, kB, kW)); break;
            case 'e': parts.push_back(stroke(kL, kM, kL, kB, kW)); break;
            case 'f': parts.push_back(stroke(kL, kT, kL, kM, kW)); break;
            // Takes 'g', the middle bar; any other unlisted letter would land here too.
            default: parts.push_back(stroke(kL, kM, kR, kM, kW)); break;
        }
    }
    return parts;
}

std::vector<Inside> star() {
    // Three strokes crossing at (16, 16), 60 degrees apart. Each is about 16 units long: the
    // slanted ones span 13.8 by 8.
    return {stroke(16, 8, 16, 24, 1.7f), stroke(9.1f, 12, 22.9f, 20, 1.7f),
            stroke(9.1f, 20, 22.9f, 12, 1.7f)};
}

std::vector<Inside> hash() {
    // The uprights lean, one unit further left at the bottom than at the top; the crossbars are
    // level.
    return {stroke(13, 7, 12, 25, 1.4f), stroke(20, 7, 19, 25, 1.4f),
            stroke(8, 12.5f, 24, 12.5f, 1.4f), stroke(8, 19.5f, 24, 19.5f, 1.4f)};
}

// Maps an icon id to the function that builds its shapes. The table is built once, but the shapes
// are made afresh each time an entry is called.
const std::map<int, std::function<Shapes()>>& painters() {
    static const std::map<int, std::function<Shapes()>> table = [] {
        std::map<int, std::function<Shapes()>> t{{101, gear},
                                                 {102, help},
                                                 {103, power},
                                                 {107, play},
                                                 {108, stop},
                                                 {109, eject},
                                                 {110, previous},
                                                 {113, next},
                                                 {114, pause},
                                                 {116, cd},
                                                 {117, first},
                                                 {118, noDisc},
                                                 {119, history},
                                                 {120, phone},
                                                 {130, [] { return key(digit(0)); }},
                                                 {131, [] { return key(star()); }},
                                                 {132, [] { return key(hash()); }}};
        // Ids 121 to 129 are the keys 1 to 9, while 0 has its own entry at 130. The lambda copies
        // d because it runs long after the loop has ended.
        for (int d = 1; d <= 9; ++d) t[120 + d] = [d] { return key(digit(d)); };
        return t;
    }();
    return table;
}

}  // namespace

// Each id here needs an entry in painters() as well; without one, drawIcon returns an empty
// picture and the icon file would be encoded from that.
const std::vector<IconArt>& iconArt() {
    static const std::vector<IconArt> table{
        {101, "Config.ico"},  {102, "Help.ico"},    {103, "Shutdown.ico"}, {107, "CDPlay.ico"},
        {108, "CDStop.ico"},  {109, "CDEject.ico"}, {110, "CDPrev.ico"},   {113, "CDNext.ico"},
        {114, "CDPause.ico"}, {116, "CDTool.ico"},  {117, "CDFirst.ico"},  {118, "CDNoDisc.ico"},
        {119, "DocHist.ico"}, {120, "Phone.ico"},   {121, "Key1.ico"},     {122, "Key2.ico"},
        {123, "Key3.ico"},    {124, "Key4.ico"},    {125, "Key5.ico"},     {126, "Key6.ico"},
        {127, "Key7.ico"},    {128, "Key8.ico"},    {129, "Key9.ico"},     {130, "Key0.ico"},
        {131, "KeyStar.ico"}, {132, "KeyHash.ico"}};
    return table;
}

Picture drawIcon(int id, int size) {
    auto found = painters().find(id);
    // A size of zero or less also gives an empty picture, before it can reach the allocation and
    // the division below.
    if (found == painters().end() || size <= 0) return {};
    Shapes shapes = found->second();
    Picture p{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size * size), 0)};
    // Grid units per pixel: 2 at size 16, 1 at 32 and 0.5 at 64.
    float scale = 32.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel; at size 16 the
                    // first one of pixel 0 is at grid position 0.25.
                    float gx =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) * scale;
                    float gy =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) * scale;
                    std::uint32_t c = 0;
                    // Runs through the whole list so that the last hit wins; a clear shape resets
                    // c and uncovers the background, whatever was painted before it.
                    for (const Shape& shape : shapes) {
                        if (shape.inside(gx, gy)) c = shape.argb;
                    }
                    // The shift binds tighter than the comparison, so this tests the alpha byte.
                    // Samples in a hole count as uncovered.
                    if (c >> 24 == 0) continue;
                    a += 1;
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            }
            // Leaves the pixel at 0 and avoids dividing by zero.
            if (a == 0) continue;
            // Colour averaged over the covered samples; alpha is the coverage.
            std::uint32_t alpha = a * 255 / 16;
            // The sums are divided by the covered samples alone, so edges keep their full colour.
            // Eight of 16 samples give alpha 127, which encodeIco's mask already counts as
            // transparent.
            p.argb[static_cast<size_t>(y * size + x)] =
                (alpha << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
        }
    }
    return p;
}

namespace {

// A pixel font of our own, 7 rows high; only the letters of "Free Resources".
const std::map<char, std::vector<const char*>>& glyphs() {
    // All rows of a letter must be equally long, since the width is taken from the first. Capitals
    // use the full height; the small letters leave their top two rows blank, which puts all
    // letters on one baseline.
    static const std::map<char, std::vector<const char*>> table{
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".###"}},
        {'r', {"....", "....", "#.##", "##..", "#...", "#...", "#..."}},
        {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###."}},
        {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},
        {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"}},
        {'c', {"....", "....", ".###", "#...", "#...", "#...", ".###"}},
    };
    return table;
}

}  // namespace

Picture drawFreeResources() {
    constexpr int kScale = 2;
    constexpr int kSpace = 3;
    const char* text = "Free Resources";
    // The text laid out along a line first, then turned a quarter to the left.
    std::vector<std::vector<bool>> columns;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ' ') {
            // A space is three blank columns and takes no letter gaps on either side.
            columns.insert(columns.end(), kSpace, std::vector<bool>(7, false));
            continue;
        }
        // at() throws for a character without a glyph, so new text needs its letters added to the
        // table first.
        const auto& rows = glyphs().at(*c);
        int width = static_cast<int>(std::string(rows[0]).size());
        // One blank column between neighbouring letters. c[-1] is read only once columns holds
        // something, so never before the first character.
        if (!columns.empty() && c[-1] != ' ') columns.emplace_back(7, false);
        for (int x = 0; x < width; ++x) {
            std::vector<bool> column(7);
            for (int y = 0; y < 7; ++y)
                column[static_cast<size_t>(y)] = rows[static_cast<size_t>(y)][x] == '#';
            columns.push_back(column);
        }
    }
    Picture p{kFreeResourcesWidth, kFreeResourcesHeight,
              std::vector<std::uint32_t>(kFreeResourcesWidth * kFreeResourcesHeight, kWhite)};
    // The text makes 68 columns: 20 for "Free", 3 for the space and 45 for "Resources". That gives
    // a length of 136 pixels, so start is (150 - 136) / 2 = 7 and left is (20 - 14) / 2 = 3.
    // Longer text or a larger scale must still fit the strip, as the writes below are not clipped.
    int length = static_cast<int>(columns.size()) * kScale;
    int start = (kFreeResourcesHeight - length) / 2;
    int left = (kFreeResourcesWidth - 7 * kScale) / 2;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        for (int row = 0; row < 7; ++row) {
            if (!columns[static_cast<size_t>(i)][static_cast<size_t>(row)]) continue;
            // Each set dot becomes a 2 x 2 block: d % kScale steps across it and d / kScale steps
            // along the text.
            for (int d = 0; d < kScale * kScale; ++d) {
                // Reading upwards: the line runs from the bottom, the letters' tops face left.
                int x = left + row * kScale + d % kScale;
                // The first column lands at y = 149 - 7 = 142 and the last one ends at y = 7,
                // which leaves 7 blank rows at both ends.
                int y = kFreeResourcesHeight - 1 - (start + i * kScale + d / kScale);
                p.argb[static_cast<size_t>(y * kFreeResourcesWidth + x)] = kDarkCyan;
            }
        }
    }
    return p;
}

}  // namespace vorn::art
