// The CD player on the headless host's simulated drive: offered only with a CD-audio aux device,
// one no-disc button until an audio disc is there, the six buttons and the display's three
// lines, the volume trackbar, polling that skips while the toolbar is hidden, ejecting and a disc
// changed while the tool is open.
#include <cstdio>
#include <string>
#include <vector>

#include "Pixels.h"
#include "ToolFixture.h"
#include "VORN_CDTool.h"
#include "VORN_ToolWin.h"

namespace {

using vorn::host::CdDisc;
using vorn::host::CdTrack;
using vorn::host::Event;

constexpr const char* kButtonSound = "Media/Sounds/CDButton.wav";
// A COLORREF holds blue, green and red from the high byte down, so this is blue 0x80, green 0x80
// and red 0.
constexpr COLORREF kCyan = 0x808000;
// Indices into the button images. Buttons 1 to 5 use the image of their own number; button 0
// changes between 0 and 6 as playing starts and stops, and 7 belongs to the single button shown
// without an audio disc.
constexpr int kNoDiscImage = 7, kPauseImage = 6, kPlayImage = 0;
// The order is the button index in the content box, three rows of two. Without an audio disc only
// index 0 exists, so kPlayPause then presses the no-disc button.
enum Button { kPlayPause, kStop, kPrevious, kNext, kFirst, kEject };

// The cast holds only while a HeadlessHost is installed, which startOn sees to. The drive is
// looked up on each call because every test installs a new host.
vorn::host::SimulatedCdDrive& drive() {
    return static_cast<vorn::host::HeadlessHost&>(vorn::host::current()).simulatedCdDrive();
}

// A disc of audio tracks of the given lengths in seconds, one after the other.
CdDisc audioDisc(const std::vector<unsigned>& seconds) {
    CdDisc disc;
    std::uint32_t start = 0;
    for (unsigned s : seconds) {
        // CD audio has 75 frames to the second. Lengths of 61 and 62 seconds give track 1 from
        // frame 0 with 4575 frames and track 2 from frame 4575 with 4650.
        disc.tracks.push_back(CdTrack{.start = start, .length = s * 75, .audio = true});
        start += s * 75;
    }
    return disc;
}

// Tests call startOn with a machine, act through press() or drive(), and let simulated time pass
// so that the tool polls. They then read the tool's state, its buttons, its pixels and the logged
// drive operations.
class CdToolTest : public vorn::test::ToolTest {
protected:
    // The launcher on a machine the script's first steps describe; the CD tool first in the
    // strip when it is offered.
    void startOn(const std::string& machine) {
        // The host must be in place before start(), which brings up the tools on it. The long wait
        // keeps the script from running out during a test, and the kept events are what the
        // helpers below search.
        vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
            vorn::host::HeadlessOptions{.script = machine + "wait 600000\n", .keepEvents = true}));
        start();
    }
    // The toolbar on the screen, painted, so that the display's pixels can be read.
    void show() {
        ToolWin_Show(SW_SHOWDEFAULT);
        letTimePass(10);
    }

    // Asks for the content box each time, since the tool refills it with one or six buttons as
    // discs come and go and another tool may own it.
    const ButtonBox* buttons() const { return Button_GetBox(ToolBox_ContentBox()); }
    int buttonImage(DWORD button) const { return buttons()->desc->imageIndices[button]; }
    // Goes straight to the box's selection function, without mouse messages, so the tool's
    // reaction is complete when it returns unless it depends on polling.
    void press(Button button) { Button_Select(ToolBox_ContentBox(), button); }

    // The argument is the number of logged events taken just before an action. Everything from
    // that index on was caused later, and only the drive's own entries are kept.
    std::vector<Event> cdEventsSince(size_t from) const {
        std::vector<Event> found;
        auto all = session.events();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].ev() == "cd") found.push_back(all[i]);
        }
        return found;
    }
    std::vector<std::string> cdOpsSince(size_t from) const {
        std::vector<std::string> ops;
        for (const Event& event : cdEventsSince(from)) ops.push_back(event.str("op"));
        return ops;
    }

    // The display as it must look: the three lines in dark cyan on white, in the tool's font.
    void expectDisplay(const std::vector<std::string>& lines) {
        // Draws the expected text on a canvas of the same size and compares it with the display
        // pixel by pixel. The toolbar must have been shown and painted first, and three lines are
        // needed because the failure message names all three.
        HWND display = CDTool_Display();
        ASSERT_NE(display, nullptr);
        RECT client;
        GetClientRect(display, &client);
        HWND canvas = vorn::test::makeCanvas(client.right, client.bottom, 0xFFFFFF, 0, 0);
        HDC hdc = GetDC(canvas);
        // Has to match the font the tool creates, from the height of a third of the display to the
        // face name. A change there must be repeated here or every display check fails.
        HFONT font = CreateFontA(client.bottom / 3, client.right / 14, 0, 0, FW_SEMIBOLD, 0, 0, 0,
                                 ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_MODERN, "System");
        HGDIOBJ old = SelectObject(hdc, font);
        SetTextColor(hdc, kCyan);
        for (size_t i = 0; i < lines.size(); ++i) {
            TextOutA(hdc, 0, static_cast<int>(i) * CDTool_LineHeight(), lines[i].c_str(),
                     static_cast<int>(lines[i].size()));
        }
        // Differences are counted and checked once, so a wrong display gives one readable failure
        // and not one for each pixel.
        int differing = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (vorn::test::pixelAt(display, x, y) != vorn::test::pixelAt(canvas, x, y)) {
                    ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "the display differs from \"" << lines[0] << "\", \"" << lines[1]
                                << "\", \"" << lines[2] << "\"";
        // The old font goes back in before the deletion, since a GDI font must not be deleted
        // while a device context still has it selected.
        SelectObject(hdc, old);
        DeleteObject(font);
        ReleaseDC(canvas, hdc);
        DestroyWindow(canvas);
    }
};

TEST_F(CdToolTest, WithADriveTheCdPlayerIsTheFirstToolAndItsDeviceIsOpen) {
    startOn("cdrom\n");
    EXPECT_EQ(Button_GetBox(ToolBox_SelectorBox())->count, 3u);
    EXPECT_EQ(ToolBox_Current(), 0);
    EXPECT_NE(CDTool_Display(), nullptr);
    // One claim means that the tool holds the device open. Choosing another tool below must bring
    // the count back to 0.
    EXPECT_EQ(drive().claims(), 1);
    EXPECT_TRUE(session.messageBoxes().empty());

    letTimePass();
    Button_Select(ToolBox_SelectorBox(), 1);
    EXPECT_EQ(drive().claims(), 0) << "another tool closes the device";
    EXPECT_EQ(CDTool_Display(), nullptr);
}

// The machine is the start of the host's script: a drive, and possibly a disc or an open tray that
// still gives no audio CD.
struct NoAudioCase {
    const char* name;
    const char* machine;
};

class CdNoAudioTest : public CdToolTest, public ::testing::WithParamInterface<NoAudioCase> {};

TEST_P(CdNoAudioTest, OneNoDiscButtonWhosePressOnlySounds) {
    startOn(GetParam().machine);
    show();
    EXPECT_EQ(CDTool_State(), CDTOOL_NO_AUDIO_CD);
    EXPECT_EQ(buttons()->count, 1u);
    EXPECT_EQ(buttonImage(0), kNoDiscImage);
    expectDisplay({"NO AUDIO CD", "Track 0 of 0", " 0: 0 of  0: 0"});

    letTimePass();
    size_t before = session.events().size();
    press(kPlayPause);
    EXPECT_EQ(soundsSince(before), (std::vector<std::string>{kButtonSound}));
    // The press plays its sound and asks nothing of the drive, although index 0 is the play button
    // when a disc is in.
    EXPECT_TRUE(cdEventsSince(before).empty());
    // Long enough for polling to run, so the state is shown to hold and not merely to be the
    // initial one.
    letTimePass(3000);
    EXPECT_EQ(CDTool_State(), CDTOOL_NO_AUDIO_CD);
}

// A data first track makes the whole disc count as no audio CD, even with audio tracks after it.
// An open tray hides the good disc lying in it.
INSTANTIATE_TEST_SUITE_P(
    Discs, CdNoAudioTest,
    ::testing::Values(NoAudioCase{"NoDisc", "cdrom\n"},
                      NoAudioCase{"DataFirstTrack", "cdrom\ndisc data 20:00 3:10 2:00\n"},
                      NoAudioCase{"TrayOpen", "cdrom\ndisc 3:10\ntray open\n"}),
    [](const ::testing::TestParamInfo<NoAudioCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(CdToolTest, AnAudioDiscGivesSixButtonsAndTheFirstTrackStopped) {
    startOn("cdrom\ndisc 3:12 4:05 2:30\n");
    show();
    EXPECT_EQ(CDTool_State(), CDTOOL_STOPPED);
    EXPECT_EQ(buttons()->count, 6u);
    EXPECT_EQ(buttons()->desc->rows, 3u);
    EXPECT_EQ(buttons()->desc->columns, 2u);
    EXPECT_EQ(buttonImage(0), kPlayImage);
    for (DWORD i = 1; i < 6; ++i) EXPECT_EQ(buttonImage(i), static_cast<int>(i));
    EXPECT_EQ(CDTool_TrackCount(), 3u);
    // The track number is the lowest byte of a TMSF value, followed by minute, second and frame,
    // so this is the very start of track 1.
    EXPECT_EQ(CDTool_Position(), MCI_MAKE_TMSF(1, 0, 0, 0));
    EXPECT_EQ(CDTool_TrackLength(), MCI_MAKE_MSF(3, 12, 0));
    expectDisplay({"STOPPED", "Track 1 of 3", " 0: 0 of  3:12"});
}

// Next and previous from each track, while stopped: the new track shows at once with its length
// and the time 0:00, and only the head moves.
TEST_F(CdToolTest, ChangingTrackWhileStoppedShowsTheNewTrackAndItsLength) {
    startOn("cdrom\ndisc 3:12 4:05 2:30\n");
    struct Step {
        Button button;
        int track;
        DWORD length;
    };
    const Step steps[] = {
        {kNext, 2, MCI_MAKE_MSF(4, 5, 0)},      {kNext, 3, MCI_MAKE_MSF(2, 30, 0)},
        {kNext, 1, MCI_MAKE_MSF(3, 12, 0)},      // the last track's next is the first
        {kPrevious, 1, MCI_MAKE_MSF(3, 12, 0)},  // the first track's previous stays
        {kNext, 2, MCI_MAKE_MSF(4, 5, 0)},      {kPrevious, 1, MCI_MAKE_MSF(3, 12, 0)},
        {kNext, 2, MCI_MAKE_MSF(4, 5, 0)},      {kFirst, 1, MCI_MAKE_MSF(3, 12, 0)},
    };
    for (const Step& step : steps) {
        size_t before = session.events().size();
        press(step.button);
        EXPECT_EQ(CDTool_State(), CDTOOL_STOPPED);
        EXPECT_EQ(CDTool_Position(), MCI_MAKE_TMSF(step.track, 0, 0, 0)) << step.track;
        EXPECT_EQ(CDTool_TrackLength(), step.length) << step.track;
        // Exactly one seek and no stop or play. This holds for the previous button on track 1 as
        // well, which seeks although the track stays the same.
        EXPECT_EQ(cdOpsSince(before), (std::vector<std::string>{"seek"}));
    }
    show();
    expectDisplay({"STOPPED", "Track 1 of 3", " 0: 0 of  3:12"});
}

TEST_F(CdToolTest, ChangingTrackWhilePlayingStopsSeeksAndPlaysFromTheNewTracksStart) {
    startOn("cdrom\ndisc 3:12 4:05 2:30\n");
    press(kPlayPause);
    EXPECT_EQ(CDTool_State(), CDTOOL_PLAYING);
    EXPECT_EQ(buttonImage(0), kPauseImage);
    letTimePass(3000);
    EXPECT_EQ(MCI_TMSF_SECOND(CDTool_Position()), 3) << "the time moves while playing";

    size_t before = session.events().size();
    press(kNext);
    // The order is part of the check: the playing disc is stopped before the head moves, and play
    // starts only from the new position.
    EXPECT_EQ(cdOpsSince(before), (std::vector<std::string>{"stop", "seek", "play"}));
    std::vector<Event> events = cdEventsSince(before);
    // Track 1 lasts 3:12, which is 192 seconds, so track 2 starts at frame 14400. Seek and play
    // must both name that frame.
    EXPECT_EQ(events[1].num("frame"), 192 * 75) << "the start of track 2";
    EXPECT_EQ(events[2].num("from"), 192 * 75);
    EXPECT_EQ(CDTool_State(), CDTOOL_PLAYING);
    EXPECT_EQ(CDTool_Position(), MCI_MAKE_TMSF(2, 0, 0, 0));
    EXPECT_EQ(CDTool_TrackLength(), MCI_MAKE_MSF(4, 5, 0));
    letTimePass(65000);
    show();
    CDTool_Poll(ToolBox_Window(), 0, 1, 0);  // the time now, between two ticks
    // The mask drops the highest byte, the frame, because the reading need not fall on a whole
    // second. 65000 milliseconds into track 2 leaves track 2, minute 1, second 5.
    EXPECT_EQ(CDTool_Position() & 0x00FFFFFF, MCI_MAKE_TMSF(2, 1, 5, 0) & 0x00FFFFFF);
    expectDisplay({"PLAYING", "Track 2 of 3", " 1: 5 of  4: 5"});

    before = session.events().size();
    press(kPlayPause);
    EXPECT_EQ(cdOpsSince(before), (std::vector<std::string>{"stop"}));
    EXPECT_EQ(CDTool_State(), CDTOOL_STOPPED);
    EXPECT_EQ(buttonImage(0), kPlayImage);
}

// Track 2 lasts three seconds, and the four that pass leave time for a poll to notice the end. The
// position stays at the end of the track and does not return to its start.
TEST_F(CdToolTest, PlayEndsAtTheDiscsEndAndStopsThere) {
    startOn("cdrom\ndisc 0:02 0:03\n");
    press(kNext);
    press(kPlayPause);
    letTimePass(4000);
    EXPECT_EQ(CDTool_State(), CDTOOL_STOPPED);
    EXPECT_EQ(CDTool_Position() & 0x00FFFFFF, MCI_MAKE_TMSF(2, 0, 3, 0));
}

// The trackbar's 4096 steps are 16 apart on both channels; only the moves count, not their end.
TEST_F(CdToolTest, TheTrackbarSetsBothChannelsInStepsOfSixteen) {
    startOn("cdrom\n");
    HWND trackbar = CDTool_Trackbar();
    ASSERT_NE(trackbar, nullptr);
    EXPECT_EQ(SendMessageA(trackbar, TBM_GETRANGEMAX, 0, 0), 4095);
    EXPECT_EQ(SendMessageA(trackbar, TBM_GETPOS, 0, 0), 4095) << "full volume at start";
    // Both ends, the smallest step and the middle. Each is multiplied by 16 for the device, so
    // 2048 becomes 32768.
    for (LONG position : {0, 1, 2048, 4095}) {
        // The notification codes are consecutive, so the loop covers all of them and ends on
        // TB_ENDTRACK, the one that must set nothing.
        for (UINT code = TB_LINEUP; code <= TB_ENDTRACK; ++code) {
            // Positions the thumb before the events are counted, so that only the notification
            // sent below can account for a volume change.
            SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
            size_t before = session.events().size();
            SendMessageA(ToolBox_Window(), WM_HSCROLL, MAKEWPARAM(code, 0),
                         reinterpret_cast<LPARAM>(trackbar));
            std::vector<Event> set = cdEventsSince(before);
            if (code == TB_ENDTRACK) {
                EXPECT_TRUE(set.empty()) << "the end of a move sets nothing";
                continue;
            }
            ASSERT_EQ(set.size(), 1u) << code;
            EXPECT_EQ(set[0].num("left"), position * 16);
            EXPECT_EQ(set[0].num("right"), position * 16);
        }
    }
    DWORD volume = 0;
    ASSERT_EQ(auxGetVolume(0, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFF0FFF0u) << "4095 is 65520 on both channels";

    // The keyboard reaches the device through the control's own notifications.
    SendMessageA(trackbar, TBM_SETPOS, TRUE, 100);
    SetFocus(trackbar);
    SendMessageA(trackbar, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_EQ(auxGetVolume(0, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0u);
}

TEST_F(CdToolTest, TheTrackbarStartsFromTheLeftChannel) {
    startOn("cdrom\n");
    Button_Select(ToolBox_SelectorBox(), 1);
    // Set while another tool is open, so the CD tool has to read it when it comes back. The low
    // word is the left channel: 0x1234 divided by 16 is 0x123, while the right channel's 0xFFFF
    // would give 0xFFF.
    ASSERT_EQ(auxSetVolume(0, MAKELONG(0x1234, 0xFFFF)), MMSYSERR_NOERROR);
    letTimePass();
    Button_Select(ToolBox_SelectorBox(), 0);
    EXPECT_EQ(SendMessageA(CDTool_Trackbar(), TBM_GETPOS, 0, 0), 0x123);
}

TEST_F(CdToolTest, ADriveAnotherProgramHoldsAloneGivesTheMessageAndNoTool) {
    // The drive exists but cannot be opened. The tool must report that once, leave no tool current
    // and leave no buttons in the content box.
    startOn("cdrom busy\n");
    std::vector<Event> boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].str("text").find(
                  "A non-sharing program is currently using CD.  CDTool will not be available "
                  "until non-sharing program is terminated."),
              std::string::npos);
    EXPECT_NE(boxes[0].str("text").find("File=Src\\Main\\VORN_CDTool"), std::string::npos);
    EXPECT_EQ(ToolBox_Current(), -1);
    EXPECT_EQ(CDTool_Display(), nullptr) << "torn down";
    EXPECT_EQ(buttons()->count, 0u);
}

TEST_F(CdToolTest, NoPollingWhileTheToolbarIsHidden) {
    startOn("cdrom\ndisc 3:12 4:05\n");
    press(kPlayPause);
    letTimePass(1600);
    DWORD position = CDTool_Position();
    // Hides the toolbar as far as polling is concerned. The disc is taken out afterwards, so one
    // poll in the next six seconds would change the state and the position.
    g_ToolWinHidden = 1;
    drive().removeDisc();
    letTimePass(6000);
    EXPECT_EQ(CDTool_State(), CDTOOL_PLAYING) << "nothing asked while hidden";
    EXPECT_EQ(CDTool_Position(), position);
    g_ToolWinHidden = 0;
    letTimePass(1500);
    EXPECT_EQ(CDTool_State(), CDTOOL_NO_AUDIO_CD) << "the first tick after showing again";
    EXPECT_EQ(buttons()->count, 1u);
}

TEST_F(CdToolTest, EjectOpensTheTrayAndClosingItBringsTheDiscBack) {
    startOn("cdrom\ndisc 3:12 4:05\n");
    show();
    // Moves to track 2 before ejecting. Without this, finding track 1 after the tray closes would
    // not show that loading a disc resets the track.
    press(kNext);
    size_t before = session.events().size();
    press(kEject);
    // The disc is stopped, so opening the tray is the only operation, and the state and buttons
    // change at once without waiting for a poll.
    EXPECT_EQ(cdOpsSince(before), (std::vector<std::string>{"open"}));
    EXPECT_EQ(CDTool_State(), CDTOOL_NO_AUDIO_CD);
    EXPECT_EQ(buttons()->count, 1u);
    EXPECT_EQ(buttonImage(0), kNoDiscImage);
    letTimePass(10);
    expectDisplay({"NO AUDIO CD", "Track 0 of 0", " 0: 0 of  0: 0"});

    letTimePass(3000);
    EXPECT_EQ(CDTool_State(), CDTOOL_NO_AUDIO_CD) << "the tray stays open";
    drive().userClosesTray();
    letTimePass(1500);
    EXPECT_EQ(CDTool_State(), CDTOOL_NO_AUDIO_CD) << "still spinning up";
    // Together with the wait before it, 4500 milliseconds have passed since the tray closed, which
    // covers both the spin-up and the next poll.
    letTimePass(3000);
    EXPECT_EQ(CDTool_State(), CDTOOL_STOPPED);
    EXPECT_EQ(CDTool_TrackCount(), 2u);
    EXPECT_EQ(CDTool_Position(), MCI_MAKE_TMSF(1, 0, 0, 0)) << "a disc loaded starts at track 1";
    letTimePass(10);
    expectDisplay({"STOPPED", "Track 1 of 2", " 0: 0 of  3:12"});
}

TEST_F(CdToolTest, ADiscChangedWhileTheToolIsOpenShowsItsOwnTracks) {
    startOn("cdrom\ndisc 3:12 4:05\n");
    show();
    press(kNext);
    // The disc is exchanged without the tool being told, so only polling can find out. The new
    // disc differs in track count and first length, which exposes any value kept from the old one.
    drive().removeDisc();
    drive().insertDisc(audioDisc({61, 62, 63, 64, 65}), false);
    letTimePass(4500);
    EXPECT_EQ(CDTool_State(), CDTOOL_STOPPED);
    EXPECT_EQ(CDTool_TrackCount(), 5u);
    EXPECT_EQ(CDTool_Position(), MCI_MAKE_TMSF(1, 0, 0, 0));
    // The first track of the new disc is 61 seconds long, which is 1:01.
    EXPECT_EQ(CDTool_TrackLength(), MCI_MAKE_MSF(1, 1, 0));
    letTimePass(10);
    expectDisplay({"STOPPED", "Track 1 of 5", " 0: 0 of  1: 1"});

    // A data disc put in instead is no audio CD.
    drive().removeDisc();
    // Only the first track is turned into data; the second stays audio, so the result again rests
    // on the first track alone.
    CdDisc data = audioDisc({600, 120});
    data.tracks[0].audio = false;
    drive().insertDisc(data, false);
    letTimePass(4500);
    EXPECT_EQ(CDTool_State(), CDTOOL_NO_AUDIO_CD);
}

}  // namespace
