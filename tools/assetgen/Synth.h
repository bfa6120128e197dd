// A tiny synthesiser for the game's effects and loops: mono float buffers at 44.1 kHz,
// mixed with envelopes and written as 16-bit PCM WAV.
#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace assetgen {

constexpr int SAMPLE_RATE = 44100;

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

/// One oscillator value for a phase in cycles (0..1 is one period).
float oscillator(Wave wave, double phase);

struct Tone {
    Wave wave = Wave::Sine;
    double startHz = 440, endHz = 440;  ///< exponential glide over the note
    double seconds = 0.2;
    double attack = 0.005, release = 0.05;  ///< seconds
    double gain = 0.5;
    double vibratoHz = 0, vibratoDepth = 0;  ///< depth as a fraction of the pitch
};

/// Makes a buffer long enough for `seconds`.
Buffer silence(double seconds);
/// Adds a tone starting at `atSeconds` (the buffer grows if needed).
void addTone(Buffer& out, double atSeconds, const Tone& tone);
/// Adds noise through a one-pole low-pass at `cutoffHz`, shaped by attack and exponential decay.
void addNoise(Buffer& out, double atSeconds, double seconds, double gain, double cutoffHz, double attack, double decay, std::mt19937& rng);
/// A drum: a sine falling from `fromHz` to `toHz` with a quick decay.
void addDrum(Buffer& out, double atSeconds, double fromHz, double toHz, double seconds, double gain);
/// Adds a delayed, quieter copy (a simple echo).
void addEcho(Buffer& out, double delaySeconds, double feedback, int repeats);
/// Scales the buffer so its peak is `peak`.
void normalize(Buffer& out, double peak = 0.85);
/// Fades both ends over `seconds` so loops and one-shots never click.
void softenEnds(Buffer& out, double seconds = 0.004);

/// Cuts the buffer to `seconds` and mixes what rang on past the end into the start,
/// so the loop joins without a seam.
void foldLoop(Buffer& out, double seconds);

/// Frequency of a MIDI note number (69 is A4, 440 Hz).
double noteHz(int midi);

/// Writes 16-bit mono PCM WAV through a temporary file.
void writeWav(const std::string& file, const Buffer& samples, int sampleRate = SAMPLE_RATE);

}  // namespace assetgen
