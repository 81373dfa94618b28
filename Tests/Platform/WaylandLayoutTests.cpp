// The Wayland host's arithmetic, without a compositor: where an appbar's layer surface stands and
// what it reserves, what the compositor's configure says the others hold, the screen metrics of
// the outputs, where the pointer is taken to be once it left, and the keyboard's keys.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Api/Shell.h"
#include "Platform/Api/User.h"
#include "Platform/Host/DockGeometry.h"
#include "Platform/Host/Linux/WaylandKeys.h"
#include "Platform/Host/Linux/WaylandLayout.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace {

using namespace vorn::host;
using Sides = std::array<LONG, 4>;

// An array has == and prints its numbers when an expectation fails, so one EXPECT_EQ checks a
// whole rectangle. The order is left, top, right, bottom.
Sides sides(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// Right and bottom are exclusive: the output is 1024 by 768 and its last pixel is at 1023, 767.
constexpr RECT kOutput{0, 0, 1024, 768};

// Thickness and margin come from the part of the window on the output, the zone from the bar's
// strip, so they can differ. The window at 10 to 138 keeps a zone of 128, its strip's width, and
// takes the gap of 10 as its margin. An autohiding strip has a zone of 0 wherever its window
// stands.
TEST(WaylandLayoutTest, AnAppbarsSurfaceIsAnchoredAtItsEdgeAndReservesItsStrip) {
    struct Case {
        const char* name;
        DockStrip strip;
        RECT window;
        int scale;
        LayerPlacement expected;
    };
    // An expected placement is anchor, width, height, the margins top, right, bottom and left,
    // then the zone. The length along the edge is 0 between anchors at both ends, which leaves it
    // to the compositor. For the strip from 800 to 896 the margin is 1024 - 896 = 128 and the zone
    // 1024 - 800 = 224. At scale 2, 2048 - 1792 = 256 pixels become 128 units. The layer shell
    // takes a size of 0 only between opposite anchors, so the bar off the output keeps a thickness
    // of 1.
    const Case cases[] = {
        {"right edge: the width, the length the compositor's, the zone the width",
         {ABE_RIGHT, {896, 0, 1024, 768}},
         {896, 0, 1024, 768},
         1,
         {kAnchorRight | kAnchorTop | kAnchorBottom, 128, 0, 0, 0, 0, 0, 128}},
        {"left edge",
         {ABE_LEFT, {0, 0, 128, 768}},
         {0, 0, 128, 768},
         1,
         {kAnchorLeft | kAnchorTop | kAnchorBottom, 128, 0, 0, 0, 0, 0, 128}},
        {"top edge: the height",
         {ABE_TOP, {0, 0, 1024, 96}},
         {0, 0, 1024, 96},
         1,
         {kAnchorTop | kAnchorLeft | kAnchorRight, 0, 96, 0, 0, 0, 0, 96}},
        {"bottom edge",
         {ABE_BOTTOM, {0, 672, 1024, 768}},
         {0, 672, 1024, 768},
         1,
         {kAnchorBottom | kAnchorLeft | kAnchorRight, 0, 96, 0, 0, 0, 0, 96}},
        {"autohiding and shown: the whole bar over the windows, nothing reserved",
         {ABE_RIGHT, {1022, 0, 1024, 768}, true},
         {896, 0, 1024, 768},
         1,
         {kAnchorRight | kAnchorTop | kAnchorBottom, 128, 0, 0, 0, 0, 0, 0}},
        {"autohiding and hidden: the two-pixel strip",
         {ABE_RIGHT, {1022, 0, 1024, 768}, true},
         {1022, 0, 1024, 768},
         1,
         {kAnchorRight | kAnchorTop | kAnchorBottom, 2, 0, 0, 0, 0, 0, 0}},
        {"sliding past the right edge: only the part on the output",
         {ABE_RIGHT, {1022, 0, 1024, 768}, true},
         {996, 0, 1124, 768},
         1,
         {kAnchorRight | kAnchorTop | kAnchorBottom, 28, 0, 0, 0, 0, 0, 0}},
        {"sliding past the top edge",
         {ABE_TOP, {0, 0, 1024, 2}, true},
         {0, -50, 1024, 46},
         1,
         {kAnchorTop | kAnchorLeft | kAnchorRight, 0, 46, 0, 0, 0, 0, 0}},
        {"off the edge: the margin is the gap",
         {ABE_LEFT, {0, 0, 128, 768}},
         {10, 0, 138, 768},
         1,
         {kAnchorLeft | kAnchorTop | kAnchorBottom, 128, 0, 0, 0, 0, 10, 128}},
        {"a strip pushed in by another: the zone reaches its inner side",
         {ABE_RIGHT, {800, 0, 896, 768}},
         {800, 0, 896, 768},
         1,
         {kAnchorRight | kAnchorTop | kAnchorBottom, 96, 0, 0, 128, 0, 0, 224}},
        {"scale 2: logical units, half the pixels",
         {ABE_RIGHT, {1792, 0, 2048, 1536}},
         {1792, 0, 2048, 1536},
         2,
         {kAnchorRight | kAnchorTop | kAnchorBottom, 128, 0, 0, 0, 0, 0, 128}},
        {"off the output altogether: still one unit thick",
         {ABE_RIGHT, {1022, 0, 1024, 768}, true},
         {1100, 0, 1228, 768},
         1,
         {kAnchorRight | kAnchorTop | kAnchorBottom, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Rectangles are in pixels, so the same logical output is twice as large at scale 2.
        RECT output = c.scale == 2 ? RECT{0, 0, 2048, 1536} : kOutput;
        // The window is clipped first: 996 to 1124 becomes 996 to 1024, and the placement gets its
        // thickness of 28 from that.
        LayerPlacement p = layerPlacement(c.strip, visiblePart(c.window, output), output, c.scale);
        EXPECT_EQ(p, c.expected) << c.name << ": anchor " << p.anchor << " size " << p.width << "x"
                                 << p.height << " margins " << p.marginTop << "," << p.marginRight
                                 << "," << p.marginBottom << "," << p.marginLeft << " zone "
                                 << p.exclusiveZone;
    }
}

// The call is given a length but not the end at which the rest was taken, so the shortfall is put
// at the start: the top for a vertical bar, the left for a horizontal one.
TEST(WaylandLayoutTest, TheLengthTheCompositorGrantsIsWhatOthersLeaveAtTheStartOfTheEdge) {
    EXPECT_FALSE(stripHeldByOthers(ABE_RIGHT, kOutput, 768)) << "the whole length";
    // Zero must not count as a length, or the others would seem to hold all 768.
    EXPECT_FALSE(stripHeldByOthers(ABE_RIGHT, kOutput, 0)) << "the compositor said nothing";
    // 768 - 738 leaves a strip 30 high across the whole width.
    auto top = stripHeldByOthers(ABE_RIGHT, kOutput, 738);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->edge, static_cast<UINT>(ABE_TOP));
    EXPECT_EQ(sides(top->rect), (Sides{0, 0, 1024, 30}));
    // A bar at the bottom is measured along the width: 1024 - 1000 = 24.
    auto left = stripHeldByOthers(ABE_BOTTOM, kOutput, 1000);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->edge, static_cast<UINT>(ABE_LEFT));
    EXPECT_EQ(sides(left->rect), (Sides{0, 0, 24, 768}));

    // The appbar negotiation then fits the bar into what was granted.
    std::vector<DockStrip> ahead = {*top};
    // With the strip just found ahead of it, the bar's top moves from 0 to 30. Its length is then
    // 768 - 30 = 738, the same as the compositor granted.
    RECT fitted = fitStrip({ABE_RIGHT, {896, 0, 1024, 768}}, ahead);
    EXPECT_EQ(fitted.bottom - fitted.top, 738);
    EXPECT_EQ(sides(areaLeftBy(kOutput, ahead)), (Sides{0, 30, 1024, 768}));
}

TEST(WaylandLayoutTest, TheOutputsAreTheScreenTheFirstThePrimaryAtTheCorner) {
    struct Case {
        const char* name;
        std::vector<OutputGeometry> outputs;
        int hostScale;
        Sides primary;
        Sides virtualScreen;
        int count;
    };
    // With the primary at 800, the other output moves from 0 to -800 and the virtual screen spans
    // -800 to 1024. A size in pixels is divided by the output's scale and multiplied by the
    // host's: 2048 / 2 * 1 = 1024. An empty list still gives a count of 1, and an output of size 0
    // is passed over when the primary is chosen.
    const Case cases[] = {
        {"none: an empty screen", {}, 1, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
        {"one", {{0, 0, 1024, 768, 1}}, 1, {0, 0, 1024, 768}, {0, 0, 1024, 768}, 1},
        {"a second to the right",
         {{0, 0, 1024, 768, 1}, {1024, 0, 800, 600, 1}},
         1,
         {0, 0, 1024, 768},
         {0, 0, 1824, 768},
         2},
        {"the primary right of the other: the other has negative coordinates",
         {{800, 0, 1024, 768, 1}, {0, 0, 800, 600, 1}},
         1,
         {0, 0, 1024, 768},
         {-800, 0, 1024, 768},
         2},
        {"scale 2 at host scale 2: pixels",
         {{0, 0, 2048, 1536, 2}},
         2,
         {0, 0, 2048, 1536},
         {0, 0, 2048, 1536},
         1},
        {"scale 2 at host scale 1: logical units",
         {{0, 0, 2048, 1536, 2}},
         1,
         {0, 0, 1024, 768},
         {0, 0, 1024, 768},
         1},
        {"an output without a mode counts for nothing",
         {{0, 0, 0, 0, 1}, {0, 0, 640, 480, 1}},
         1,
         {0, 0, 640, 480},
         {0, 0, 640, 480},
         1},
    };
    for (const Case& c : cases) {
        ScreenMetrics m = metricsOfOutputs(c.outputs, c.hostScale);
        EXPECT_EQ(sides(m.primary), c.primary) << c.name;
        EXPECT_EQ(sides(m.virtualScreen), c.virtualScreen) << c.name;
        EXPECT_EQ(m.monitorCount, c.count) << c.name;
    }
}

TEST(WaylandLayoutTest, APointerThatLeftIsJustPastTheNearestSide) {
    RECT bar{896, 0, 1024, 768};
    // 900 is 4 from the left side and 124 from the right, so x becomes 896 - 1.
    EXPECT_EQ(justOutside(bar, {900, 400}).x, 895) << "left through the inner side";
    // The right side is exclusive, so 1024 itself is already outside.
    EXPECT_EQ(justOutside(bar, {1023, 400}).x, 1024) << "past the outer side";
    // Only the coordinate across the nearest side changes: y goes to -1 and x stays.
    POINT up = justOutside(bar, {960, 1});
    EXPECT_EQ(up.y, -1);
    EXPECT_EQ(up.x, 960);
    EXPECT_EQ(justOutside(bar, {960, 766}).y, 768);
    POINT slidAway = justOutside(RECT{1022, 0, 1024, 768}, {960, 700});
    EXPECT_EQ(slidAway.x, 960) << "a bar that slid from under the pointer leaves it where it is";
}

// xkbcommon's keysyms and keycodes are X's: the keys come out as on the X11 host.
TEST(WaylandKeysTest, KeysAreVirtualKeysAndTypeWhatTheKeymapSays) {
    struct Case {
        std::uint32_t unshifted;
        std::uint32_t typed;
        std::uint32_t keycode;
        UINT vk;
    };
    // The 1 key stays '1' though Shift makes it type an exclamation mark, and the right Control
    // gives plain VK_CONTROL, with no sign of its side.
    for (Case c : {Case{XKB_KEY_a, XKB_KEY_A, 38, 'A'}, Case{XKB_KEY_1, XKB_KEY_exclam, 10, '1'},
                   Case{XKB_KEY_Down, XKB_KEY_Down, 116, VK_DOWN},
                   Case{XKB_KEY_Return, XKB_KEY_Return, 36, VK_RETURN},
                   Case{XKB_KEY_Control_R, XKB_KEY_Control_R, 105, VK_CONTROL}}) {
        EXPECT_EQ(waylandVirtualKey(c.unshifted, c.typed, c.keycode), c.vk)
            << "keysym " << std::hex << c.unshifted;
    }
    EXPECT_EQ(waylandTypedText(XKB_KEY_eacute, "\xc3\xa9"), U"\u00e9");
    EXPECT_EQ(waylandTypedText(XKB_KEY_a, "\x01"), U"\x01") << "Control+A types its control";
    // The 0x7f is dropped although the 0x01 above passes, since Windows sends no character for
    // Delete.
    EXPECT_EQ(waylandTypedText(XKB_KEY_Delete, "\x7f"), U"") << "Delete types nothing";
    EXPECT_EQ(waylandTypedText(XKB_KEY_Down, ""), U"");
}

}  // namespace
