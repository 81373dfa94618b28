// Each picture is a list of filled shapes on a 32-unit grid, drawn back to front. A pixel's
// coverage comes from 4 x 4 samples, so edges are smooth at both sizes and the mask follows them.
#include "StockIcons.h"

#include <cmath>
#include <functional>

#include "../Api/User.h"
#include "ShapeGeometry.h"

namespace vorn::gdi {

namespace {

using namespace shapes;

// One layer of a picture: where it lies and the colour it lays over the layers before it.
struct Shape {
    Inside inside;
    std::uint32_t argb;
};

// These colours are fully opaque, so a layer's coverage alone decides how much of what lies
// beneath remains.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kDarkRed = 0xFF800000;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kNavy = 0xFF000080;
constexpr std::uint32_t kGreen = 0xFF00A000;
constexpr std::uint32_t kGrey = 0xFF808080;

// The white box is inset by one unit on each side, which leaves the black one visible as a frame.
std::vector<Shape> application() {
    return {{box(2, 4, 30, 28), kBlack},
            {box(3, 5, 29, 27), kWhite},
            {box(3, 5, 29, 10), kNavy},
            {box(24, 6, 28, 9), 0xFFC0C0C0}};
}

// The smaller red disc leaves a dark rim 1.5 units wide.
std::vector<Shape> hand() {
    return {{disc(16, 16, 15.5f), kDarkRed},
            {disc(16, 16, 14), kRed},
            {stroke(10.5f, 10.5f, 21.5f, 21.5f, 2.3f), kWhite},
            {stroke(21.5f, 10.5f, 10.5f, 21.5f, 2.3f), kWhite}};
}

std::vector<Shape> question() {
    // y grows downwards, so this drops only the lower left quarter of the ring and leaves the open
    // curve of the question mark; the two strokes below carry it on to the stem.
    auto hook = [](float dx, float dy) { return dy <= 0 || dx >= 0; };
    return {{disc(16, 16, 15.5f), kGrey},
            {disc(16, 16, 14.5f), kWhite},
            {ring(16, 12.5f, 2.6f, 6.4f, hook), kBlue},
            {stroke(18.8f, 16.2f, 16, 19, 1.9f), kBlue},
            {stroke(16, 19, 16, 20.5f, 1.9f), kBlue},
            {disc(16, 25.2f, 2.2f), kBlue}};
}

std::vector<Shape> exclamation() {
    // The inner triangle leaves the outer one showing as a border.
    return {{triangle(16, 1.5f, 31, 29, 1, 29), kBlack},
            {triangle(16, 4.8f, 28.2f, 27.3f, 3.8f, 27.3f), kYellow},
            {stroke(16, 11, 16, 19.5f, 1.8f), kBlack},
            {disc(16, 23.6f, 1.9f), kBlack}};
}

std::vector<Shape> asterisk() {
    return {{disc(16, 16, 15.5f), kNavy},
            {disc(16, 16, 14.5f), kWhite},
            {disc(16, 9, 2.4f), kBlue},
            {stroke(16, 14, 16, 23.5f, 2.1f), kBlue},
            {box(12.5f, 23, 19.5f, 25.5f), kBlue}};
}

std::vector<Shape> winlogo() {
    return {{box(4, 5, 15, 15), kRed},
            {box(17, 5, 28, 15), kGreen},
            {box(4, 17, 15, 27), kBlue},
            {box(17, 17, 28, 27), kYellow}};
}

// Lays src over dst with alpha not premultiplied, as IconImage expects, which is why each channel
// is divided by the resulting alpha. Opaque red at coverage 0.5 over an empty pixel gives alpha
// 128 and red 255 * 0.5 / 0.5 = 255, so edges keep their full colour.
std::uint32_t over(std::uint32_t dst, std::uint32_t src, float coverage) {
    float sa = coverage * static_cast<float>(src >> 24) / 255.0f;
    float da = static_cast<float>(dst >> 24) / 255.0f;
    float oa = sa + da * (1 - sa);
    // Both layers are clear; dividing by oa below would divide by zero.
    if (oa <= 0) return 0;
    auto channel = [&](int shift) {
        float s = static_cast<float>((src >> shift) & 0xFF);
        float d = static_cast<float>((dst >> shift) & 0xFF);
        return static_cast<std::uint32_t>(std::lround((s * sa + d * da * (1 - sa)) / oa)) << shift;
    };
    auto alpha = static_cast<std::uint32_t>(std::lround(oa * 255)) << 24;
    return alpha | channel(16) | channel(8) | channel(0);
}

// Size must be above zero. Starting from clear pixels, each shape is laid over the result of the
// earlier ones, so the order of the list decides what ends up on top.
IconImage paint(const std::vector<Shape>& shapes, int size) {
    constexpr int kSamples = 4;
    std::vector<std::uint32_t> argb(static_cast<size_t>(size * size), 0);
    // Grid units per pixel: 1 at size 32 and 2 at size 16, so the same shapes serve every size.
    float unit = 32.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t& pixel = argb[static_cast<size_t>(y * size + x)];
            for (const Shape& shape : shapes) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Samples sit at the centres of a 4 x 4 subdivision. At size 32, pixel 0
                        // is tested at 0.125, 0.375, 0.625 and 0.875 along each axis.
                        float ux = (static_cast<float>(x) + (sx + 0.5f) / kSamples) * unit;
                        float uy = (static_cast<float>(y) + (sy + 0.5f) / kSamples) * unit;
                        hits += shape.inside(ux, uy) ? 1 : 0;
                    }
                }
                if (hits > 0) {
                    pixel =
                        over(pixel, shape.argb, static_cast<float>(hits) / (kSamples * kSamples));
                }
            }
        }
    }
    // The mask is derived from the finished alpha, so pixels less than half covered count as
    // background.
    return iconImageFromArgb(size, size, std::move(argb));
}

}  // namespace

// An unknown id gives an empty list. Check for that before making an icon of it, because bestImage
// needs at least one image.
std::vector<IconImage> stockIconImages(WORD id) {
    // The system's icon sizes first, then the sizes of 96 dpi where they differ.
    int large = GetSystemMetrics(SM_CXICON), small = GetSystemMetrics(SM_CXSMICON);
    // The large size goes first because an icon's first image stands for its own size. Metrics of
    // 48 and 24 give 48, 24, 32 and 16; metrics of 32 and 16 add nothing.
    std::vector<int> sizes{large, small};
    for (int size : {32, 16}) {
        if (size != large && size != small) sizes.push_back(size);
    }
    struct Picture {
        WORD id;
        std::vector<Shape> (*shapes)();
    };
    // Holding functions rather than shape lists means that only the requested picture is built.
    static constexpr Picture kPictures[] = {
        {32512, application}, {32513, hand},     {32514, question},
        {32515, exclamation}, {32516, asterisk}, {32517, winlogo},
    };
    for (const Picture& picture : kPictures) {
        if (picture.id == id) {
            std::vector<Shape> shapes = picture.shapes();
            std::vector<IconImage> images;
            // Each size is painted afresh from the shapes rather than scaled from another image,
            // so small icons get their own smooth edges.
            for (int size : sizes) images.push_back(paint(shapes, size));
            return images;
        }
    }
    return {};
}

}  // namespace vorn::gdi
