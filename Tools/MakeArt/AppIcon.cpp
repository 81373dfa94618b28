/*
 * Holds the icon as one list of rounded boxes and renders it in two ways, as SVG text and as
 * sampled pixels. Both renderers walk the list from back to front, so the order of the boxes
 * decides what hides what. The SVG leaves the scaling to its viewBox, while the pixel version maps
 * each sample back onto the 32-unit grid and tests it against the boxes. The list is built on
 * first use and shared by all later calls.
 */
#include "AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vorn::art {

namespace {

constexpr float kGrid = 32.0f;
constexpr int kSamples = 8;

bool inside(const RoundedBox& b, float x, float y) {
    float right = b.left + b.width;
    float bottom = b.top + b.height;
    // The left and top edges belong to the box, the right and bottom edges do not.
    if (x < b.left || x >= right || y < b.top || y >= bottom) return false;
    // Within the corner squares only the quarter discs count.
    float cx = std::clamp(x, b.left + b.radius, right - b.radius);
    // Outside the corner squares the clamp leaves at least one coordinate unchanged, so the
    // distance stays within the radius. The radius must not exceed half the width or height, or
    // std::clamp would get its bounds in the wrong order.
    float cy = std::clamp(y, b.top + b.radius, bottom - b.radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= b.radius * b.radius;
}

std::string hexColour(std::uint32_t argb) {
    char text[8];
    // The alpha byte is dropped, and drawAppIcon ignores it too. Seven characters and the
    // terminator fill the buffer exactly.
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(argb & 0xFFFFFF));
    return text;
}

std::string number(float value) {
    char text[32];
    // %g writes no trailing zeros: 30 stays "30" and 6.5 stays "6.5".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

const std::vector<RoundedBox>& appIconBoxes() {
    constexpr std::uint32_t kEdge = 0xFF0E1E33;
    constexpr std::uint32_t kDesktop = 0xFF2B5C8A;
    constexpr std::uint32_t kFace = 0xFFD4D0C8;
    constexpr std::uint32_t kShadow = 0xFF808080;
    constexpr std::uint32_t kPaper = 0xFFF4F4F0;
    constexpr std::uint32_t kTitle = 0xFF0A246A;
    static const std::vector<RoundedBox> boxes{
        // The screen.
        {1, 1, 30, 30, 6, kEdge},
        {2, 2, 28, 28, 5, kDesktop},
        // The toolbar along its left edge, with its bevel and three buttons.
        {4, 4, 10, 24, 2, kShadow},
        {4, 4, 9, 23, 2, kFace},
        {6, 6.5f, 5, 5, 1, 0xFF2E9E44},
        {6, 13.5f, 5, 5, 1, 0xFFE0902A},
        {6, 20.5f, 5, 5, 1, 0xFFC83A3A},
        // A window beside it.
        {17, 9, 11, 13, 1.5f, kEdge},
        {17.5f, 9.5f, 10, 12, 1, kPaper},
        {17.5f, 9.5f, 10, 3, 1, kTitle},
    };
    return boxes;
}

std::string appIconSvg(int size) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Only width and height follow the size; the viewBox stays at 32 units, so the boxes are
    // written in grid coordinates.
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) +
         "\" height=\"" + std::to_string(size) + "\" viewBox=\"0 0 32 32\">\n";
    for (const RoundedBox& b : appIconBoxes()) {
        s += "  <rect x=\"" + number(b.left) + "\" y=\"" + number(b.top) + "\" width=\"" +
             number(b.width) + "\" height=\"" + number(b.height) + "\" rx=\"" + number(b.radius) +
             "\" fill=\"" + hexColour(b.argb) + "\"/>\n";
    }
    s += "</svg>\n";
    return s;
}

Picture drawAppIcon(int size) {
    Picture p{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * size, 0)};
    // Grid units per pixel: 2 at size 16, 0.125 at size 256.
    float scale = kGrid / static_cast<float>(size);
    const std::vector<RoundedBox>& boxes = appIconBoxes();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            unsigned covered = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of an 8 x 8 subdivision: at size 16 the first one
                    // of pixel 0 is at 0.5 / 8 * 2 = 0.125.
                    float gx =
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) *
                        scale;
                    float gy =
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) *
                        scale;
                    const RoundedBox* top = nullptr;
                    // No early exit: the last box that contains the sample is the front one.
                    for (const RoundedBox& box : boxes) {
                        if (inside(box, gx, gy)) top = &box;
                    }
                    if (top == nullptr) continue;
                    ++covered;
                    r += (top->argb >> 16) & 0xFF;
                    g += (top->argb >> 8) & 0xFF;
                    b += top->argb & 0xFF;
                }
            }
            // The pixel stays fully transparent, and the divisions by covered below are not
            // reached.
            if (covered == 0) continue;
            // The colour averaged over the covered samples; alpha is the coverage.
            std::uint32_t alpha = covered * 255 / (kSamples * kSamples);
            // Dividing by covered rather than by 64 keeps edge colours undarkened: 32 covered
            // samples give alpha 127 with the full colour.
            p.argb[static_cast<size_t>(y) * size + x] =
                (alpha << 24) | ((r / covered) << 16) | ((g / covered) << 8) | (b / covered);
        }
    }
    return p;
}

}  // namespace vorn::art
