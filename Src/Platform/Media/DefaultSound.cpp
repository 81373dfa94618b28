#include "DefaultSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn::media {

namespace {

constexpr int kRate = 22050;
constexpr double kLengthS = 0.2;

struct Tone {
    double startS;
    double hz;
    double gain;
};

// A descending major third, the second tone over the ring of the first.
constexpr Tone kTones[] = {{0.0, 880.0, 0.22}, {0.07, 698.46, 0.2}};

// Quick but not instant attack, then an exponential ring; no edge a speaker would click on.
double envelope(double t) {
    constexpr double kAttackS = 0.006;
    constexpr double kDecayPerS = 22.0;
    if (t < 0) {
        return 0;
    }
    double attack = std::min(1.0, t / kAttackS);
    return attack * std::exp(-kDecayPerS * t);
}

}  // namespace

host::SoundClip defaultSound() {
    host::SoundClip clip;
    clip.source = "";
    clip.channels = 1;
    clip.sampleRate = kRate;
    const int frames = static_cast<int>(kLengthS * kRate);
    clip.samples.resize(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / kRate;
        double value = 0;
        for (const Tone& tone : kTones) {
            double local = t - tone.startS;
            double phase = 2 * std::numbers::pi * tone.hz * local;
            // A faint octave above gives the tone a bell's shimmer.
            value += tone.gain * envelope(local) * (std::sin(phase) + 0.25 * std::sin(2 * phase));
        }
        // The last 20 ms fade to silence so the clip ends on zero.
        double tail = std::min(1.0, (kLengthS - t) / 0.02);
        clip.samples[static_cast<size_t>(i)] =
            static_cast<std::int16_t>(std::lround(std::clamp(value * tail, -1.0, 1.0) * 32767));
    }
    return clip;
}

}  // namespace vorn::media
