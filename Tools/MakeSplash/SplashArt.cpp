// Pictures as stacks of shapes on a palette canvas: each shape is a test of whether a pixel's
// centre lies inside it (Gdi/ShapeGeometry.h), painted back to front in one palette index.
#include "SplashArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Gdi/ShapeGeometry.h"

namespace vorn::splashart {

namespace {

using namespace vorn::gdi::shapes;

// Pixel bounds that are half open: left and top belong to the area, right and bottom do not. An
// area whose right is not beyond its left, or bottom beyond its top, paints nothing.
struct Area {
    int left, top, right, bottom;
};

// The area limits which pixels are tested and is cut to the picture first, so shapes and areas may
// reach past the edges.
void fill(IndexedPicture& p, const Inside& inside, std::uint8_t index, Area area) {
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, p.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, p.width); ++x) {
            // Half a pixel is added because shapes are tested at the pixel's centre: column 10 is
            // asked about at x = 10.5.
            if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) {
                p.at(x, y) = index;
            }
        }
    }
}

void fill(IndexedPicture& p, const Inside& inside, std::uint8_t index) {
    fill(p, inside, index, Area{0, 0, p.width, p.height});
}

void rect(IndexedPicture& p, Area a, std::uint8_t index) {
    for (int y = std::max(a.top, 0); y < std::min(a.bottom, p.height); ++y) {
        for (int x = std::max(a.left, 0); x < std::min(a.right, p.width); ++x) p.at(x, y) = index;
    }
}

// A raised edge: light along the top and left, dark along the bottom and right.
void bevel(IndexedPicture& p, Area a, std::uint8_t face, std::uint8_t light, std::uint8_t dark) {
    // Later strips win at the corners: the dark ones come last, so the top right and bottom left
    // pixels end up dark. Callers swap light and dark to make a button look pressed in.
    rect(p, a, face);
    rect(p, Area{a.left, a.top, a.right, a.top + 1}, light);
    rect(p, Area{a.left, a.top, a.left + 1, a.bottom}, light);
    rect(p, Area{a.left, a.bottom - 1, a.right, a.bottom}, dark);
    rect(p, Area{a.right - 1, a.top, a.right, a.bottom}, dark);
}

// Here pen is half the line's width, laid to either side of the ellipse with radii rx and ry. Both
// radii must be larger than pen, or the inner ellipse used for the hole collapses. With rightHalf,
// points left of cx are rejected, leaving a bowl open to the left.
Inside ellipseRing(float cx, float cy, float rx, float ry, float pen, bool rightHalf) {
    return [=](float x, float y) {
        if (rightHalf && x < cx) return false;
        // Below 1 the point lies within the ellipse grown by this amount, above 1 outside it. The
        // ring is what lies within the grown one and outside the shrunken one.
        auto at = [&](float grow) {
            float dx = (x - cx) / (rx + grow), dy = (y - cy) / (ry + grow);
            return dx * dx + dy * dy;
        };
        return at(pen) <= 1.0f && at(-pen) >= 1.0f;
    };
}

// Blends the three colour bytes separately, so none carries into its neighbour: t = 0 gives a, t =
// 1 gives b. t must stay within 0..1 to keep each channel in a byte. The top byte of the result is
// zero.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, float t) {
    auto channel = [&](int shift) {
        float ca = static_cast<float>((a >> shift) & 0xFF),
              cb = static_cast<float>((b >> shift) & 0xFF);
        return static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Count colours from first to last through the stops, evenly.
void ramp(Palette& palette, std::size_t first, std::size_t count,
          const std::vector<std::uint32_t>& stops) {
    // Needs at least two colours and two stops, and a palette already large enough, since entries
    // are assigned and not appended.
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(count - 1) *
                  static_cast<float>(stops.size() - 1);
        // The last colour lands exactly on the last stop, which has no segment after it, so the
        // segment is capped. With 32 colours over 3 stops, i = 31 gives t = 2, segment 1 and a
        // fraction of 1.
        auto stop = std::min(static_cast<std::size_t>(t), stops.size() - 2);
        palette[first + i] = mix(stops[stop], stops[stop + 1], t - static_cast<float>(stop));
    }
}

// ---- the bitmap ----

enum BitmapColour : std::uint8_t {
    kSky = 0,     // 160 shades, top to horizon
    kHill = 160,  // 32 shades
    kGold = 192,  // 32 shades, the letters from top to bottom
    // From here to kSunGlow the order must match the fixed colours in bitmapPalette, which are
    // copied in as one block.
    kBlack = 224,
    kWhite,
    kFace,
    kShadow,
    kLight,
    kRed,
    kGreen,
    kBlue,
    kPurple,
    kYellow,
    kLetterShadow,
    kSun,
    kSunGlow,
    kStars,  // 20 shades, faint to bright
};

Palette bitmapPalette() {
    Palette p(256, 0);
    ramp(p, kSky, 160, {0x0B1A3A, 0x2C3470, 0x7A4E86, 0xD9746A, 0xF4B45E});
    ramp(p, kHill, 32, {0x101C28, 0x24443E, 0x3C6A50});
    ramp(p, kGold, 32, {0xFFF4B8, 0xF2C35A, 0xC07A1E});
    const std::uint32_t fixed[] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xDFDFDF,
                                   0xD8402E, 0x2FA84F, 0x2F6FD8, 0x8A4FC8, 0xF5C71A,
                                   0x0A1024, 0xFFD27A, 0xF7A85E};
    // The 13 fixed colours fill 224 to 236, right up to kStars at 237. A colour added here needs
    // an enumerator at the same place, which moves kStars and shortens its ramp.
    std::copy(std::begin(fixed), std::end(fixed), p.begin() + kBlack);
    ramp(p, kStars, 256 - kStars, {0x5A6494, 0xFFFFF0});
    return p;
}

// Each row of the area inside takes the shade of its height within [top, bottom).
void shaded(IndexedPicture& p, const Inside& inside, std::uint8_t first, int shades, int top,
            int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, p.height); ++y) {
        // The shade counts from top even where rows above the picture are skipped. For the title's
        // band of 34 to 90 with 32 shades, row 62 gets 28 * 32 / 56 = 16.
        int shade = std::min(shades - 1, (y - top) * shades / std::max(1, bottom - top));
        fill(p, inside, static_cast<std::uint8_t>(first + shade), Area{0, y, p.width, y + 1});
    }
}

void stars(IndexedPicture& p) {
    // A fixed seed gives the same sky on every run. Each star draws x, y and shade in that order,
    // so one extra draw would move the stars after it.
    std::uint32_t seed = 20240611;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are dropped.
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < 70; ++i) {
        // x stays within 4 to 263 and y within 4 to 153. The margin leaves room for the arms of
        // the cross, which are written without clipping.
        int x = static_cast<int>(next() % 260) + 4;
        int y = static_cast<int>(next() % 150) + 4;
        auto shade = static_cast<std::uint8_t>(kStars + next() % (256 - kStars));
        p.at(x, y) = shade;
        if (shade > 248) {  // the brightest have a small cross
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                p.at(x + dx, y + dy) = static_cast<std::uint8_t>(kStars + 6);
            }
        }
    }
}

using Strokes = std::vector<Inside>;

// The name's letters as strokes in a box of w x h at (x, y), pen wide.
Strokes letter(char c, float x, float y, float w, float h, float pen) {
    // Strokes are given in fractions of the box, (0, 0) at its top left and (1, 1) at its bottom
    // right, so a letter scales with w and h.
    auto s = [&](float u0, float v0, float u1, float v1) {
        return stroke(x + u0 * w, y + v0 * h, x + u1 * w, y + v1 * h, pen / 2);
    };
    auto bowl = [&](float u, float v, float ru, float rv) {
        return ellipseRing(x + u * w, y + v * h, ru * w, rv * h, pen / 2, true);
    };
    switch (c) {
        case 'V': return {s(0, 0, 0.5f, 1), s(0.5f, 1, 1, 0)};
        case 'O':
            // The radii are reduced by half the pen so that the outer edge just touches the box:
            // 27 wide with a pen of 6 gives a radius of 10.5, and 13.5 at the outer edge.
            return {ellipseRing(x + w / 2, y + h / 2, w / 2 - pen / 2, h / 2 - pen / 2, pen / 2,
                                false)};
        case 'R':
            return {s(0, 0, 0, 1), s(0, 0, 0.5f, 0), s(0, 0.52f, 0.5f, 0.52f),
                    bowl(0.5f, 0.26f, 0.45f, 0.26f), s(0.45f, 0.52f, 1, 1)};
        case 'N': return {s(0, 1, 0, 0), s(0, 0, 1, 1), s(1, 1, 1, 0)};
        case 'B':
            // The bowls meet the bars at their ends: the upper one spans 0.24 ± 0.24 of the
            // height, 0 to 0.48, and the lower one 0.74 ± 0.26, 0.48 to 1.
            return {s(0, 0, 0, 1),
                    s(0, 0, 0.5f, 0),
                    s(0, 0.48f, 0.55f, 0.48f),
                    s(0, 1, 0.55f, 1),
                    bowl(0.5f, 0.24f, 0.42f, 0.24f),
                    bowl(0.55f, 0.74f, 0.45f, 0.26f)};
        case 'A': return {s(0, 1, 0.5f, 0), s(0.5f, 0, 1, 1), s(0.22f, 0.64f, 0.78f, 0.64f)};
        default: return {};
    }
}

void title(IndexedPicture& p) {
    constexpr float kLeft = 24, kTop = 40, kWidth = 27, kHeight = 44, kGap = 7, kPen = 6;
    const char* name = "VORNBAR";
    // The shadows of the whole name are painted before any gold, so that no letter's shadow falls
    // on its neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        float offset = pass == 0 ? 3.0f : 0.0f;  // the shadow first
        for (int i = 0; name[i] != '\0'; ++i) {
            float x = kLeft + static_cast<float>(i) * (kWidth + kGap) + offset;
            for (const Inside& part : letter(name[i], x, kTop + offset, kWidth, kHeight, kPen)) {
                if (pass == 0) {
                    fill(p, part, kLetterShadow, Area{0, 30, 280, 100});
                } else {
                    // Every stroke is shaded against the same band of rows, so strokes that cross
                    // agree in colour and the gradient runs evenly through the name.
                    shaded(p, part, kGold, 32, static_cast<int>(kTop - kPen),
                           static_cast<int>(kTop + kHeight + kPen));
                }
            }
        }
    }
}

// The toolbar, docked at the right with a shadow beside it and a button for each kind.
void toolbar(IndexedPicture& p) {
    constexpr Area kBar{270, 36, 300, 274};
    rect(p, Area{kBar.left - 3, kBar.top + 3, kBar.left, kBar.bottom + 3}, kBlack);
    bevel(p, kBar, kFace, kWhite, kShadow);
    for (int i = 0; i < 5; ++i) {
        // Buttons are 22 high and 46 apart, with tops at 46, 92, 138, 184 and 230; the last ends
        // at 252, inside the bar's bottom at 274.
        int top = kBar.top + 10 + i * 46;
        Area button{kBar.left + 4, top, kBar.right - 4, top + 22};
        bevel(p, button, kLight, kWhite, kShadow);
        float cx = static_cast<float>(button.left + button.right) / 2;
        float cy = static_cast<float>(top) + 11;
        switch (i) {
            case 0: fill(p, disc(cx, cy, 6.5f), kRed); break;
            case 1: fill(p, box(cx - 6, cy - 6, cx + 6, cy + 6), kGreen); break;
            case 2: fill(p, triangle(cx, cy - 7, cx + 7, cy + 6, cx - 7, cy + 6), kBlue); break;
            case 3: fill(p, ring(cx, cy, 3.5f, 7), kPurple); break;
            default:
                // Two triangles sharing their base at cy make a diamond.
                fill(p, triangle(cx, cy - 8, cx + 6, cy, cx - 6, cy), kYellow);
                fill(p, triangle(cx, cy + 8, cx + 6, cy, cx - 6, cy), kYellow);
                break;
        }
    }
}

// ---- the clip ----

enum ClipColour : std::uint8_t {
    // Besides being the clip's background, this index marks unpainted pixels in screenToolbar, so
    // no part of the bar may be drawn in it.
    kKey = kClipBackground,
    kInk,
    kDarkGrey,
    kButtonFace,
    kPaper,
    kDesktop,
    kCase,
    kNavy,
    kLit,
    kRedGlyph,
    kGreenGlyph,
    kBlueGlyph,
    kPurpleGlyph,
    kSparkle,
    kCaseShade,
    kClipColourCount,
};

// The colours follow the order of ClipColour and have to be changed together with it.
Palette clipPalette() {
    return {0xFF00FF, 0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x008080, 0xD4D0C8, 0x000080,
            0xFFD94A, 0xE04A3A, 0x3AB45A, 0x3A7AE0, 0x9A5AD0, 0xFFF6C0, 0xA09C94};
}

constexpr Area kScreen{30, 20, 170, 122};
constexpr int kBarWidth = 22;
constexpr int kButtons = 4;
constexpr int kFrames = 22;

void monitor(IndexedPicture& p) {
    bevel(p, Area{18, 8, 182, 134}, kCase, kPaper, kCaseShade);
    rect(p, Area{kScreen.left - 2, kScreen.top - 2, kScreen.right + 2, kScreen.bottom + 2},
         kDarkGrey);
    rect(p, kScreen, kDesktop);
    // Together the two triangles form the stand, 32 wide at the top and 44 at the foot, split
    // along a diagonal.
    fill(p, triangle(84, 134, 116, 134, 122, 150), kCaseShade);
    fill(p, triangle(84, 134, 78, 150, 122, 150), kCaseShade);
    bevel(p, Area{56, 150, 144, 162}, kCase, kPaper, kCaseShade);
    // A window the user works in, top left on the desktop.
    bevel(p, Area{38, 30, 96, 78}, kButtonFace, kPaper, kInk);
    rect(p, Area{40, 32, 94, 40}, kNavy);
    rect(p, Area{42, 44, 92, 76}, kPaper);
}

// Shared by the bar, the sparkle and the launched window, which keeps them aligned. Each button is
// 16 by 16; the fourth spans rows 94 to 110.
Area buttonArea(int barLeft, int i) {
    int top = kScreen.top + 8 + i * 22;
    return Area{barLeft + 3, top, barLeft + kBarWidth - 3, top + 16};
}

void glyph(IndexedPicture& p, Area b, int i) {
    float cx = static_cast<float>(b.left + b.right) / 2,
          cy = static_cast<float>(b.top + b.bottom) / 2;
    Area within{kScreen.left, kScreen.top, kScreen.right, kScreen.bottom};
    switch (i) {
        case 0: fill(p, disc(cx, cy, 4.5f), kRedGlyph, within); break;
        case 1: fill(p, box(cx - 4, cy - 4, cx + 4, cy + 4), kGreenGlyph, within); break;
        case 2:
            fill(p, triangle(cx, cy - 5, cx + 5, cy + 4, cx - 5, cy + 4), kBlueGlyph, within);
            break;
        default: fill(p, ring(cx, cy, 2, 5), kPurpleGlyph, within); break;
    }
}

// The toolbar with its left edge at barLeft (the part beyond the screen is not drawn); the lit
// button, if any, pressed in.
void screenToolbar(IndexedPicture& p, int barLeft, int lit) {
    // The bar is drawn on a canvas of its own and only its painted pixels within the screen are
    // copied. Drawn directly, a half slid-in bar would cover the monitor's case to the right of
    // the screen.
    IndexedPicture bar(p.width, p.height, kKey);
    bevel(bar, Area{barLeft, kScreen.top, barLeft + kBarWidth, kScreen.bottom}, kButtonFace, kPaper,
          kDarkGrey);
    for (int i = 0; i < kButtons; ++i) {
        Area b = buttonArea(barLeft, i);
        if (i == lit) {
            bevel(bar, b, kLit, kDarkGrey, kPaper);
        } else {
            bevel(bar, b, kButtonFace, kPaper, kDarkGrey);
        }
        glyph(bar, b, i);
    }
    for (int y = kScreen.top; y < kScreen.bottom; ++y) {
        for (int x = kScreen.left; x < kScreen.right; ++x) {
            if (bar.at(x, y) != kKey) p.at(x, y) = bar.at(x, y);
        }
    }
}

// The program the last button starts: a window that grows from the button by share (0..1).
void launched(IndexedPicture& p, int barLeft, float share) {
    Area from = buttonArea(barLeft, kButtons - 1);
    Area to{58, 50, 136, 112};
    // Each edge moves on its own from button to window. Docked at 148 with share 0.25, the window
    // is {128, 83, 159, 111}.
    auto lerp = [share](int a, int b) {
        return static_cast<int>(
            std::lround(static_cast<float>(a) + (static_cast<float>(b - a)) * share));
    };
    Area w{lerp(from.left, to.left), lerp(from.top, to.top), lerp(from.right, to.right),
           lerp(from.bottom, to.bottom)};
    if (w.right - w.left < 6 || w.bottom - w.top < 6) return;
    bevel(p, w, kButtonFace, kPaper, kInk);
    // The title bar takes a seventh of the height but at least 2 rows: a window 28 high gets 4.
    rect(p,
         Area{w.left + 2, w.top + 2, w.right - 2, w.top + 2 + std::max(2, (w.bottom - w.top) / 7)},
         kNavy);
}

// Three small plus signs to the left of the given area, above, beside and below a point 6 pixels
// from its edge.
void sparkle(IndexedPicture& p, Area near) {
    float cx = static_cast<float>(near.left) - 6,
          cy = static_cast<float>(near.top + near.bottom) / 2;
    for (auto [dx, dy] : {std::pair{0.0f, -9.0f}, {-7.0f, 0.0f}, {0.0f, 9.0f}}) {
        fill(p, stroke(cx + dx - 2.5f, cy + dy, cx + dx + 2.5f, cy + dy, 0.8f), kSparkle);
        fill(p, stroke(cx + dx, cy + dy - 2.5f, cx + dx, cy + dy + 2.5f, 0.8f), kSparkle);
    }
}

// Frame n of the loop: the bar slides in (0-5), lights its buttons in turn (6-13), starts the
// program (14-17), which closes as the bar slides out again (18-21).
IndexedPicture clipFrame(int n) {
    IndexedPicture p(kClipWidth, kClipHeight, kKey);
    monitor(p);
    int docked = kScreen.right - kBarWidth;
    int barLeft = docked;
    // The integer steps go from 167 at frame 0 to the docked 148 at frame 5. On the way out they
    // go from 153 at frame 18 to 170 at frame 21, just off the screen, so the loop joins up.
    if (n < 6) barLeft = kScreen.right - kBarWidth * (n + 1) / 6;
    if (n >= 18) barLeft = docked + kBarWidth * (n - 17) / 4;
    // Each button is lit for two frames, and the last for two more while its program opens: frames
    // 12 to 15. -1 matches no button.
    int lit = n >= 6 && n < 14 ? (n - 6) / 2 : (n >= 14 && n < 16 ? kButtons - 1 : -1);
    screenToolbar(p, barLeft, lit);
    if (n == 13 || n == 14) sparkle(p, buttonArea(docked, kButtons - 1));
    // The window grows from the docked place even while the bar slides away. Its share is 0.25 at
    // frame 14 and 1 at frame 17, then falls from 0.75 at frame 18.
    if (n >= 14 && n < 18) launched(p, docked, static_cast<float>(n - 13) / 4);
    if (n >= 18) launched(p, docked, 1.0f - static_cast<float>(n - 17) / 4);
    return p;
}

}  // namespace

SplashBitmap drawSplashBitmap() {
    SplashBitmap art;
    art.palette = bitmapPalette();
    // p refers to the picture inside art, so everything painted below ends up in the returned
    // value.
    IndexedPicture& p = art.picture = IndexedPicture(kBitmapWidth, kBitmapHeight);
    constexpr int kHorizon = 236;
    for (int y = 0; y < p.height; ++y) {
        // Rows from the horizon down keep shade 159; without the cap they would run on into the
        // hill colours at 160.
        auto shade = static_cast<std::uint8_t>(kSky + std::min(159, y * 160 / kHorizon));
        rect(p, Area{0, y, p.width, y + 1}, shade);
    }
    // From here the order is depth: the stars must follow the sky, whose rows would erase them,
    // and precede the title they overlap. The hills come after the sun and hide its lower part.
    stars(p);
    fill(p, ring(150, 232, 30, 40), kSunGlow);
    fill(p, disc(150, 232, 30), kSun);
    shaded(p, disc(70, 430, 205), kHill, 16, 220, 300);
    // The nearer hill uses the second half of the hill ramp, 176 to 191, which sets it off from
    // the one behind.
    shaded(p, disc(240, 470, 235), static_cast<std::uint8_t>(kHill + 16), 16, 235, 300);
    title(p);
    toolbar(p);
    return art;
}

ClipRecipe drawSplashClip() {
    ClipRecipe clip;
    clip.palette = clipPalette();
    clip.microsPerFrame = kClipMicrosPerFrame;
    clip.rle8 = true;
    // Frames are stored in playing order. clipFrame's ranges are written for exactly these 22
    // numbers, so a new kFrames means new ranges there.
    for (int n = 0; n < kFrames; ++n) clip.frames.push_back(clipFrame(n));
    return clip;
}

}  // namespace vorn::splashart
