// The tool box: the strip offers the tools the settings allow (the CD player only with a drive),
// a rebuild always comes back with the first offered tool and its sound, the current tool's
// button does nothing, and the tool area lies below the 20-pixel strip.
#include <string>
#include <vector>

#include "ToolFixture.h"
#include "VORN_ToolWin.h"

namespace {

using vorn::test::ToolTest;

constexpr const char* kToolSound = "Media/Sounds/Tool.wav";

// The window's rectangle in its parent's client coordinates.
RECT rectInParent(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    // GetWindowRect answers in screen coordinates and ScreenToClient converts one point at a time,
    // so both corners are converted and the rectangle is put together again.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) ScreenToClient(GetParent(window), &corner);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// One row of the table below. `name` becomes the test's suffix, so it may hold only letters,
// digits and underscores. The three settings stand for the CD player, the history and the phone in
// that order, and no value at all means that no settings file is written.
struct OfferCase {
    const char* name;
    std::optional<std::vector<std::uint32_t>> settings;
    DWORD buttons;
    DWORD toolButtons;  // in the content box: the history's one document, the phone's keypad
};

class ToolOfferTest : public ToolTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ToolOfferTest, TheStripOffersWhatTheSettingsAllowAndTheRebuildSoundsTheTool) {
    const OfferCase& c = GetParam();
    document("notes.vnote", 1000000000);
    vorn::datafile::WriteBytes(dir.path() / "PhoneList.cfg", std::string(4, '\0'));  // empty
    start(c.settings);
    const ButtonBox* strip = Button_GetBox(ToolBox_SelectorBox());
    EXPECT_EQ(strip->count, c.buttons);
    for (DWORD i = 0; i < strip->count; ++i) {
        EXPECT_GE(strip->desc->imageIndices[i], 0) << "every tool has its icon";
    }
    // Only a strip of two has a pair of icons to compare; a mix-up of the two tools' icons would
    // show here.
    if (strip->count == 2) {
        EXPECT_NE(strip->desc->imageIndices[0], strip->desc->imageIndices[1]);
    }
    EXPECT_EQ(Button_GetBox(ToolBox_ContentBox())->count, c.toolButtons);
    std::vector<std::string> sounds = soundsSince(0);
    // The list has to be checked before its first entry is read. Only that entry is compared,
    // because a tool may add sounds of its own after the strip has chosen it.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], kToolSound) << "even an empty strip chooses with its sound";
    EXPECT_TRUE(session.messageBoxes().empty());
}

// No case has a drive, so the first setting never adds a button. {1, 0, 1} asks for the CD player
// and the phone: the player drops out, one button is left, and the content box holds the phone's
// 12 keys. Without a file the fixture's preset of {1, 1, 1} stands, so that row expects the same
// as the one after it.
INSTANTIATE_TEST_SUITE_P(
    Settings, ToolOfferTest,
    ::testing::Values(OfferCase{"NoFileAllButNoDrive", std::nullopt, 2, 1},
                      OfferCase{"AllButNoDrive", std::vector<std::uint32_t>{1, 1, 1}, 2, 1},
                      OfferCase{"PhoneFirst", std::vector<std::uint32_t>{1, 0, 1}, 1, 12},
                      OfferCase{"HistoryOnly", std::vector<std::uint32_t>{0, 1, 0}, 1, 1},
                      OfferCase{"CdWithoutDrive", std::vector<std::uint32_t>{1, 0, 0}, 0, 0},
                      OfferCase{"None", std::vector<std::uint32_t>{0, 0, 0}, 0, 0}),
    [](const ::testing::TestParamInfo<OfferCase>& param) { return std::string(param.param.name); });

TEST_F(ToolTest, EveryReloadComesBackWithTheFirstOfferedTool) {
    document("notes.vnote", 1000000000);
    vorn::datafile::WriteBytes(dir.path() / "PhoneList.cfg", std::string(4, '\0'));
    start();
    // The index counts the offered tools and not the settings: with the CD player left out, 0 is
    // the history and 1 is the phone.
    EXPECT_EQ(ToolBox_Current(), 0);
    EXPECT_EQ(captions(ToolBox_ContentBox()), (std::vector<std::string>{"notes.vnote"}));
    letTimePass();

    // The number of events so far serves as a bookmark: `soundsSince(before)` then sees only what
    // the next step plays. The pause before it lets the previous sound end, so that it can't get
    // in the way of the new one.
    size_t before = session.events().size();
    Button_Select(ToolBox_SelectorBox(), 1);
    EXPECT_EQ(ToolBox_Current(), 1);
    EXPECT_EQ(Button_GetBox(ToolBox_ContentBox())->count, 12u) << "the phone's keypad";
    EXPECT_EQ(soundsSince(before), (std::vector<std::string>{kToolSound}));
    letTimePass();

    before = session.events().size();
    ASSERT_EQ(Main_Reload(0), 1);
    EXPECT_EQ(ToolBox_Current(), 0);
    EXPECT_EQ(captions(ToolBox_ContentBox()), (std::vector<std::string>{"notes.vnote"}));
    ASSERT_FALSE(soundsSince(before).empty());
    // Selecting a tool by hand gave exactly one sound, but a reload rebuilds more than the tool
    // box, so only its first sound is compared.
    EXPECT_EQ(soundsSince(before)[0], kToolSound);

    // Even with the first tool current already, a reload makes it afresh: a new document shows.
    document("later.vnote", 1100000000);
    ASSERT_EQ(Main_Reload(0), 1);
    // The later time of use puts the new document first, although it was recorded last.
    EXPECT_EQ(captions(ToolBox_ContentBox()),
              (std::vector<std::string>{"later.vnote", "notes.vnote"}));
}

TEST_F(ToolTest, PressingTheCurrentToolDoesNothing) {
    document("notes.vnote", 1000000000);
    start();
    letTimePass();
    // Two signs of a rebuild are watched: the image list handle, which would be replaced, and the
    // document added after the start, which would turn up in the captions.
    const ButtonBoxDesc* shown = Button_GetBox(ToolBox_ContentBox())->desc;
    HIMAGELIST images = shown->imageList;
    document("later.vnote", 1100000000);
    size_t before = session.events().size();
    ToolBox_Select(0);
    EXPECT_TRUE(soundsSince(before).empty()) << "no sound";
    EXPECT_EQ(Button_GetBox(ToolBox_ContentBox())->desc->imageList, images) << "not made again";
    EXPECT_EQ(captions(ToolBox_ContentBox()), (std::vector<std::string>{"notes.vnote"}));
}

TEST_F(ToolTest, TheToolAreaStartsTwentyPixelsBelowTheStrip) {
    document("notes.vnote", 1000000000);
    start();
    HWND box = ToolBox_Window();
    const BoxArea* area = ToolWin_GetBoxArea(TOOLWIN_BOX_TOOL);
    RECT outer = rectInParent(box);
    EXPECT_EQ(outer.left, area->x);
    EXPECT_EQ(outer.top, area->y);
    EXPECT_EQ(outer.right - outer.left, area->width);
    EXPECT_EQ(outer.bottom - outer.top, area->height);

    // The sizes go down to one hardly taller than the strip. A client area 90 high gives a tool
    // from 20 to 90; one of 18 would end above the tool's top, so the tool becomes 20 to 20, empty
    // but not negative.
    for (SIZE size : {SIZE{180, 200}, SIZE{120, 90}, SIZE{120, 24}}) {
        ASSERT_TRUE(ToolBox_Resize(2, 300, size.cx, size.cy));
        RECT client;
        GetClientRect(box, &client);
        RECT strip = rectInParent(Button_GetBox(ToolBox_SelectorBox())->window);
        RECT tool = rectInParent(Button_GetBox(ToolBox_ContentBox())->window);
        EXPECT_EQ(strip.top, 0);
        EXPECT_EQ(strip.bottom, TOOLBOX_STRIP_HEIGHT);
        EXPECT_EQ(strip.right - strip.left, client.right);
        EXPECT_EQ(tool.top, TOOLBOX_STRIP_HEIGHT) << size.cy;
        EXPECT_EQ(tool.bottom,
                  client.bottom > TOOLBOX_STRIP_HEIGHT ? client.bottom : TOOLBOX_STRIP_HEIGHT)
            << "never above its own top";
        EXPECT_EQ(tool.right - tool.left, client.right);
    }
}

}  // namespace
