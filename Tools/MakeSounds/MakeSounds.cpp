// vornmksounds DIR: synthesizes the launcher's sound effects into DIR/<Name>.wav (16-bit PCM,
// mono, 22050 Hz). Every one is short and soft: envelopes rise and fall so nothing clicks.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Buffer = std::vector<double>;

Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0);
}

double seconds(size_t index) {
    return static_cast<double>(index) / kRate;
}

// A struck tone: a short attack, an exponential ring, a faint octave for warmth. Its frequency
// may glide linearly from `hz` to `toHz` over `length`.
struct Tone {
    double start;
    double length;
    double hz;
    double gain;
    double decayPerS = 12.0;
    double toHz = 0;  // 0: no glide
};

void addTone(Buffer& out, const Tone& tone) {
    const double attack = 0.005;
    double phase = 0;
    auto first = static_cast<size_t>(tone.start * kRate);
    auto count = static_cast<size_t>(tone.length * kRate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = seconds(i);
        double hz = tone.toHz > 0 ? tone.hz + (tone.toHz - tone.hz) * t / tone.length : tone.hz;
        phase += kTwoPi * hz / kRate;
        double envelope = std::min(1.0, t / attack) * std::exp(-tone.decayPerS * t) *
                          std::min(1.0, (tone.length - t) / 0.01);
        out[first + i] += tone.gain * envelope * (std::sin(phase) + 0.2 * std::sin(2 * phase));
    }
}

// Noise through a resonant band-pass whose centre moves from fromHz to toHz: air rushing past.
// The shape gives the loudness over the sound's course (0..1 in, 0..1 out).
void addWhoosh(Buffer& out, double fromHz, double toHz, double gain,
               const std::function<double(double)>& shape) {
    std::uint32_t seed = 0x2545F491u;  // fixed, so the files come out the same on every build
    double low = 0, band = 0;
    const double damping = 0.35;
    for (size_t i = 0; i < out.size(); ++i) {
        double progress = static_cast<double>(i) / static_cast<double>(out.size());
        double hz = fromHz * std::pow(toHz / fromHz, progress);
        double f = 2 * std::sin(std::numbers::pi * hz / kRate);
        seed = seed * 1664525u + 1013904223u;
        double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        double high = noise - low - damping * band;
        band += f * high;
        low += f * band;
        out[i] += gain * shape(progress) * band;
    }
}

// A short burst of decaying noise over a low thump: a button giving way under a finger.
void addClick(Buffer& out, double start, double gain) {
    std::uint32_t seed = 0x9E3779B9u;
    auto first = static_cast<size_t>(start * kRate);
    double smooth = 0;
    for (size_t i = first; i < out.size(); ++i) {
        double t = seconds(i - first);
        seed = seed * 1664525u + 1013904223u;
        double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        smooth += 0.5 * (noise - smooth);  // takes the hiss off
        double attack = std::min(1.0, t / 0.001);
        out[i] += gain * attack * std::exp(-t * 180) * smooth;
    }
    addTone(out, {start, 0.06, 190, gain * 0.8, 60});
}

// Scales to a soft peak and fades both ends, so the file starts and ends on silence.
std::vector<short> finish(Buffer sound, double peak) {
    double loudest = 1e-9;
    for (double v : sound) loudest = std::max(loudest, std::abs(v));
    const double fade = 0.004 * kRate;
    std::vector<short> samples(sound.size());
    for (size_t i = 0; i < sound.size(); ++i) {
        double edge = std::min(
            {1.0, static_cast<double>(i) / fade, static_cast<double>(sound.size() - 1 - i) / fade});
        samples[i] = static_cast<short>(std::lround(sound[i] / loudest * peak * edge * 32767));
    }
    return samples;
}

// C major, for the tonal effects.
constexpr double kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kA5 = 880.0, kC6 = 1046.5, kD6 = 1174.66,
                 kE6 = 1318.5;

Buffer arpeggio(std::initializer_list<double> notes) {
    Buffer out = silence(0.42);
    double at = 0;
    for (double hz : notes) {
        addTone(out, {at, 0.42 - at, hz, 0.25, 9});
        at += 0.07;
    }
    return out;
}

struct Effect {
    const char* name;
    std::function<Buffer()> make;
    double peak;
};

std::vector<Effect> effects() {
    auto whooshShape = [](double p) { return std::sin(std::numbers::pi * p) * (1 - 0.4 * p); };
    return {
        {"Startup",
         [] {
             return arpeggio({kC5, kE5, kG5, kC6});
         },
         0.5},
        {"Shutdown",
         [] {
             return arpeggio({kC6, kG5, kE5, kC5});
         },
         0.5},
        {"Application",
         [] {
             Buffer out = silence(0.18);
             addTone(out, {0, 0.18, kG5, 0.3, 18});
             addTone(out, {0.05, 0.13, kD6, 0.3, 18});
             return out;
         },
         0.45},
        {"Category",
         [] {
             Buffer out = silence(0.12);
             addTone(out, {0, 0.12, kA5, 0.4, 30});
             return out;
         },
         0.4},
        {"Tool",
         [] {
             Buffer out = silence(0.15);
             addTone(out, {0, 0.15, kE5, 0.3, 25});
             addTone(out, {0.045, 0.105, kA5, 0.3, 25});
             return out;
         },
         0.4},
        {"DocHist",
         [] {
             Buffer out = silence(0.2);
             addWhoosh(out, 3000, 1800, 1.0,
                       [](double p) { return std::sin(std::numbers::pi * p); });
             addTone(out, {0.02, 0.18, kE6, 0.15, 20, kC6});  // a faint falling glint
             return out;
         },
         0.35},
        {"CDButton",
         [] {
             Buffer out = silence(0.08);
             addClick(out, 0, 1.0);
             return out;
         },
         0.45},
        {"PhoneButton",
         [] {
             // A keypad's dual tone, the "5" key's pair.
             Buffer out = silence(0.09);
             addTone(out, {0, 0.09, 770, 0.3, 8});
             addTone(out, {0, 0.09, 1336, 0.25, 8});
             return out;
         },
         0.35},
        {"Hide",
         [whooshShape] {
             Buffer out = silence(0.3);
             addWhoosh(out, 2400, 300, 1.0, whooshShape);
             return out;
         },
         0.4},
        {"UnHide",
         [whooshShape] {
             Buffer out = silence(0.3);
             addWhoosh(out, 300, 2400, 1.0, whooshShape);
             return out;
         },
         0.4},
    };
}

bool writeWave(const std::filesystem::path& path, const std::vector<short>& samples) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "vornmksounds: cannot write %s: %s\n", path.c_str(),
                     sf_strerror(nullptr));
        return false;
    }
    auto count = static_cast<sf_count_t>(samples.size());
    bool complete = sf_write_short(file, samples.data(), count) == count;
    return sf_close(file) == 0 && complete;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vornmksounds DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const Effect& effect : effects()) {
        if (!writeWave(dir / (std::string(effect.name) + ".wav"),
                       finish(effect.make(), effect.peak))) {
            return 1;
        }
    }
    return 0;
}
