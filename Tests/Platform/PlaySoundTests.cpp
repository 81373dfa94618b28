// PlaySoundA on the headless host: which file it plays, the default sound in place of one that
// cannot be read, SND_NOSTOP on the virtual clock; and the decoding of sound files.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Media/DefaultSound.h"
#include "Platform/Media/PlaySound.h"
#include "Platform/Media/WaveDecoder.h"
#include "Platform/Win32.h"
#include "Process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using vorn::host::SoundClip;
using vorn::media::decodeSoundFile;

// Base flags for most calls below, which add SND_NOSTOP, SND_NODEFAULT or SND_LOOP to them.
constexpr DWORD kFile = SND_FILENAME | SND_ASYNC;

// The test tone: 440 Hz at half scale; a second channel carries it inverted, so that swapped
// or mixed channels show.
double toneAt(int frame, int channel, int rate) {
    // The value depends only on frame, channel and rate, so the decoding test can recompute
    // exactly what writeTone wrote and compare sample by sample.
    double value = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * frame / rate);
    return channel == 0 ? value : -value;
}

// Writes the tone frame by frame with the channels interleaved, which is the layout libsndfile
// expects. The ASSERT leaves only this helper, so the calling test still runs on after a failed
// open.
void writeTone(const fs::path& path, int format, int rate, int frames, int channels = 1) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<double> samples;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) samples.push_back(toneAt(i, c, rate));
    }
    // This call counts frames, not samples: 1000 stereo frames take 2000 values from the vector.
    sf_writef_double(file, samples.data(), frames);
    // Closing completes the header and flushes the data, so it has to come before anything reads
    // the file.
    sf_close(file);
}

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

class PlaySoundTest : public vorn::test::HeadlessTest {
protected:
    // What is playing is kept by vorn::media and not by the fixture, so it is reset before each
    // test.
    void SetUp() override { vorn::media::resetSoundsForTests(); }

    // Turns the session's recorded sound events into pairs of file and length in milliseconds,
    // oldest first. The list only grows during a test, so callers compare its size before and
    // after a call or look at the last entry.
    std::vector<std::pair<std::string, std::int64_t>> sounds() const {
        std::vector<std::pair<std::string, std::int64_t>> played;
        for (const auto& e : session.events("sound"))
            played.push_back({e.str("file"), e.num("ms")});
        return played;
    }
};

TEST_F(PlaySoundTest, PlaysTheNamedFileForItsLength) {
    fs::create_directory(dir.path() / "Media");
    writeTone(dir.path() / "Media" / "Tone.wav", kWav16, 8000, 2000);  // 250 ms
    // Builds a DOS spelling of a host path: /tmp/x/Media/Tone.wav becomes C:\tmp\x\Media\Tone.wav.
    // The last case expects it to be opened without the drive and with its slashes turned back.
    std::string dosAbsolute = "C:" + (dir.path() / "Media" / "Tone.wav").string();
    for (char& c : dosAbsolute) c = c == '/' ? '\\' : c;
    struct Case {
        std::string name;
        DWORD flags;
        std::string path;  // as the file is opened
    };
    // The third case names no kind of source and is still taken as a file. The fourth sets
    // SND_ALIAS as well as SND_FILENAME, and the file is played; without SND_FILENAME the alias
    // flag makes the call fail, as UnsupportedSourcesFailWithoutASound shows.
    for (const Case& c : {Case{"Media\\Tone.wav", SND_FILENAME | SND_ASYNC, "Media/Tone.wav"},
                          Case{".\\Media\\Tone.wav", SND_FILENAME | SND_SYNC, "./Media/Tone.wav"},
                          Case{"Media\\Tone.wav", SND_ASYNC | SND_NOWAIT, "Media/Tone.wav"},
                          Case{dosAbsolute, SND_FILENAME | SND_ALIAS,
                               (dir.path() / "Media" / "Tone.wav").string()}}) {
        SCOPED_TRACE(c.name);
        // Earlier cases have left their events in the list, so the check is for exactly one more.
        int before = static_cast<int>(sounds().size());
        EXPECT_TRUE(PlaySoundA(c.name.c_str(), nullptr, c.flags));
        ASSERT_EQ(static_cast<int>(sounds().size()), before + 1);
        EXPECT_EQ(sounds().back(), (std::pair<std::string, std::int64_t>{c.path, 250}));
    }
}

TEST_F(PlaySoundTest, AFileThatCannotBePlayedGivesTheDefaultSoundUnlessNoDefault) {
    writeTone(dir.path() / "Real.wav", kWav16, 8000, 800);
    // The bytes of a valid file, from which the damaged ones below are cut or altered.
    std::string wave;
    {
        std::ifstream in(dir.path() / "Real.wav", std::ios::binary);
        wave.assign(std::istreambuf_iterator<char>(in), {});
    }
    dir.write("Empty.wav", "");
    dir.write("Text.wav", "[Sounds]\nHide=Media\\Hide.wav\n");
    // The s suffix makes a std::string of the whole literal; as a plain C string it would end at
    // the first zero byte. The format chunk announces 16 bytes, but only the seven of the last
    // word follow.
    dir.write("Riff.wav", "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00garbage"s);
    // The RIFF header takes 12 bytes and the chunk header 8, so 30 bytes leave 10 of the 16 format
    // bytes.
    dir.write("Header.wav", wave.substr(0, 30));  // cut inside the format chunk
    std::string wrongFormat = wave;
    // Byte 20 is the low byte of the little-endian format tag, which is 1 for PCM; the rest of the
    // file stays valid.
    wrongFormat[20] = '\x77';  // a format tag no decoder knows
    dir.write("Unknown.wav", wrongFormat);
    // A path that exists but is a directory, so a test for existence alone would not be enough.
    fs::create_directory(dir.path() / "Folder.wav");

    for (const char* name :
         {"Missing.wav", "NoFolder\\Missing.wav", "Empty.wav", "Text.wav", "Riff.wav", "Header.wav",
          "Unknown.wav", "Folder.wav", "", "\\\\server\\share\\Hide.wav", "Q:\\Hide.wav"}) {
        SCOPED_TRACE(name);
        // The default sound started for the previous name must not carry over into this one.
        vorn::media::resetSoundsForTests();
        size_t before = sounds().size();
        // The call with SND_NODEFAULT comes first and must add no event; the same name without the
        // flag must then succeed by playing the default sound.
        EXPECT_FALSE(PlaySoundA(name, nullptr, kFile | SND_NODEFAULT));
        EXPECT_EQ(sounds().size(), before) << "nothing plays";
        EXPECT_TRUE(PlaySoundA(name, nullptr, kFile));
        ASSERT_EQ(sounds().size(), before + 1);
        // 200 ms is the length of the default chime, as DefaultSoundTest checks; Real.wav would
        // give 100 ms.
        EXPECT_EQ(sounds().back(), (std::pair<std::string, std::int64_t>{"", 200}));
    }
}

TEST_F(PlaySoundTest, NoStopRefusesWhileASoundPlaysAndStoppingEndsIt) {
    writeTone(dir.path() / "Tone.wav", kWav16, 8000, 1600);  // 200 ms
    // The virtual clock stands still between these calls, so this sound counts as playing until it
    // is replaced or stopped, however slowly the test runs.
    ASSERT_TRUE(PlaySoundA("Tone.wav", nullptr, kFile));
    EXPECT_FALSE(PlaySoundA("Tone.wav", nullptr, kFile | SND_NOSTOP));
    EXPECT_FALSE(PlaySoundA("Missing.wav", nullptr, kFile | SND_NOSTOP))
        << "refused before the default sound is considered";
    EXPECT_TRUE(PlaySoundA("Tone.wav", nullptr, kFile)) << "without NOSTOP a sound replaces";

    // A null name stops the current sound, which is why the SND_NOSTOP call after it is accepted.
    EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
    EXPECT_TRUE(PlaySoundA("Tone.wav", nullptr, kFile | SND_NOSTOP));
    // SND_PURGE stops the sound too and does not play the file it names.
    EXPECT_TRUE(PlaySoundA("Tone.wav", nullptr, SND_PURGE));
    EXPECT_TRUE(PlaySoundA("Tone.wav", nullptr, kFile | SND_NOSTOP));
    // The four are the first call, the replacement and the two accepted after a stop. Refused
    // calls and stops record nothing.
    EXPECT_EQ(sounds().size(), 4u);
}

TEST_F(PlaySoundTest, UnsupportedSourcesFailWithoutASound) {
    writeTone(dir.path() / "Tone.wav", kWav16, 8000, 800);
    // Tone.wav exists and can be played, so each failure comes from the flags alone. None of them
    // includes SND_NODEFAULT, yet the default sound must not step in either.
    for (DWORD flags : {DWORD{SND_MEMORY}, DWORD{SND_RESOURCE}, DWORD{kFile | SND_LOOP},
                        DWORD{SND_ALIAS | SND_ASYNC}}) {
        SCOPED_TRACE(flags);
        EXPECT_FALSE(PlaySoundA("Tone.wav", nullptr, flags));
    }
    EXPECT_TRUE(sounds().empty());
}

// An output that hears nothing: no sound server.
struct RefusingOutput : vorn::host::SoundOutput {
    // Keeps each clip it was handed, so the test can tell a refused clip from one that never
    // reached the output.
    std::vector<SoundClip> offered;
    bool play(const SoundClip& clip) override {
        offered.push_back(clip);
        return false;
    }
};

TEST_F(PlaySoundTest, FailsWhenTheHostCannotPlayAndThenNothingIsPlaying) {
    // Shared with the host, so the test can still read the offered clips after the host has been
    // installed.
    auto output = std::make_shared<RefusingOutput>();
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.soundOutput = output}));
    writeTone(dir.path() / "Tone.wav", kWav16, 11025, 1000, 2);
    EXPECT_FALSE(PlaySoundA("Tone.wav", nullptr, kFile));
    // A clip the output refused must not count as playing, or this call would be turned away
    // before reaching the output.
    EXPECT_FALSE(PlaySoundA("Tone.wav", nullptr, kFile | SND_NOSTOP)) << "not refused as busy";
    // Exactly two offers also show that the default sound is not tried when the output, and not
    // the file, is at fault.
    ASSERT_EQ(output->offered.size(), 2u);
    EXPECT_EQ(output->offered[0].channels, 2);
    EXPECT_EQ(output->offered[0].sampleRate, 11025);
    // 1000 frames of two channels make 2000 interleaved samples.
    EXPECT_EQ(output->offered[0].samples.size(), 2000u);
}

// The clock moves only while the loop waits: a thread timer every 10 ms tries SND_NOSTOP at set
// moments after a 200 ms sound started.
TEST(PlaySoundClockTest, NoStopAcceptsOnceTheLastSoundsLengthHasPassed) {
    vorn::test::TempDir dir;
    // The wait must reach past the last probe at 400 ms, or the loop would end with answers
    // missing.
    vorn::test::HeadlessSession session("wait 500\n");
    vorn::media::resetSoundsForTests();
    writeTone(dir.path() / "Tone.wav", kWav16, 8000, 1600);
    // Read directly before the sound starts, so elapsed time and the sound's length count from the
    // same virtual moment.
    DWORD start = GetTickCount();
    ASSERT_TRUE(PlaySoundA("Tone.wav", nullptr, kFile));
    ASSERT_NE(SetTimer(nullptr, 0, 10, nullptr), 0u);
    // Multiples of the 10 ms timer period, since a probe is matched by equality. The pairs 190 and
    // 200, 390 and 400 stand on either side of the end of a sound.
    const std::set<DWORD> probes{100, 190, 200, 390, 400};
    std::vector<std::pair<DWORD, BOOL>> answers;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DWORD elapsed = GetTickCount() - start;
        if (msg.message == WM_TIMER && probes.contains(elapsed)) {
            answers.push_back({elapsed, PlaySoundA("Tone.wav", nullptr, kFile | SND_NOSTOP)});
        }
    }
    // Accepted at 200 starts the next sound, which then holds until 400.
    EXPECT_EQ(answers, (std::vector<std::pair<DWORD, BOOL>>{
                           {100, FALSE}, {190, FALSE}, {200, TRUE}, {390, FALSE}, {400, TRUE}}));
}

struct Encoding {
    const char* name;
    int format;
    double tolerance;  // of full scale, after the first milliseconds
};

TEST(SoundDecodeTest, ReadsEveryCommonEncodingAsSixteenBitSamples) {
    vorn::test::TempDir dir;
    constexpr int kRate = 22050;
    constexpr int kFrames = 2205;
    // The tolerances follow the encodings: a step of 8-bit PCM is 1/128, about 0.008 of full
    // scale, while 0.0001 allows about three 16-bit steps. The companded and ADPCM formats lose
    // more.
    const Encoding encodings[] = {
        {"PCM 8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 0.01},
        {"PCM 16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.0001},
        {"PCM 24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 0.0001},
        {"PCM 32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 0.0001},
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.0001},
        {"double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 0.0001},
        {"u-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 0.02},
        {"A-law", SF_FORMAT_WAV | SF_FORMAT_ALAW, 0.02},
        {"IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 0.05},
        {"MS ADPCM", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 0.05},
        {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 0.0001},
        {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.0001},
    };
    for (const Encoding& encoding : encodings) {
        SCOPED_TRACE(encoding.name);
        for (int channels : {1, 2}) {
            SCOPED_TRACE(channels);
            // The file has no extension and is overwritten each round, so the decoder has to tell
            // the format from the content.
            writeTone(dir.path() / "tone", encoding.format, kRate, kFrames, channels);
            std::optional<SoundClip> clip = decodeSoundFile((dir.path() / "tone").string());
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->source, (dir.path() / "tone").string());
            EXPECT_EQ(clip->sampleRate, kRate);
            ASSERT_EQ(clip->channels, channels);
            // ADPCM fills its last block.
            size_t frames = clip->samples.size() / static_cast<size_t>(channels);
            EXPECT_GE(frames, static_cast<size_t>(kFrames));
            // Padding may add frames but never 2048 or more, so 2205 written frames may come back
            // as up to 4252.
            EXPECT_LT(frames, static_cast<size_t>(kFrames + 2048));
            double worst = 0;
            // Skips about 4.5 ms, in which the ADPCM coders are still adapting, and stops at
            // kFrames so that padding is not compared.
            for (int i = 100; i < kFrames; ++i) {
                for (int c = 0; c < channels; ++c) {
                    double got = clip->samples[static_cast<size_t>(i * channels + c)] / 32768.0;
                    worst = std::max(worst, std::abs(got - toneAt(i, c, kRate)));
                }
            }
            EXPECT_LT(worst, encoding.tolerance);
        }
    }
}

TEST(SoundDecodeTest, RefusesWhatIsTooLongToBeAnEffect) {
    vorn::test::TempDir dir;
    constexpr int kRate = 1000;  // keeps a minute of sound small
    struct Case {
        int frames;
        bool decoded;
    };
    // The limit is inclusive: a clip of exactly kMaxSoundSeconds decodes, and one frame more, here
    // 1 ms, is refused.
    for (Case c : {Case{vorn::media::kMaxSoundSeconds * kRate, true},
                   Case{vorn::media::kMaxSoundSeconds * kRate + 1, false}}) {
        SCOPED_TRACE(c.frames);
        writeTone(dir.path() / "long.wav", kWav16, kRate, c.frames);
        EXPECT_EQ(decodeSoundFile((dir.path() / "long.wav").string()).has_value(), c.decoded);
    }
}

TEST(SoundDecodeTest, AFileCutShortPlaysWhatItHolds) {
    vorn::test::TempDir dir;
    writeTone(dir.path() / "full.wav", kWav16, 8000, 1600);
    // Keeps the 44 header bytes and 800 of the 1600 two-byte frames. The header still announces
    // 1600, so the expected 100 ms must come from the data present.
    fs::resize_file(dir.path() / "full.wav", 44 + 800 * 2);
    std::optional<SoundClip> clip = decodeSoundFile((dir.path() / "full.wav").string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->lengthMs(), 100u);
}

TEST(DefaultSoundTest, IsASoftChimeThatStartsAndEndsOnSilence) {
    SoundClip chime = vorn::media::defaultSound();
    EXPECT_EQ(chime.source, "");
    EXPECT_EQ(chime.channels, 1);
    EXPECT_EQ(chime.lengthMs(), 200u);
    int peak = 0;
    // Widened to int before abs, so that -32768 has a positive counterpart.
    for (std::int16_t s : chime.samples) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(peak, 32767 / 10) << "audible";
    EXPECT_LT(peak, 32767 / 2) << "soft";
    // A first or last sample far from zero would be heard as a click.
    EXPECT_LT(std::abs(int{chime.samples.front()}), 100);
    EXPECT_LT(std::abs(int{chime.samples.back()}), 100);
}

// The launcher's own effects, as the sound maker writes them.
TEST_F(PlaySoundTest, TheSynthesizedEffectsAreShortSoftAndPlayable) {
    // The tool runs as a separate process and writes into Media under the test directory, where
    // the relative paths below find its files.
    vorn::test::ProcessResult made = vorn::test::runProcess(
        {std::string(VORN_BINARY_DIR) + "/Tools/vornmksounds", (dir.path() / "Media").string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const char* name : {"Startup", "Application", "Category", "Tool", "DocHist", "CDButton",
                             "PhoneButton", "Hide", "UnHide", "Shutdown"}) {
        SCOPED_TRACE(name);
        std::string path = std::string("Media/") + name + ".wav";
        std::optional<SoundClip> clip = decodeSoundFile(path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_GE(clip->lengthMs(), 80u);
        EXPECT_LE(clip->lengthMs(), 450u);
        int peak = 0;
        for (std::int16_t s : clip->samples) peak = std::max(peak, std::abs(int{s}));
        EXPECT_GT(peak, 32767 / 5);
        EXPECT_LT(peak, 32767 * 6 / 10);
        EXPECT_EQ(clip->samples.front(), 0) << "no click at the start";
        EXPECT_EQ(clip->samples.back(), 0) << "none at the end";

        vorn::media::resetSoundsForTests();
        std::string dosName = std::string("Media\\") + name + ".wav";
        // SND_NODEFAULT makes a file that cannot be played fail here; otherwise the default sound
        // would hide it behind a TRUE.
        EXPECT_TRUE(PlaySoundA(dosName.c_str(), nullptr, kFile | SND_NODEFAULT));
    }
    // One event for each name: the resets in the loop do not clear the session's record.
    EXPECT_EQ(sounds().size(), 10u);
}

}  // namespace
