// The Linux CD drive without a drive in the machine: the table of contents as libcdio gives it,
// probing that finds no drive (so no aux CD device), the worker's behaviour against a fake drive
// and output (and that the window thread never waits for either), and a disc image made here,
// read by libcdio's paranoia reader and heard through a sound server of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Host/Linux/CdToc.h"
#include "Platform/Host/Linux/CdioDevice.h"
#include "Platform/Host/Linux/LinuxCdDrive.h"
#include "Platform/Host/Linux/PulsePcmStream.h"
#include "Platform/Win32.h"
#include "SoundServer.h"

namespace {

using namespace vorn::host;
using vorn::test::eventually;

// Tests CD playing from the bottom up: the table of contents as plain data, the probe of the real
// machine, the drive's worker against fakes, a disc image read through libcdio, and lastly image,
// drive and sound server together. The drive gets its probe, device and sink from factories in
// LinuxCdDriveParts, which is where the fakes come in. The worker acts on its own thread, so the
// fakes keep their state behind mutexes and the tests poll with eventually. The playing tests
// claim the drive, wait for its disc to appear in the state, and then call play.
struct TocCase {
    const char* name;
    // Each entry is the track's first frame and whether it is audio.
    std::vector<TocEntry> entries;
    // The frame after the last track, which gives that track its length: in the Audio case 4000 -
    // 2500 = 1500.
    std::int32_t leadOut;
    // Start, length and audio flag of the tracks expected; nullopt where the whole table must be
    // refused.
    std::optional<std::vector<CdTrack>> tracks;
};

class CdTocTest : public ::testing::TestWithParam<TocCase> {};

TEST_P(CdTocTest, TheTableBecomesTracksInDiscOrder) {
    const TocCase& c = GetParam();
    std::optional<CdDisc> disc = discFromToc(c.entries, c.leadOut);
    // Has to be an ASSERT: past it, a disc implies that c.tracks holds a value, so the dereference
    // below is valid.
    ASSERT_EQ(disc.has_value(), c.tracks.has_value());
    if (disc) {
        EXPECT_EQ(disc->tracks, *c.tracks);
    }
}

// A track normally runs to the start of the next one. In Enhanced the second track would be 13400
// - 1000 = 12400 frames long, but 11400 frames of gap before the data track come off, leaving
// 1000. The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, CdTocTest,
    ::testing::Values(
        TocCase{"Audio",
                {{0, true}, {1000, true}, {2500, true}},
                4000,
                std::vector<CdTrack>{{0, 1000, true}, {1000, 1500, true}, {2500, 1500, true}}},
        TocCase{"DataFirst",
                {{0, false}, {30000, true}},
                40000,
                std::vector<CdTrack>{{0, 30000, false}, {30000, 10000, true}}},
        // An Enhanced CD: the audio session ends before the gap to the data session.
        TocCase{"Enhanced",
                {{0, true}, {1000, true}, {13400, false}},
                20000,
                std::vector<CdTrack>{{0, 1000, true}, {1000, 1000, true}, {13400, 6600, false}}},
        TocCase{"NoTrack", {}, 100, std::nullopt},
        TocCase{"BeforeTheDisc", {{-5, true}}, 100, std::nullopt},
        TocCase{"OutOfOrder", {{0, true}, {2000, true}, {1000, true}}, 4000, std::nullopt},
        TocCase{"LeadOutFirst", {{0, true}, {1000, true}}, 900, std::nullopt}),
    [](const ::testing::TestParamInfo<TocCase>& param) { return std::string(param.param.name); });

// On this machine libcdio finds no drive: no aux device and no cdaudio device, so the CD player
// is never offered.
TEST(CdProbeTest, WithoutADriveThereIsNoAuxCdDeviceAndNoDevice) {
    if (!cdioDrives().empty()) GTEST_SKIP() << "this machine has a CD drive";
    EXPECT_FALSE(machineCdDrive().present());
    EXPECT_EQ(machineCdDrive().claim(), CdClaim::NoDrive);

    // Differs from the headless host just in its drive, so that the aux and MCI calls below meet
    // the machine's real one.
    class MachineDriveHost : public HeadlessHost {
    public:
        MachineDriveHost() : HeadlessHost(HeadlessOptions{}) {}
        CdDrive& cdDrive() override { return machineCdDrive(); }
    };
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    // Installed after the session is set up, so that this is the host in place for the calls that
    // follow.
    install(std::make_unique<MachineDriveHost>());
    EXPECT_EQ(auxGetNumDevs(), 0u);
    AUXCAPSA caps{};
    EXPECT_EQ(auxGetDevCapsA(0, &caps, sizeof caps), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));
    MCI_OPEN_PARMSA open{.lpstrDeviceType = "cdaudio"};
    EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE,
                              reinterpret_cast<DWORD_PTR>(&open)),
              static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_NAME));
}

// A drive the test controls: its status, its disc, and a gate that holds every call that would
// wait for the hardware until the test opens it.
struct FakeHardware {
    std::mutex mutex;
    std::condition_variable opened;
    // Starts open, so a test that does not care about the gate is not held by it.
    bool gateOpen = true;
    CdMediaStatus status = CdMediaStatus::Ready;
    bool changed = false;
    CdDisc disc;
    int ejects = 0;

    // The caller must not hold the mutex, which is not recursive. It is released again on return,
    // so a caller that goes on to read the fields has to lock it once more.
    void waitAtGate() {
        std::unique_lock lock(mutex);
        opened.wait(lock, [this] { return gateOpen; });
    }
    void setGate(bool open) {
        {
            // The flag changes under the mutex, so a waiter cannot miss it between testing the
            // flag and going to sleep. The inner scope lets the mutex go before the waiters are
            // woken, as they need it to go on.
            std::lock_guard lock(mutex);
            gateOpen = open;
        }
        opened.notify_all();
    }
};

// Each sample holds the number of its frame, so that what the output heard shows where it came
// from.
class NumberedSource : public CdSampleSource {
public:
    NumberedSource(FakeHardware& hardware, std::uint32_t frame)
        : hardware_(hardware), frame_(frame) {}
    bool read(std::int16_t* samples) override {
        hardware_.waitAtGate();
        // The number survives the cast up to 32767; the discs here end at frame 2250.
        for (size_t i = 0; i < kCdFrameSamples; ++i) samples[i] = static_cast<std::int16_t>(frame_);
        ++frame_;
        // The source has no end of its own, so it is the drive that must stop at the end of the
        // range.
        return true;
    }

private:
    FakeHardware& hardware_;
    std::uint32_t frame_;
};

// Reading the table and reading samples wait at the gate; status, media change and the tray calls
// take the mutex briefly and return.
class FakeDevice : public CdDevice {
public:
    explicit FakeDevice(FakeHardware& hardware) : hardware_(hardware) {}
    CdMediaStatus status() override {
        std::lock_guard lock(hardware_.mutex);
        return hardware_.status;
    }
    bool mediaChanged() override {
        std::lock_guard lock(hardware_.mutex);
        // Reading the flag clears it, so one swap is reported once.
        return std::exchange(hardware_.changed, false);
    }
    std::optional<CdDisc> readToc() override {
        // Must come before the lock below, since the gate takes the same mutex.
        hardware_.waitAtGate();
        std::lock_guard lock(hardware_.mutex);
        return hardware_.disc;
    }
    std::unique_ptr<CdSampleSource> audioFrom(std::uint32_t frame) override {
        return std::make_unique<NumberedSource>(hardware_, frame);
    }
    void eject() override {
        std::lock_guard lock(hardware_.mutex);
        ++hardware_.ejects;
        // Later status polls then agree with the open tray.
        hardware_.status = CdMediaStatus::TrayOpen;
    }
    void closeTray() override {
        std::lock_guard lock(hardware_.mutex);
        // The disc field is untouched, so closing the tray brings the same disc back unless a test
        // has changed it.
        hardware_.status = CdMediaStatus::Ready;
    }

private:
    FakeHardware& hardware_;
};

// An output that hears at once whatever it is given, and keeps it.
struct FakeOutput {
    std::mutex mutex;
    // Kept across starts, unlike heard, which begins again at zero with each start.
    std::vector<std::int16_t> samples;
    std::uint64_t heard = 0;
    bool open = false;
    std::uint16_t left = 0, right = 0;
};

class FakeSink : public PcmSink {
public:
    explicit FakeSink(FakeOutput& output) : output_(output) {}
    bool start(std::uint16_t left, std::uint16_t right) override {
        std::lock_guard lock(output_.mutex);
        output_.open = true;
        output_.heard = 0;
        output_.left = left;
        output_.right = right;
        return true;
    }
    std::size_t write(const std::int16_t* samples, std::size_t count) override {
        std::lock_guard lock(output_.mutex);
        output_.samples.insert(output_.samples.end(), samples, samples + count);
        // Counted in stereo pairs: the 1176 samples of one CD frame add 588.
        output_.heard += count / 2;
        // Takes the whole block at once, so a play of many seconds is over almost immediately in
        // these tests.
        return count;
    }
    bool broken() override { return false; }
    bool drain() override { return true; }
    std::uint64_t heard() override {
        std::lock_guard lock(output_.mutex);
        return output_.heard;
    }
    void stop() override {
        std::lock_guard lock(output_.mutex);
        output_.open = false;
    }
    void setVolume(std::uint16_t left, std::uint16_t right) override {
        std::lock_guard lock(output_.mutex);
        output_.left = left;
        output_.right = right;
    }
    void interrupt() override {}
    void clearInterrupt() override {}

private:
    FakeOutput& output_;
};

CdDisc twoTracks() {
    // Start and length, so the second track ends at 750 + 1500 = 2250, the end the longer plays
    // use.
    return CdDisc{.tracks = {{0, 750, true}, {750, 1500, true}}};
}

class LinuxCdWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { hardware.disc = twoTracks(); }

    // The factories hold a pointer to the fixture, so the drive must not outlive the test. The
    // status period is 20 ms so that a change made directly in the fake hardware shows soon.
    std::unique_ptr<LinuxCdDrive> makeDrive(bool present = true) {
        return std::make_unique<LinuxCdDrive>(LinuxCdDriveParts{
            .probe =
                [present] {
                    return present ? std::vector<std::string>{"/dev/fake"}
                                   : std::vector<std::string>{};
                },
            .open = [this](const std::string&, CdClaim& outcome) -> std::unique_ptr<CdDevice> {
                // Read when the drive opens its device, so a test has to set busy before it
                // claims.
                outcome = busy ? CdClaim::Busy : CdClaim::Granted;
                if (busy) return nullptr;
                return std::make_unique<FakeDevice>(hardware);
            },
            .makeSink = [this] { return std::make_unique<FakeSink>(output); },
            .statusPeriod = std::chrono::milliseconds(20)});
    }

    FakeHardware hardware;
    FakeOutput output;
    bool busy = false;
};

TEST_F(LinuxCdWorkerTest, ClaimReadsTheDiscAndPlayIsHeardFromWhereItStarts) {
    auto drive = makeDrive();
    EXPECT_TRUE(drive->present());
    ASSERT_EQ(drive->claim(), CdClaim::Granted);
    // The claim can be granted before the table of contents has been read; the disc appears once
    // the worker has done that.
    ASSERT_TRUE(eventually([&] { return drive->state().disc.has_value(); }));
    EXPECT_EQ(drive->state().disc, twoTracks());
    EXPECT_FALSE(drive->play(0, 0)) << "an empty range";

    ASSERT_TRUE(drive->play(750, 900));
    // The fake output takes samples at once: the range may already have ended.
    CdDriveState now = drive->state();
    EXPECT_TRUE(now.playing || now.position == 900u) << "playing from the moment it was asked";
    ASSERT_TRUE(eventually([&] { return !drive->state().playing; })) << "the range ends";
    EXPECT_EQ(drive->state().position, 900u);
    // Declared after the drive and so released before the drive is destroyed; the sink's methods
    // take this same mutex.
    std::lock_guard lock(output.mutex);
    // The end of the range is exclusive: 900 - 750 = 150 frames, numbered 750 to 899.
    ASSERT_EQ(output.samples.size(), 150 * kCdFrameSamples);
    EXPECT_EQ(output.samples.front(), 750);
    EXPECT_EQ(output.samples.back(), 899);
    EXPECT_FALSE(output.open) << "the stream goes when play ends";
}

TEST_F(LinuxCdWorkerTest, StopKeepsThePositionHeardAndVolumeReachesTheStream) {
    auto drive = makeDrive();
    ASSERT_EQ(drive->claim(), CdClaim::Granted);
    ASSERT_TRUE(eventually([&] { return drive->state().disc.has_value(); }));
    // Set before there is a stream, so the drive has to keep the volume and hand it to the sink
    // when play starts.
    drive->setVolume(0x1000, 0x2000);
    ASSERT_TRUE(drive->play(0, 2250));
    ASSERT_TRUE(eventually([&] { return drive->state().position > 20; }));
    {
        std::lock_guard lock(output.mutex);
        EXPECT_EQ(output.left, 0x1000);
        EXPECT_EQ(output.right, 0x2000);
    }
    drive->stop();
    EXPECT_FALSE(drive->state().playing);
    // The state says stopped at once, but the sink is closed a little later by the worker.
    // Comparing sooner could count samples while more are still being written.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(output.mutex);
        return !output.open;
    }));
    std::uint32_t stopped = drive->state().position;
    std::lock_guard lock(output.mutex);
    // Works without an offset because play began at frame 0: the frames written are then the
    // position itself.
    EXPECT_EQ(stopped, output.samples.size() / kCdFrameSamples) << "where the music stopped";

    drive->seek(750);
    EXPECT_EQ(drive->state().position, 750u);
}

TEST_F(LinuxCdWorkerTest, TheTrayAndASwappedDiscShowInTheState) {
    auto drive = makeDrive();
    ASSERT_EQ(drive->claim(), CdClaim::Granted);
    ASSERT_TRUE(eventually([&] { return drive->state().disc.has_value(); }));
    std::uint32_t serial = drive->state().discSerial;

    drive->openTray();
    EXPECT_TRUE(drive->state().trayOpen) << "at once";
    // The open tray shows in the state as soon as it is asked for; the count shows that the
    // request also reached the device.
    ASSERT_TRUE(eventually([&] { return hardware.ejects == 1; }));
    drive->closeTray();
    ASSERT_TRUE(eventually([&] { return drive->state().disc.has_value(); }));
    EXPECT_FALSE(drive->state().trayOpen);

    {
        // Disc and flag change under one lock, so the worker cannot see the change reported while
        // the old table is still in place.
        std::lock_guard lock(hardware.mutex);
        hardware.disc = CdDisc{.tracks = {{0, 300, true}}};
        hardware.changed = true;
    }
    ASSERT_TRUE(eventually([&] { return drive->state().disc->tracks.size() == 1; }));
    // The serial must have risen by at least two: once for the disc that came back with the tray,
    // though its tracks were the same, and once for the swap.
    EXPECT_GT(drive->state().discSerial, serial + 1);

    {
        std::lock_guard lock(hardware.mutex);
        hardware.status = CdMediaStatus::NoDisc;
    }
    ASSERT_TRUE(eventually([&] { return !drive->state().disc.has_value(); }));
    EXPECT_FALSE(drive->play(0, 100));
}

// The drive's calls on the window thread only read and queue: with the hardware holding every
// read, none of them waits.
TEST_F(LinuxCdWorkerTest, TheWindowThreadNeverWaitsForTheHardware) {
    auto drive = makeDrive();
    ASSERT_EQ(drive->claim(), CdClaim::Granted);
    ASSERT_TRUE(eventually([&] { return drive->state().disc.has_value(); }));
    // Closed only now, because the worker's reading of the table, awaited above, passes through
    // the same gate.
    hardware.setGate(false);
    ASSERT_TRUE(drive->play(0, 2250));
    // The gate is opened by this same thread further down, so a call that waited for the hardware
    // would show as a hang and not as a failed check.
    for (int i = 0; i < 50; ++i) {
        drive->state();
        drive->setVolume(static_cast<std::uint16_t>(i), 0);
    }
    drive->stop();
    drive->seek(100);
    drive->openTray();
    EXPECT_TRUE(drive->state().trayOpen);
    drive->release();
    // Opened before the drive is destroyed at the end of the test, so that a read still held can
    // return.
    hardware.setGate(true);
}

TEST_F(LinuxCdWorkerTest, ABusyDriveOrNoneRefusesTheClaim) {
    busy = true;
    EXPECT_EQ(makeDrive()->claim(), CdClaim::Busy);
    // The device is still marked busy here, yet the answer is NoDrive: with nothing found by the
    // probe there is no device to open.
    EXPECT_EQ(makeDrive(false)->claim(), CdClaim::NoDrive);
    EXPECT_FALSE(makeDrive(false)->present());
}

// A disc image of two audio tracks, two seconds each: a tone of 440 Hz, then one of 880 Hz.
struct DiscImage {
    std::string cue;
    std::vector<std::int16_t> samples;  // the whole disc, stereo
};

// The cue sheet puts a zero before the seconds, so they must be a single digit from 1 to 9. With
// two seconds the image has 2 * 2 * 44100 = 176400 stereo pairs, which at 588 a frame is 300
// frames.
DiscImage makeImage(const std::filesystem::path& folder, int seconds = 2) {
    DiscImage image;
    for (double hz : {440.0, 880.0}) {
        for (int i = 0; i < seconds * kCdSampleRate; ++i) {
            auto value = static_cast<std::int16_t>(
                std::lround(12000 * std::sin(2 * std::numbers::pi * hz * i / kCdSampleRate)));
            image.samples.push_back(value);
            image.samples.push_back(value);
        }
    }
    // The stream is a temporary, closed at the end of the statement, so the data is fully written
    // before anything opens the image.
    std::ofstream(folder / "disc.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.samples.data()),
               static_cast<std::streamsize>(image.samples.size() * 2));
    image.cue = (folder / "disc.cue").string();
    // The cue sheet names the data file without a folder, so the two must lie side by side.
    std::ofstream(image.cue) << "FILE \"disc.bin\" BINARY\n"
                             << "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                             << "  TRACK 02 AUDIO\n    INDEX 01 00:0" << seconds << ":00\n";
    return image;
}

TEST(CdioImageTest, TheParanoiaReaderGivesTheImagesFrames) {
    vorn::test::TempDir dir;
    DiscImage image = makeImage(dir.path());
    std::unique_ptr<CdDevice> device = openCdioImage(image.cue);
    ASSERT_NE(device, nullptr);
    std::optional<CdDisc> disc = device->readToc();
    ASSERT_TRUE(disc);
    // At 75 frames a second, two seconds make 150 frames, so the second track starts at frame 150.
    EXPECT_EQ(disc->tracks, (std::vector<CdTrack>{{0, 150, true}, {150, 150, true}}));

    // Starts at the second track, so a reader that ignored the start frame would return the 440 Hz
    // tone and fail the comparison.
    std::unique_ptr<CdSampleSource> source = device->audioFrom(150);
    ASSERT_NE(source, nullptr);
    std::vector<std::int16_t> frame(kCdFrameSamples);
    for (std::uint32_t f = 150; f < 153; ++f) {
        ASSERT_TRUE(source->read(frame.data()));
        // The offset counts samples and the length counts bytes, hence the factor of two in the
        // length alone.
        EXPECT_EQ(std::memcmp(frame.data(), image.samples.data() + f * kCdFrameSamples,
                              kCdFrameSamples * 2),
                  0)
            << "frame " << f;
    }
}

class CdSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<vorn::test::PrivateSoundServer>(dir.path() / "server",
                                                                  kCdSampleRate, kCdChannels);
        // Skipping in SetUp keeps the test body from running without a server.
        if (!server->start()) GTEST_SKIP() << server->failure();
        // The stream under test connects from this process, so the server's settings go into its
        // own environment as well as the recorder's.
        for (const auto& [key, value] : server->clientEnvironment()) environment.set(key, value);
    }

    // Records the null sink's monitor until stopped.
    vorn::test::ChildProcess record(const std::filesystem::path& file) {
        auto parec = vorn::test::findProgram("parec");
        if (!parec) return {};
        auto child = vorn::test::startProcess(
            {*parec, "--device=vorn_null.monitor", "--format=s16le", "--rate=44100", "--channels=2",
             "--raw", "--latency-msec=20", file.string()},
            server->clientEnvironment());
        // Waits until the server lists the recording, so that sound played after the return is not
        // missed.
        EXPECT_TRUE(eventually([&] { return server->lists("source-outputs"); }));
        return child;
    }

    // Samples well above silence: the tone at half the volume, whose scale is cubic, is an eighth
    // as loud.
    static size_t loudSamples(const std::filesystem::path& file) {
        // May run while the recorder is still writing: it reads what is there so far, and a lone
        // last byte is left out by the loop's bound.
        std::ifstream in(file, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        size_t loud = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t sample;
            std::memcpy(&sample, bytes.data() + i, 2);
            // The tone peaks at 12000, and an eighth of that is 1500, so 800 lies below the peak
            // but well clear of silence. About 64 percent of a sine's samples at that peak pass.
            if (std::abs(int{sample}) > 800) ++loud;
        }
        return loud;
    }

    // Declared first and so destroyed last, after the server whose folder lies inside it.
    vorn::test::TempDir dir;
    vorn::test::EnvironmentScope environment;
    std::unique_ptr<vorn::test::PrivateSoundServer> server;
};

// The whole road on Linux: the image's audio read by the paranoia reader on the drive's worker
// and streamed to the sound server, the position being what is heard, the volume the stream's.
TEST_F(CdSoundTest, AnImagePlayedThroughTheDriveReachesTheSink) {
    // Checked before anything is started, because record gives back an empty process when the
    // program is missing.
    if (!vorn::test::findProgram("parec")) GTEST_SKIP() << "parec is not installed";
    DiscImage image = makeImage(dir.path());
    // The cue file's path stands in for the device name: the probe returns it and the drive hands
    // it to open.
    LinuxCdDrive drive(
        LinuxCdDriveParts{.probe = [&] { return std::vector<std::string>{image.cue}; },
                          .open =
                              [](const std::string& cue, CdClaim& outcome) {
                                  outcome = CdClaim::Granted;
                                  return openCdioImage(cue);
                              },
                          .makeSink = [] { return std::make_unique<PulsePcmStream>(); }});
    ASSERT_EQ(drive.claim(), CdClaim::Granted);
    ASSERT_TRUE(eventually([&] { return drive.state().disc.has_value(); }));

    auto recording = dir.path() / "cd.raw";
    vorn::test::ChildProcess recorder = record(recording);
    // 0x8000 is 32768, the number looked for in the server's listing below. It is half of full
    // volume, 65536, and the cube of a half is the eighth that loudSamples allows for.
    drive.setVolume(0x8000, 0x8000);
    // Frames 0 to 300 are four seconds of real playing time, during which the checks for the
    // stream and its volume have to succeed.
    ASSERT_TRUE(drive.play(0, 300));
    EXPECT_TRUE(eventually([&] { return server->lists("sink-inputs"); }));
    EXPECT_TRUE(eventually([&] {
        return server->pactl({"list", "sink-inputs"}).output.find("32768") != std::string::npos;
    })) << "the aux volume is the stream's";
    EXPECT_TRUE(eventually([&] { return drive.state().position > 40; })) << "heard, moving";
    EXPECT_TRUE(eventually([&] { return !drive.state().playing; })) << "both tracks played";
    EXPECT_EQ(drive.state().position, 300u);
    // Four seconds of stereo are 352800 samples, of which some 226000 should be loud, so the limit
    // leaves room for a late start. Polled, because the recorder's file can lag behind the play.
    EXPECT_TRUE(eventually([&] { return loudSamples(recording) > 44100; }))
        << "the music reached the sink";
    // The recorder runs until it is interrupted; waiting for it afterwards makes sure it has gone
    // before the server and the folder do.
    kill(recorder.pid, SIGINT);
    vorn::test::waitProcess(recorder);
    EXPECT_TRUE(eventually([&] { return !server->lists("sink-inputs"); }))
        << "the stream leaves with the end of play";
    drive.release();
}

}  // namespace
