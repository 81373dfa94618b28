// The arithmetic of strips at screen edges, shared by the appbar manager (placing our bars) and
// the hosts (placing simulated docks, computing the work area).
#pragma once

#include <span>

#include "Desktop.h"

namespace vorn::host {

bool rectsOverlap(const RECT& a, const RECT& b);

// Moves and trims a proposed strip on its edge until it overlaps none of the strips ahead of
// it: past a strip on the same edge (keeping its thickness), short of a strip on another edge.
RECT fitStrip(const DockStrip& proposed, std::span<const DockStrip> ahead);

// The part of the screen that no strip holds: each strip pushes the area's side at its edge
// to its inner side.
RECT areaLeftBy(const RECT& screen, std::span<const DockStrip> strips);

// A strip of the given thickness along a whole edge of the screen.
RECT fullEdgeStrip(const RECT& screen, UINT edge, LONG thickness);

}  // namespace vorn::host
