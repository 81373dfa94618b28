// The arithmetic of the Wayland host, free of Wayland headers: where a layer surface stands for
// an appbar's window, what the compositor's configure says of the others' zones, the screen
// metrics of the outputs, and where the pointer went when it left a surface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "../Desktop.h"
#include "../ScreenMetrics.h"

namespace vorn::host {

// The layer-shell protocol's anchor bits.
constexpr std::uint32_t kAnchorTop = 1;
constexpr std::uint32_t kAnchorBottom = 2;
constexpr std::uint32_t kAnchorLeft = 4;
constexpr std::uint32_t kAnchorRight = 8;

// What a layer surface asks of the compositor, in its surface-local (logical) units.
struct LayerPlacement {
    std::uint32_t anchor = 0;
    int width = 0;  // 0: the compositor's, between the two anchors across it
    int height = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int marginLeft = 0;
    int exclusiveZone = 0;

    bool operator==(const LayerPlacement&) const = default;
};

// The part of a window that lies on the output: what its layer surface shows. Empty when none.
RECT visiblePart(const RECT& window, const RECT& output);

// The placement of an appbar's window at its edge of the output: anchored to that edge and along
// it (the compositor gives the length, clear of the others' zones), as thick as the part of the
// window on the output and as far from the edge as that part is. Its exclusive zone reaches to
// the inner side of the strip it holds; an autohiding bar's reserves nothing, since its strip
// stands above the windows. scale is the output's, buffer pixels to a logical unit.
LayerPlacement layerPlacement(const DockStrip& strip, const RECT& visible, const RECT& output,
                              int scale);

// What the others hold of the edge's length when the compositor gave a bar at that edge only
// granted pixels of it: as a strip across the start of the edge's length (the top of a left or
// right edge, the left of a top or bottom edge), since the compositor tells how much, not where.
// Nothing when it granted the whole length or said nothing (0).
std::optional<DockStrip> stripHeldByOthers(UINT edge, const RECT& output, LONG granted);

// One output as the compositor describes it: its corner in the compositor's logical space, its
// mode in pixels (turned as the output is turned) and its scale.
struct OutputGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int scale = 1;
};

// The screen metrics of the outputs at the host's scale, the first output the primary, its
// corner at 0, 0. Outputs without a mode count for nothing; with none, a screen of 0 x 0.
ScreenMetrics metricsOfOutputs(std::span<const OutputGeometry> outputs, int hostScale);

// A point just outside rect beyond its side nearest to last, when last is inside it (else last
// itself): where the pointer is taken to be once it has left a surface, as the compositor says
// no more.
POINT justOutside(const RECT& rect, POINT last);

}  // namespace vorn::host
