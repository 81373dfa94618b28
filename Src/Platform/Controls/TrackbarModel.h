// The trackbar's model and geometry, apart from its window: the range and position with the
// steps each request makes, and where channel and thumb lie in a client rectangle.
#pragma once

#include "../Api/Types.h"

namespace vorn::controls {

struct TrackbarModel {
    LONG min = 0;
    LONG max = 100;
    LONG pos = 0;
    LONG line = 1;
    LONG page = 20;
    bool pageChosen = false;  // TBM_SETPAGESIZE was sent: a new range keeps it

    LONG clamp(LONG value) const { return value < min ? min : (value > max ? max : value); }
    // A new range keeps the position inside it; the page is a fifth of it unless one was chosen.
    void setRange(LONG low, LONG high);
    // The position a TB_ request (line, page, top, bottom) leads to.
    LONG step(UINT code) const;
};

struct TrackbarGeometry {
    RECT channel{};
    RECT thumb{};
    int first = 0;  // where the thumb's centre stands at the minimum, along the channel
    int span = 0;   // how far it moves up to the maximum
};

// Horizontal unless style has TBS_VERT; the thumb keeps the proportions of the classic one.
TrackbarGeometry trackbarGeometry(const RECT& client, DWORD style, const TrackbarModel& model);
// The position whose thumb centre is nearest to a point along the channel.
LONG positionAt(const TrackbarGeometry& geometry, const TrackbarModel& model, int along);

}  // namespace vorn::controls
