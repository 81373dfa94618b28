// The MCI cdaudio device and the aux CD volume on the headless host's scripted drive: the time
// formats, the opens, every status item with and without a disc, play, seek, stop and the door,
// the error texts, and the script steps that put a drive and discs in the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Host/Headless/Script.h"
#include "Platform/Media/CdTime.h"
#include "Platform/Win32.h"

namespace {

using vorn::host::CdDisc;
using vorn::host::CdTrack;
using vorn::host::parseScript;
using vorn::host::ScriptError;

// Track 1 of 3:12 from frame 0, track 2 of 4:05.
const CdDisc kDisc{.tracks = {{0, 192 * 75, true}, {192 * 75, 245 * 75, true}}};

TEST(CdTimeTest, FramesAndTheTimeFormatsConvertBothWays) {
    using namespace vorn::media;
    // One position written three ways, at 75 frames a second. MSF counts from two seconds before
    // frame 0, while TMSF counts from the start of a track. Frame 75 * 61 + 3 is 1:01.03 into
    // track 1, so its MSF is 1:03.03. Frame 192 * 75 + 75 * 65 is 4:17 into the disc, so its MSF
    // is 4:19.00 and its TMSF is track 2 at 1:05.00.
    struct Case {
        std::uint32_t frame;
        DWORD msf;
        DWORD tmsf;
    };
    const Case cases[] = {
        {0, MCI_MAKE_MSF(0, 2, 0), MCI_MAKE_TMSF(1, 0, 0, 0)},
        {74, MCI_MAKE_MSF(0, 2, 74), MCI_MAKE_TMSF(1, 0, 0, 74)},
        {75 * 61 + 3, MCI_MAKE_MSF(1, 3, 3), MCI_MAKE_TMSF(1, 1, 1, 3)},
        {192 * 75, MCI_MAKE_MSF(3, 14, 0), MCI_MAKE_TMSF(2, 0, 0, 0)},
        {192 * 75 + 75 * 65, MCI_MAKE_MSF(4, 19, 0), MCI_MAKE_TMSF(2, 1, 5, 0)},
        {437 * 75, MCI_MAKE_MSF(7, 19, 0), MCI_MAKE_TMSF(2, 4, 5, 0)},  // the disc's end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(msfOfFrame(c.frame), c.msf) << c.frame;
        EXPECT_EQ(frameOfMsf(c.msf), c.frame) << c.frame;
        EXPECT_EQ(tmsfOfFrame(kDisc, c.frame), c.tmsf) << c.frame;
        EXPECT_EQ(frameOfTmsf(kDisc, c.tmsf), c.frame) << c.frame;
    }
    // Frame 0 is 0:02.00, so 0:01.74 is one frame too early and has no frame number.
    EXPECT_EQ(frameOfMsf(MCI_MAKE_MSF(0, 1, 74)), std::nullopt) << "before the disc";
    EXPECT_EQ(frameOfMsf(MCI_MAKE_MSF(0, 60, 0)), std::nullopt);
    EXPECT_EQ(frameOfTmsf(kDisc, MCI_MAKE_TMSF(3, 0, 0, 0)), std::nullopt) << "no track 3";
    EXPECT_EQ(frameOfTmsf(kDisc, MCI_MAKE_TMSF(0, 0, 0, 0)), std::nullopt);
    // Track 1 lasts 3:12.00, so this is a single frame beyond it. The position is refused and does
    // not run on into track 2.
    EXPECT_EQ(frameOfTmsf(kDisc, MCI_MAKE_TMSF(1, 3, 12, 1)), std::nullopt) << "past its end";
    // A length has no two-second lead added: 245 seconds and 7 frames are simply 4:05.07.
    EXPECT_EQ(msfOfLength(245 * 75 + 7), MCI_MAKE_MSF(4, 5, 7));
    EXPECT_EQ(msOfLength(75), 1000u);
}

class CdAudioTest : public vorn::test::HeadlessTest {
protected:
    // Puts a fresh headless host in place of the current one, so a test can call this several
    // times to try different machines. The closing wait gives letTimePass ten minutes of virtual
    // time to use up. It is appended directly, so a non-empty script must end with a newline.
    void machine(const std::string& script) {
        vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
            vorn::host::HeadlessOptions{.script = script + "wait 600000\n", .keepEvents = true}));
    }
    // Looks the drive up on the current host at each call, since machine() changes the host. The
    // cast holds only while that host is a HeadlessHost.
    vorn::host::SimulatedCdDrive& drive() {
        return static_cast<vorn::host::HeadlessHost&>(vorn::host::current()).simulatedCdDrive();
    }
    // The id is copied out whether or not the open succeeds. The unnamed fields of params start at
    // zero, so a refused open that writes nothing leaves id at 0.
    MCIERROR open(MCIDEVICEID& id, DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE) {
        MCI_OPEN_PARMSA params{.lpstrDeviceType = "CDAudio"};
        MCIERROR error = mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&params));
        id = params.wDeviceID;
        return error;
    }
    // Track 0 stands for the whole disc: MCI_TRACK is set only for a nonzero track, as tracks
    // count from 1. Passing a DWORD_PTR variable as the third argument selects this overload,
    // which hands the error back for the caller to judge.
    MCIERROR status(MCIDEVICEID id, DWORD item, DWORD_PTR& value, DWORD track = 0) {
        MCI_STATUS_PARMS params{.dwItem = item, .dwTrack = track};
        MCIERROR error = mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM | (track ? MCI_TRACK : 0),
                                         reinterpret_cast<DWORD_PTR>(&params));
        value = params.dwReturn;
        return error;
    }
    // For queries that should succeed: it checks the error itself and returns just the value. A
    // number as the third argument is a track here, because it cannot bind to the other overload's
    // reference.
    DWORD_PTR status(MCIDEVICEID id, DWORD item, DWORD track = 0) {
        DWORD_PTR value = 0;
        EXPECT_EQ(status(id, item, value, track), 0u) << item;
        return value;
    }
    // A failed ASSERT_EQ leaves only this helper; the calling test carries on.
    void setFormat(MCIDEVICEID id, DWORD format) {
        MCI_SET_PARMS set{.dwTimeFormat = format};
        ASSERT_EQ(
            mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set)),
            0u);
    }
    static void letTimePass(unsigned ms) { vorn::test::HeadlessSession::letTimePass(ms); }
};

TEST_F(CdAudioTest, OpensShareTheDriveAndOnlyWithTheDrive) {
    MCIDEVICEID id = 0;
    machine("");
    EXPECT_EQ(auxGetNumDevs(), 0u) << "no drive, no aux CD device";
    EXPECT_EQ(open(id), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_NAME));

    // Somebody else holds the drive, so even a shareable open is turned down.
    machine("cdrom busy\n");
    EXPECT_EQ(auxGetNumDevs(), 1u);
    EXPECT_EQ(open(id), static_cast<MCIERROR>(MCIERR_MUST_USE_SHAREABLE));

    machine("cdrom\n");
    ASSERT_EQ(open(id), 0u);
    MCIDEVICEID second = 0;
    ASSERT_EQ(open(second), 0u) << "shareable opens share";
    EXPECT_NE(second, id);
    // Two open devices make one claim on the host's drive, and the claim lasts until the second of
    // them is closed.
    EXPECT_EQ(drive().claims(), 1);
    MCIDEVICEID alone = 0;
    // An open without MCI_OPEN_SHAREABLE wants the drive to itself, which it cannot have while
    // others are open.
    EXPECT_EQ(open(alone, MCI_OPEN_TYPE), static_cast<MCIERROR>(MCIERR_MUST_USE_SHAREABLE));
    EXPECT_EQ(mciSendCommandA(id, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(drive().claims(), 1);
    EXPECT_EQ(mciSendCommandA(second, MCI_CLOSE, 0, 0), 0u);
    EXPECT_EQ(drive().claims(), 0) << "the last close lets the drive go";
    EXPECT_EQ(mciSendCommandA(second, MCI_STOP, 0, 0),
              static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));

    MCI_OPEN_PARMSA other{.lpstrDeviceType = "waveaudio"};
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&other)),
              static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_NAME));
    // With MCI_OPEN_TYPE_ID the name field carries the numeric device type in place of a pointer
    // to text.
    MCI_OPEN_PARMSA byId{.lpstrDeviceType = reinterpret_cast<LPCSTR>(MCI_DEVTYPE_CD_AUDIO)};
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE,
                              reinterpret_cast<DWORD_PTR>(&byId)),
              0u);
}

TEST_F(CdAudioTest, WithoutADiscTheModeSaysWhyAndTheDiscItemsAreNotReady) {
    machine("cdrom\n");
    MCIDEVICEID id = 0;
    ASSERT_EQ(open(id), 0u);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_NOT_READY));
    EXPECT_EQ(status(id, MCI_STATUS_MEDIA_PRESENT), static_cast<DWORD_PTR>(FALSE));
    DWORD_PTR value = 0;
    // The mode and the media-present flag can be read from an empty drive. These items need a disc
    // to answer, so the call itself fails.
    for (DWORD item : {DWORD(MCI_STATUS_NUMBER_OF_TRACKS), DWORD(MCI_STATUS_POSITION),
                       DWORD(MCI_STATUS_LENGTH)}) {
        EXPECT_EQ(status(id, item, value), static_cast<MCIERROR>(MCIERR_DEVICE_NOT_READY));
    }
    EXPECT_EQ(mciSendCommandA(id, MCI_PLAY, 0, 0), static_cast<MCIERROR>(MCIERR_DEVICE_NOT_READY));

    // With false the disc is not ready at once: the mode stays not ready until kSpinUpMs of
    // virtual time have passed.
    drive().insertDisc(kDisc, false);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_NOT_READY))
        << "spinning up";
    letTimePass(vorn::host::SimulatedCdDrive::kSpinUpMs);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_STOP));
    // Opening the door leaves the disc lying in the tray. After closing it the disc needs its
    // spin-up time again before the track count can be read.
    EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_DOOR_OPEN, 0), 0u);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_OPEN));
    EXPECT_EQ(mciSendCommandA(id, MCI_SET, MCI_SET_DOOR_CLOSED, 0), 0u);
    letTimePass(vorn::host::SimulatedCdDrive::kSpinUpMs);
    EXPECT_EQ(status(id, MCI_STATUS_NUMBER_OF_TRACKS), 2u) << "the disc stayed in the tray";
}

TEST_F(CdAudioTest, StatusItemsInEachTimeFormat) {
    // The word data applies just to the time after it: track 1 is data, tracks 2 and 3 are audio.
    machine("cdrom\ndisc data 1:00 3:12 4:05\n");
    MCIDEVICEID id = 0;
    ASSERT_EQ(open(id), 0u);
    EXPECT_EQ(status(id, MCI_STATUS_TIME_FORMAT), static_cast<DWORD_PTR>(MCI_FORMAT_MSF));
    EXPECT_EQ(status(id, MCI_STATUS_NUMBER_OF_TRACKS), 3u);
    EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, 1),
              static_cast<DWORD_PTR>(MCI_CDA_TRACK_OTHER));
    EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, 2),
              static_cast<DWORD_PTR>(MCI_CDA_TRACK_AUDIO));
    DWORD_PTR value = 0;
    EXPECT_EQ(status(id, MCI_CDA_STATUS_TYPE_TRACK, value, 4),
              static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    // Track 2 starts after one minute of data, and the two-second MSF lead makes that 1:02.00.
    EXPECT_EQ(status(id, MCI_STATUS_POSITION, 2), MCI_MAKE_MSF(1, 2, 0));
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH, 3), MCI_MAKE_MSF(4, 5, 0));
    // 1:00 + 3:12 + 4:05 is 8:17. As with a track's length, no two seconds are added.
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH), MCI_MAKE_MSF(8, 17, 0)) << "the disc";

    setFormat(id, MCI_FORMAT_TMSF);
    EXPECT_EQ(status(id, MCI_STATUS_POSITION, 3), MCI_MAKE_TMSF(3, 0, 0, 0));
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH, 3), MCI_MAKE_MSF(4, 5, 0)) << "lengths stay MSF";
    setFormat(id, MCI_FORMAT_MILLISECONDS);
    // 3:12 is 192 seconds, hence 192000 ms.
    EXPECT_EQ(status(id, MCI_STATUS_LENGTH, 2), 192000u);
    MCI_SET_PARMS frames{.dwTimeFormat = MCI_FORMAT_FRAMES};
    EXPECT_EQ(
        mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&frames)),
        static_cast<MCIERROR>(MCIERR_BAD_TIME_FORMAT));
    EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM, 0),
              static_cast<MCIERROR>(MCIERR_NULL_PARAMETER_BLOCK));
}

TEST_F(CdAudioTest, PlaySeekAndStopFollowTheVirtualClock) {
    machine("cdrom\ndisc 3:12 4:05 data 10:00\n");
    MCIDEVICEID id = 0;
    ASSERT_EQ(open(id), 0u);
    setFormat(id, MCI_FORMAT_TMSF);
    // The track number makes this the start of track 2, whatever the length of track 1. The
    // MCI_PLAY that follows has no parameters and so goes on from here.
    MCI_SEEK_PARMS seek{.dwTo = MCI_MAKE_TMSF(2, 0, 0, 0)};
    ASSERT_EQ(mciSendCommandA(id, MCI_SEEK, MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)), 0u);
    ASSERT_EQ(mciSendCommandA(id, MCI_PLAY, 0, 0), 0u);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_PLAY));
    // 61 seconds of play from the start of track 2 give 1:01.00 within it.
    letTimePass(61000);
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), MCI_MAKE_TMSF(2, 1, 1, 0));
    EXPECT_EQ(status(id, MCI_STATUS_CURRENT_TRACK), 2u);
    ASSERT_EQ(mciSendCommandA(id, MCI_STOP, 0, 0), 0u);
    letTimePass(5000);
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), MCI_MAKE_TMSF(2, 1, 1, 0)) << "stopped there";

    // Play ends before the data track, and cannot start on it.
    letTimePass(1);
    // Play takes up again at 1:01 of a 4:05 track, so 184 seconds of audio are left and 200
    // seconds run past them. The drive stops on the boundary, and that frame is reported as the
    // start of track 3, not as the end of track 2.
    ASSERT_EQ(mciSendCommandA(id, MCI_PLAY, 0, 0), 0u);
    letTimePass(200000);
    EXPECT_EQ(status(id, MCI_STATUS_MODE), static_cast<DWORD_PTR>(MCI_MODE_STOP));
    EXPECT_EQ(status(id, MCI_STATUS_POSITION), MCI_MAKE_TMSF(3, 0, 0, 0));
    // Track 3 exists but holds data, which gives a hardware error. Track 4 does not exist and
    // gives an out-of-range error, as does a range whose end lies before its start.
    MCI_PLAY_PARMS data{.dwFrom = MCI_MAKE_TMSF(3, 0, 0, 0)};
    EXPECT_EQ(mciSendCommandA(id, MCI_PLAY, MCI_FROM, reinterpret_cast<DWORD_PTR>(&data)),
              static_cast<MCIERROR>(MCIERR_HARDWARE));
    MCI_PLAY_PARMS beyond{.dwFrom = MCI_MAKE_TMSF(4, 0, 0, 0)};
    EXPECT_EQ(mciSendCommandA(id, MCI_PLAY, MCI_FROM, reinterpret_cast<DWORD_PTR>(&beyond)),
              static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    MCI_PLAY_PARMS backwards{.dwFrom = MCI_MAKE_TMSF(2, 0, 0, 0),
                             .dwTo = MCI_MAKE_TMSF(1, 0, 0, 0)};
    EXPECT_EQ(
        mciSendCommandA(id, MCI_PLAY, MCI_FROM | MCI_TO, reinterpret_cast<DWORD_PTR>(&backwards)),
        static_cast<MCIERROR>(MCIERR_OUTOFRANGE));
    // Waiting for the end, or being told of it, is not to be had.
    EXPECT_EQ(mciSendCommandA(id, MCI_PLAY, MCI_WAIT, 0),
              static_cast<MCIERROR>(MCIERR_UNSUPPORTED_FUNCTION));
}

TEST_F(CdAudioTest, TheAuxDeviceIsTheDrivesVolume) {
    machine("cdrom\n");
    AUXCAPSA caps{};
    ASSERT_EQ(auxGetDevCapsA(0, &caps, sizeof caps), 0u);
    EXPECT_EQ(caps.wTechnology, AUXCAPS_CDAUDIO);
    // Only the bit for separate left and right volumes is looked at; other support bits may be set
    // as well.
    EXPECT_EQ(caps.dwSupport & AUXCAPS_LRVOLUME, static_cast<DWORD>(AUXCAPS_LRVOLUME));
    EXPECT_STREQ(caps.szPname, "CD Audio");
    DWORD volume = 0;
    ASSERT_EQ(auxGetVolume(0, &volume), 0u);
    EXPECT_EQ(volume, 0xFFFFFFFFu);
    // The low word is the left channel and the high word the right. The two values differ so that
    // a swap would show.
    ASSERT_EQ(auxSetVolume(0, MAKELONG(0x1000, 0x2000)), 0u);
    EXPECT_EQ(drive().leftVolume(), 0x1000);
    EXPECT_EQ(drive().rightVolume(), 0x2000);
    ASSERT_EQ(auxGetVolume(0, &volume), 0u);
    EXPECT_EQ(volume, static_cast<DWORD>(MAKELONG(0x1000, 0x2000)));
    EXPECT_EQ(auxSetVolume(1, 0), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
    EXPECT_EQ(auxGetVolume(0, nullptr), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST(MciErrorTextTest, TheTextsOfTheErrorsAndACutShortBuffer) {
    char text[128];
    ASSERT_TRUE(mciGetErrorStringA(MCIERR_MUST_USE_SHAREABLE, text, sizeof text));
    EXPECT_STREQ(text,
                 "The device is in use by another application. Use the shareable parameter with "
                 "each open command.");
    // For these codes the wording is left open. The text must merely say something and fit the 128
    // bytes, terminator included.
    for (MCIERROR error : {MCIERR_HARDWARE, MCIERR_DEVICE_NOT_READY, MCIERR_OUTOFRANGE,
                           MCIERR_INVALID_DEVICE_ID, MCIERR_BAD_TIME_FORMAT}) {
        EXPECT_TRUE(mciGetErrorStringA(error, text, sizeof text));
        EXPECT_GT(std::string(text).size(), 10u) << error;
        EXPECT_LT(std::string(text).size(), 128u) << "fits the tool's buffer";
    }
    char small[8];
    ASSERT_TRUE(mciGetErrorStringA(MCIERR_HARDWARE, small, sizeof small));
    // Eight bytes hold seven characters and the terminator. The text is cut, yet the call still
    // reports success.
    EXPECT_STREQ(small, "There i");
    // An unknown code fails and also empties the buffer, which until then held the last message of
    // the loop.
    EXPECT_FALSE(mciGetErrorStringA(12345, text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST(CdScriptTest, TheDriveAndDiscSteps) {
    auto script = parseScript(
        "cdrom\ncdrom busy\ncdrom free\ncdrom none\ndisc 3:12 data 20:00 0:01.74\nnodisc\n"
        "tray open\ntray close\n");
    using K = vorn::host::ScriptStep::Kind;
    ASSERT_EQ(script.steps.size(), 8u);
    EXPECT_EQ(script.steps[0].kind, K::CdRom);
    EXPECT_EQ(script.steps[1].code, 2u);
    EXPECT_EQ(script.steps[3].code, 1u);
    const CdDisc& disc = script.steps[4].disc;
    // A track is its first frame, its length and whether it is audio. 3:12 is 192 * 75 = 14400
    // frames and 20:00 is 90000, so the third track starts at 104400. Its 0:01.74 is 75 + 74 = 149
    // frames.
    EXPECT_EQ(disc.tracks,
              (std::vector<CdTrack>{{0, 14400, true}, {14400, 90000, false}, {104400, 149, true}}));
    EXPECT_EQ(script.steps[5].kind, K::NoDisc);
    EXPECT_EQ(script.steps[6].code, 1u);
    EXPECT_EQ(script.steps[7].code, 0u);
    // The bad steps include times just over the limit, 60 seconds and 75 frames, a track of no
    // length, data with no time after it, and words left over after a complete step.
    for (const char* bad :
         {"cdrom maybe\n", "disc\n", "disc 3:60\n", "disc 1:00.75\n", "disc 0:00\n", "disc data\n",
          "disc 3\n", "tray shut\n", "nodisc now\n"}) {
        EXPECT_THROW(parseScript(bad), ScriptError) << bad;
    }
}

// A disc put in while the program runs spins up on the virtual clock; one there at the start is
// ready at once; a disc step without a drive is a script error.
TEST(CdScriptTest, StepsChangeTheDriveAsTheyRun) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    // On the virtual clock the first disc leaves at 100 ms, the second goes in at 200 and leaves
    // at 5200. The looks below fall at 0, 5, 150 and 250 ms, then kSpinUpMs later. So the spin-up
    // must take more than 50 ms and be over well before 5200.
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(vorn::host::HeadlessOptions{
        .script = "cdrom\ndisc 1:00\nwait 100\nnodisc\nwait 100\ndisc 2:00 2:00\nwait 5000\n"
                  "nodisc\ncdrom none\ndisc 1:00\nwait 10\n",
        .keepEvents = true}));
    auto& drive = static_cast<vorn::host::HeadlessHost&>(vorn::host::current()).simulatedCdDrive();
    // No time has passed yet: the steps before the first wait have already taken effect.
    ASSERT_TRUE(drive.state().disc) << "ready at the start";
    vorn::test::HeadlessSession::letTimePass(5);
    EXPECT_EQ(drive.state().disc->tracks.size(), 1u);
    vorn::test::HeadlessSession::letTimePass(145);
    EXPECT_FALSE(drive.state().disc);
    vorn::test::HeadlessSession::letTimePass(100);
    EXPECT_FALSE(drive.state().disc) << "spinning up";
    vorn::test::HeadlessSession::letTimePass(vorn::host::SimulatedCdDrive::kSpinUpMs);
    ASSERT_TRUE(drive.state().disc);
    EXPECT_EQ(drive.state().disc->tracks.size(), 2u);
    vorn::test::HeadlessSession::letTimePass(6000);
    EXPECT_FALSE(drive.present());
    // The single error is the last disc step, which comes after cdrom none has taken the drive
    // away.
    EXPECT_EQ(session.events("script-error").size(), 1u);
}

}  // namespace
