/*
 * Turns positions into pixels and back without touching a window. The window procedure changes a
 * TrackbarModel through setRange and step, gets rectangles from trackbarGeometry for painting and
 * hit tests, and passes pointer coordinates to positionAt while dragging. Both conversions share
 * first and span, so they must change together.
 */
#include "TrackbarModel.h"

#include <algorithm>

#include "../Api/CommCtrl.h"
#include "../Api/User.h"

namespace vorn::controls {

void TrackbarModel::setRange(LONG low, LONG high) {
    min = low;
    max = std::max(low, high);
    // Integer division gives 0 for a range under 5, hence the floor of 1: 0 to 10 gives 2, 0 to 3
    // gives 1.
    if (!pageChosen) page = std::max<LONG>(1, (max - min) / 5);
    pos = clamp(pos);
}

LONG TrackbarModel::step(UINT code) const {
    switch (code) {
        case TB_LINEUP: return clamp(pos - line);
        case TB_LINEDOWN: return clamp(pos + line);
        case TB_PAGEUP: return clamp(pos - page);
        case TB_PAGEDOWN: return clamp(pos + page);
        case TB_TOP: return min;
        case TB_BOTTOM: return max;
        default: return pos;
    }
}

TrackbarGeometry trackbarGeometry(const RECT& client, DWORD style, const TrackbarModel& model) {
    bool vertical = (style & TBS_VERT) != 0;
    int length = vertical ? client.bottom - client.top : client.right - client.left;
    int across = vertical ? client.right - client.left : client.bottom - client.top;
    // The classic thumb is 11 by 21 pixels in a trackbar 25 high; it follows the height here.
    int thumbAcross = std::max(3, std::min(across - 4, across * 21 / 25));
    int thumbAlong = std::max(3, thumbAcross * 11 / 21);
    TrackbarGeometry g;
    g.first = thumbAlong / 2 + 2;
    // For a 200 by 25 client the thumb is 21 by 11, first is 7 and span 185, so the thumb keeps
    // two pixels free at either end: 2 to 13 at the minimum, 187 to 198 at the maximum.
    g.span = std::max(0, length - 2 * g.first - 1);
    LONG range = model.max - model.min;
    int centre =
        g.first + (range > 0 ? static_cast<int>(static_cast<long long>(model.pos - model.min) *
                                                g.span / range)
                             : 0);
    int middle = across / 2;
    RECT channel{g.first - 2, middle - 2, g.first + g.span + 3, middle + 2};
    RECT thumb{centre - thumbAlong / 2, middle - thumbAcross / 2,
               centre - thumbAlong / 2 + thumbAlong, middle - thumbAcross / 2 + thumbAcross};
    if (vertical) {
        // Everything above is laid out horizontally; swapping x and y turns it upright.
        channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
        thumb = RECT{thumb.top, thumb.left, thumb.bottom, thumb.right};
    }
    g.channel = channel;
    g.thumb = thumb;
    return g;
}

LONG positionAt(const TrackbarGeometry& geometry, const TrackbarModel& model, int along) {
    if (geometry.span <= 0) return model.min;
    long long offset = std::clamp(along - geometry.first, 0, geometry.span);
    long long range = model.max - model.min;
    // Half the span is added to round to nearest. With span 185 and range 100, position 50 lies at
    // offset 92; plain division of 9200 by 185 would give 49.
    return model.clamp(
        static_cast<LONG>(model.min + (offset * range + geometry.span / 2) / geometry.span));
}

}  // namespace vorn::controls
