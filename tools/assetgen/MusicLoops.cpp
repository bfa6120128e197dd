// The looping sounds: the main music track and the three theme background sounds.
#include <cmath>

#include "Sounds.h"

namespace assetgen {

namespace {

constexpr double BPM = 112;
constexpr double BEAT = 60.0 / BPM;

Buffer musicMain(std::mt19937& rng) {
    // Eight bars of C - G - Am - F, bass, arpeggio, a little tune and drums.
    const int roots[] = {48, 55, 57, 53};
    const bool minor[] = {false, false, true, false};
    const int scale[] = {72, 74, 76, 79, 81, 84};
    double loop = 8 * 4 * BEAT;
    Buffer b;
    std::uniform_int_distribution<int> pick(0, 5);
    std::uniform_int_distribution<int> rest(0, 3);
    for (int bar = 0; bar < 8; ++bar) {
        int root = roots[bar % 4];
        int third = root + (minor[bar % 4] ? 3 : 4);
        double t0 = bar * 4 * BEAT;
        for (int beat = 0; beat < 4; ++beat) {
            double t = t0 + beat * BEAT;
            addTone(b, t, Tone{Wave::Triangle, noteHz(root - 12), noteHz(root - 12), BEAT * 0.9, 0.005, 0.1, 0.35});
            if (beat % 2 == 0) addDrum(b, t, 120, 45, 0.25, 0.55);
            for (int half = 0; half < 2; ++half) {
                int chordNote[] = {root + 12, third + 12, root + 19, third + 24};
                int n = chordNote[(beat * 2 + half) % 4];
                addTone(b, t + half * BEAT / 2, Tone{Wave::Sine, noteHz(n), noteHz(n), BEAT * 0.45, 0.004, 0.15, 0.13});
            }
        }
        for (int beat : {1, 3}) {
            std::mt19937 snare(static_cast<unsigned>(bar * 4 + beat));
            addNoise(b, t0 + beat * BEAT, 0.15, 0.22, 5000, 0.002, 0.05, snare);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            std::mt19937 hat(static_cast<unsigned>(1000 + bar * 8 + eighth));
            addNoise(b, t0 + eighth * BEAT / 2, 0.04, 0.06, 12000, 0.001, 0.01, hat);
        }
        // The tune: quarter notes from the scale, some left out.
        for (int beat = 0; beat < 4; ++beat) {
            if (rest(rng) == 0) continue;
            int n = scale[pick(rng)];
            addTone(b, t0 + beat * BEAT, Tone{Wave::Square, noteHz(n), noteHz(n), BEAT * 0.8, 0.01, 0.2, 0.07, 5, 0.004});
        }
    }
    foldLoop(b, loop);
    normalize(b, 0.7);
    return b;
}

Buffer backgroundSummertime(std::mt19937& rng) {
    // Waves rolling in and a gull now and then.
    double loop = 12;
    Buffer b = silence(loop);
    for (int i = 0; i < 4; ++i) addNoise(b, i * 3.0, 3.6, 0.5, 700, 1.4, 0.9, rng);
    for (double at : {2.2, 8.1}) {
        addTone(b, at, Tone{Wave::Sine, 1500, 1100, 0.25, 0.02, 0.1, 0.08, 9, 0.02});
        addTone(b, at + 0.3, Tone{Wave::Sine, 1600, 1150, 0.3, 0.02, 0.12, 0.08, 9, 0.02});
    }
    foldLoop(b, loop);
    normalize(b, 0.5);
    return b;
}

Buffer backgroundHalloween(std::mt19937& rng) {
    // A low drone, wind and an owl.
    double loop = 12;
    Buffer b = silence(loop);
    // Whole cycles per loop and no fades, so the drone runs on across the seam.
    auto snap = [loop](double hz) { return std::round(hz * loop) / loop; };
    addTone(b, 0, Tone{Wave::Sine, snap(noteHz(38)), snap(noteHz(38)), loop, 0, 0, 0.3});
    addTone(b, 0, Tone{Wave::Triangle, snap(noteHz(45)), snap(noteHz(45)), loop, 0, 0, 0.12});
    for (int i = 0; i < 3; ++i) addNoise(b, i * 4.0, 5.0, 0.25, 400, 2.0, 1.2, rng);
    for (double at : {5.0, 5.5}) addTone(b, at, Tone{Wave::Sine, 420, 380, 0.35, 0.05, 0.2, 0.15});
    foldLoop(b, loop);
    normalize(b, 0.5);
    return b;
}

Buffer backgroundChristmas(std::mt19937& rng) {
    // Sleigh bells and a soft music box.
    double loop = 8 * BEAT * 2;
    Buffer b = silence(loop);
    const int tune[] = {79, 76, 77, 79, 84, 83, 81, 79, 77, 74, 76, 77, 79, 76, 74, 72};
    for (int i = 0; i < 16; ++i) {
        double at = i * BEAT;
        addTone(b, at, Tone{Wave::Sine, noteHz(tune[i]), noteHz(tune[i]), BEAT * 1.5, 0.002, BEAT * 1.4, 0.18});
        addTone(b, at, Tone{Wave::Sine, noteHz(tune[i] + 12), noteHz(tune[i] + 12), BEAT * 0.6, 0.002, BEAT * 0.5, 0.05});
        addNoise(b, at, 0.08, 0.12, 9000, 0.002, 0.02, rng);
        addNoise(b, at + BEAT / 2, 0.08, 0.08, 9000, 0.002, 0.02, rng);
    }
    foldLoop(b, loop);
    normalize(b, 0.5);
    return b;
}

const SoundRecipe LOOPS[] = {
    {"music_main", musicMain},
    {"background_summertime", backgroundSummertime},
    {"background_halloween", backgroundHalloween},
    {"background_christmas", backgroundChristmas},
};

}  // namespace

std::span<const SoundRecipe> musicLoops() { return LOOPS; }

}  // namespace assetgen
