// A toolbar at the top or bottom edge: the upright layout turned on its side. A bottom toolbar
// on a 1024 x 768 screen must be, box for box, a right-edge toolbar on a 768 x 1024 screen with
// its rectangles turned; its drags save the same fractions; it autohides to a two-pixel strip
// at its own edge.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Win32.h"
#include "VORN_Data.h"
#include "VORN_Main.h"
#include "VORN_ToolWin.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

using vorn::datafile::DataFile;

// A rectangle in toolbar client coordinates, turned on its side: x and y, width and height
// swapped.
RECT turned(const RECT& r) {
    return {r.top, r.left, r.bottom, r.right};
}

// The desktops: the taskbar hides itself and so reserves nothing, at an edge the toolbar does
// not take.
const char* const kLandscape = "screen 1024 768\ntaskbar left 28 autohide\n";
const char* const kPortrait = "screen 768 1024\ntaskbar top 28 autohide\n";

class AcrossToolbarTest : public ::testing::Test {
protected:
    // A category of five buttons: enough for the application box's grid to have a shape.
    void start(const std::string& script, std::uint32_t barFlags, float width = 0.2f) {
        session = std::make_unique<vorn::test::HeadlessSession>(script);
        DataFile file;
        file.header.barFlags = barFlags;
        file.header.barArea = {1.0f - width, 0.0f, width, 1.0f};
        file.categories.push_back({.name = "Office", .folder = "/usr/bin/"});
        for (const char* name : {"one", "two", "three", "four", "five"}) {
            file.categories[0].buttons.push_back({.name = name});
        }
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::startLauncherModules();
        ASSERT_EQ(Main_Reload(1), 1);
        ToolWin_Show(SW_SHOWDEFAULT);
    }

    void stop() {
        vorn::test::stopLauncherModules();
        session.reset();
    }

    void TearDown() override { stop(); }

    static RECT windowRect(HWND hwnd = g_hToolWin) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }

    // A window's rectangle in the toolbar's client coordinates.
    static RECT clientRectOf(HWND hwnd) {
        RECT r = windowRect(hwnd);
        POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
        ScreenToClient(g_hToolWin, &corners[0]);
        ScreenToClient(g_hToolWin, &corners[1]);
        return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    // The toolbar's own windows by class, id and order found, with their places in its client
    // coordinates: the boxes and the frame borders, and the buttons of the button boxes. What
    // the tool box and the meter box hold inside is theirs to lay out.
    static std::map<std::string, RECT> places() {
        std::map<std::string, RECT> found;
        std::map<std::string, int> seen;
        for (HWND box = GetWindow(g_hToolWin, GW_CHILD); box != nullptr;
             box = GetWindow(box, GW_HWNDNEXT)) {
            std::string key = keyOf(box, "", seen);
            found[key] = clientRectOf(box);
            if (key.rfind("/BttnBoxClass", 0) != 0) continue;
            for (HWND button = GetWindow(box, GW_CHILD); button != nullptr;
                 button = GetWindow(button, GW_HWNDNEXT)) {
                found[keyOf(button, key, seen)] = clientRectOf(button);
            }
        }
        return found;
    }

    static std::string keyOf(HWND hwnd, const std::string& path, std::map<std::string, int>& seen) {
        char cls[64] = {};
        GetClassNameA(hwnd, cls, sizeof cls);
        std::string key = path + "/" + cls + "#" + std::to_string(GetDlgCtrlID(hwnd));
        return key + "." + std::to_string(seen[key]++);
    }

    std::vector<RECT> appbarSets() const {
        std::vector<RECT> sets;
        for (const auto& e : session->events("appbar")) {
            if (e.str("msg") == "ABM_SETPOS") sets.push_back(std::get<RECT>(e.find("rect")->value));
        }
        return sets;
    }

    HWND border(const char* cls, int id) const {
        for (HWND child = GetWindow(g_hToolWin, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32];
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == cls && GetDlgCtrlID(child) == id) return child;
        }
        return nullptr;
    }

    vorn::test::TempDir dir;
    std::unique_ptr<vorn::test::HeadlessSession> session;
};

TEST_F(AcrossToolbarTest, TopAndBottomBarsSpanTheScreenAsThickAsTheWidthFraction) {
    struct Case {
        std::uint32_t edge;
        UINT shellEdge;
        RECT rect;
    };
    // trunc(768 x 0.2) = 153.
    const Case cases[] = {{vorn::datafile::kEdgeBottom, ABE_BOTTOM, {0, 615, 1024, 768}},
                          {vorn::datafile::kEdgeTop, ABE_TOP, {0, 0, 1024, 153}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shellEdge);
        start(kLandscape, c.edge);
        EXPECT_TRUE(g_ToolWinAcross);
        ASSERT_FALSE(appbarSets().empty());
        EXPECT_EQ(appbarSets().back(), c.rect);
        EXPECT_EQ(windowRect(), c.rect);
        stop();
    }
}

// Every box, every button and every frame border of a bottom bar is where the right-edge bar of
// the portrait screen has it, turned; a top bar is the left-edge one turned.
TEST_F(AcrossToolbarTest, TheLayoutIsTheUprightOneTurnedOnItsSide) {
    struct Case {
        std::uint32_t upright;
        std::uint32_t across;
    };
    for (Case c : {Case{vorn::datafile::kEdgeRight, vorn::datafile::kEdgeBottom},
                   Case{vorn::datafile::kEdgeLeft, vorn::datafile::kEdgeTop}}) {
        SCOPED_TRACE(c.across);
        start(kPortrait, c.upright);
        std::map<std::string, RECT> upright = places();
        stop();
        start(kLandscape, c.across);
        std::map<std::string, RECT> across = places();
        stop();
        ASSERT_EQ(across.size(), upright.size());
        ASSERT_GT(upright.size(), 12u) << "six boxes, their buttons and five borders";
        for (const auto& [key, rect] : upright) {
            ASSERT_TRUE(across.count(key)) << key;
            EXPECT_EQ(across[key], turned(rect)) << key;
        }
    }
}

TEST_F(AcrossToolbarTest, BorderDragsSaveTheFractionsOfTheUprightDrag) {
    struct Drag {
        const char* cls;
        int id;
        int along;   // the pointer's offset along the bar
        int across;  // and across it
    };
    const Drag drags[] = {{"VertFrameBorder", 1, 5, 30}, {"HorizFrameBorder", 0, -40, 3}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(std::string(d.cls) + std::to_string(d.id));
        auto dragged = [&](const std::string& script, std::uint32_t edge, bool isAcross) {
            start(script, edge);
            HWND b = border(d.cls, d.id);
            WORD x = static_cast<WORD>(isAcross ? d.along : d.across);
            WORD y = static_cast<WORD>(isAcross ? d.across : d.along);
            SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
            SendMessageA(b, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
            SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
            EXPECT_TRUE(dir.exists("VORNData.Bak")) << "the release saves";
            Data_Free();
            EXPECT_EQ(Data_Load(), 1);
            DataHeader saved = g_DataHeader;
            stop();
            return saved;
        };
        DataHeader upright = dragged(kPortrait, vorn::datafile::kEdgeRight, false);
        std::filesystem::remove(dir.path() / "VORNData.Bak");
        DataHeader across = dragged(kLandscape, vorn::datafile::kEdgeBottom, true);
        const AreaFractions* a[] = {&upright.categoryStyle.area, &upright.appStyle.area,
                                    &upright.globalStyle.area, &upright.toolBoxArea,
                                    &upright.meterBoxArea};
        const AreaFractions* b[] = {&across.categoryStyle.area, &across.appStyle.area,
                                    &across.globalStyle.area, &across.toolBoxArea,
                                    &across.meterBoxArea};
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(b[i]->x, a[i]->x) << i;
            EXPECT_FLOAT_EQ(b[i]->y, a[i]->y) << i;
            EXPECT_FLOAT_EQ(b[i]->width, a[i]->width) << i;
            EXPECT_FLOAT_EQ(b[i]->height, a[i]->height) << i;
        }
        EXPECT_NE(across.categoryStyle.area.width + across.categoryStyle.area.height, 0.25f + 0.5f)
            << "the drag changed something";
    }
}

TEST_F(AcrossToolbarTest, TheOuterBorderOfABottomBarSetsItsThickness) {
    start(kLandscape, vorn::datafile::kEdgeBottom);
    HWND outer = border("VertFrameBorder", 0);
    RECT r = windowRect(outer);
    SendMessageA(outer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 1));
    // The pointer at screen y 576, a quarter of the screen from its foot: relative to the
    // border's own corner.
    SendMessageA(outer, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(-r.left), static_cast<WORD>(576 - r.top)));
    EXPECT_FLOAT_EQ(g_DataHeader.barArea.x, 576.0f / 768.0f);
    EXPECT_FLOAT_EQ(g_DataHeader.barArea.width, 1.0f - 576.0f / 768.0f);
    EXPECT_EQ(windowRect(), (RECT{0, 576, 1024, 768}));
    EXPECT_EQ(appbarSets().back().top, 576) << "the work area follows the pointer";
    SendMessageA(outer, WM_LBUTTONUP, 0, MAKELPARAM(5, 1));
}

TEST_F(AcrossToolbarTest, AutohideSlidesToATwoPixelStripAtItsEdgeAndBack) {
    struct Case {
        std::uint32_t edge;
        RECT strip;
        RECT full;
    };
    const Case cases[] = {
        {vorn::datafile::kEdgeBottom, {0, 766, 1024, 768}, {0, 615, 1024, 768}},
        {vorn::datafile::kEdgeTop, {0, 0, 1024, 2}, {0, 0, 1024, 153}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strip);
        start(kLandscape, c.edge | vorn::datafile::kAutoHide);
        EXPECT_EQ(appbarSets().back(), c.strip) << "two pixels reserved";
        EXPECT_EQ(windowRect(), c.full);
        for (int twice = 0; twice < 2; ++twice) {  // both hide effects
            size_t before = session->events("window").size();
            ToolWin_Hide();
            EXPECT_EQ(windowRect(), c.strip);
            // The slide goes toward the bar's edge, across the bar: down at the bottom, up at
            // the top, with steps between.
            auto moves = session->events("window");
            bool between = false;
            for (size_t i = before; i < moves.size(); ++i) {
                if (moves[i].str("op") != "move") continue;
                RECT r = std::get<RECT>(moves[i].find("rect")->value);
                if (c.edge == vorn::datafile::kEdgeBottom) {
                    EXPECT_GE(r.top, c.full.top);
                } else {
                    EXPECT_LE(r.bottom, c.full.bottom);
                }
                between = between || (r.top != c.full.top && r.top != c.strip.top &&
                                      r.bottom != c.strip.bottom);
            }
            EXPECT_TRUE(between) << "no step of the slide";
            ToolWin_Unhide();
            EXPECT_EQ(windowRect(), c.full);
        }
        stop();
    }
}

}  // namespace
