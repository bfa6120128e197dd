#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "Canvas.h"

namespace assetgen {

namespace {
constexpr double TWO_PI = 6.283185307179586;

void ensureLength(Buffer& out, size_t n) {
    if (out.size() < n) out.resize(n, 0.0f);
}

template <typename T>
void put(std::ofstream& f, T value) {
    f.write(reinterpret_cast<const char*>(&value), sizeof(T));  // WAV is little-endian, as is x86
}
}  // namespace

float oscillator(Wave wave, double phase) {
    double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(TWO_PI * p));
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Wave::Square: return p < 0.5 ? 0.7f : -0.7f;
        case Wave::Saw: return static_cast<float>((2 * p - 1) * 0.7);
    }
    return 0;
}

Buffer silence(double seconds) { return Buffer(static_cast<size_t>(seconds * SAMPLE_RATE), 0.0f); }

void addTone(Buffer& out, double at, const Tone& t) {
    size_t start = static_cast<size_t>(at * SAMPLE_RATE);
    size_t n = static_cast<size_t>(t.seconds * SAMPLE_RATE);
    ensureLength(out, start + n);
    double phase = 0;
    double ratio = std::log(t.endHz / t.startHz);
    for (size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / SAMPLE_RATE;
        double progress = static_cast<double>(i) / n;
        double hz = t.startHz * std::exp(ratio * progress);
        if (t.vibratoDepth > 0) hz *= 1 + t.vibratoDepth * std::sin(TWO_PI * t.vibratoHz * time);
        phase += hz / SAMPLE_RATE;
        double env = 1;
        if (time < t.attack) env = time / t.attack;
        double left = t.seconds - time;
        if (left < t.release) env *= std::max(0.0, left / t.release);
        out[start + i] += static_cast<float>(oscillator(t.wave, phase) * env * t.gain);
    }
}

void addNoise(Buffer& out, double at, double seconds, double gain, double cutoffHz, double attack, double decay, std::mt19937& rng) {
    size_t start = static_cast<size_t>(at * SAMPLE_RATE);
    size_t n = static_cast<size_t>(seconds * SAMPLE_RATE);
    ensureLength(out, start + n);
    std::uniform_real_distribution<float> white(-1, 1);
    double alpha = 1 - std::exp(-TWO_PI * cutoffHz / SAMPLE_RATE);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        double time = static_cast<double>(i) / SAMPLE_RATE;
        y += alpha * (white(rng) - y);
        double env = time < attack ? time / attack : std::exp(-(time - attack) / decay);
        if (seconds - time < 0.01) env *= (seconds - time) / 0.01;
        out[start + i] += static_cast<float>(y * env * gain);
    }
}

void addDrum(Buffer& out, double at, double fromHz, double toHz, double seconds, double gain) {
    Tone t{Wave::Sine, fromHz, toHz, seconds, 0.001, seconds * 0.9, gain};
    addTone(out, at, t);
}

void addEcho(Buffer& out, double delaySeconds, double feedback, int repeats) {
    size_t d = static_cast<size_t>(delaySeconds * SAMPLE_RATE);
    ensureLength(out, out.size() + d * repeats);
    // Forward, so every echo echoes again, each time quieter.
    for (size_t i = d; i < out.size(); ++i) out[i] += static_cast<float>(out[i - d] * feedback);
}

void normalize(Buffer& out, double peak) {
    float m = 0;
    for (float v : out) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    float k = static_cast<float>(peak / m);
    for (float& v : out) v *= k;
}

void softenEnds(Buffer& out, double seconds) {
    size_t n = std::min(out.size() / 2, static_cast<size_t>(seconds * SAMPLE_RATE));
    for (size_t i = 0; i < n; ++i) {
        float k = static_cast<float>(i) / n;
        out[i] *= k;
        out[out.size() - 1 - i] *= k;
    }
}

void foldLoop(Buffer& out, double seconds) {
    size_t n = static_cast<size_t>(seconds * SAMPLE_RATE);
    ensureLength(out, n);
    for (size_t i = n; i < out.size(); ++i) out[i % n] += out[i];
    out.resize(n);
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void writeWav(const std::string& file, const Buffer& samples, int sampleRate) {
    ensureParentFolder(file);
    std::string tmp = file + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream f(tmp, std::ios::binary);
        if (!f) throw std::runtime_error("cannot write " + file);
        uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
        f.write("RIFF", 4);
        put<uint32_t>(f, 36 + dataBytes);
        f.write("WAVEfmt ", 8);
        put<uint32_t>(f, 16);
        put<uint16_t>(f, 1);  // PCM
        put<uint16_t>(f, 1);  // mono
        put<uint32_t>(f, static_cast<uint32_t>(sampleRate));
        put<uint32_t>(f, static_cast<uint32_t>(sampleRate * 2));
        put<uint16_t>(f, 2);
        put<uint16_t>(f, 16);
        f.write("data", 4);
        put<uint32_t>(f, dataBytes);
        for (float v : samples) {
            float c = std::clamp(v, -1.0f, 1.0f);
            put<int16_t>(f, static_cast<int16_t>(std::lround(c * 32767)));
        }
        if (!f) throw std::runtime_error("cannot write " + file);
    }
    std::filesystem::rename(tmp, file);
}

}  // namespace assetgen
