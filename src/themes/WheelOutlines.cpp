#include "themes/WheelOutlines.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float PI = 3.14159265358979f;
constexpr int SAMPLES = 360;

// Rim just outside a round band.
constexpr float RIM = 2.95f;

// Radius of the silhouette at angle a (radians) for the shapes drawn as a wavy circle.
float rimRadius(WheelShape shape, float a) {
    auto wave = [a](int bumps, float phase) { return std::cos(bumps * a - phase); };
    switch (shape) {
        case WheelShape::Vantro:  // six soft lobes, a flat-topped hexagon feel
            return RIM + 0.12f * std::pow(std::abs(wave(3, 0)), 0.5f);
        case WheelShape::Gear: {  // twelve square-ish teeth
            float t = wave(12, 12 * PI / 2);
            return RIM + (t > 0.25f ? 0.32f : t > -0.25f ? 0.32f * (t + 0.25f) / 0.5f : 0.0f);
        }
        case WheelShape::Hearts:  // eight scallops
            return RIM + 0.18f * std::abs(std::sin(4 * a));
        case WheelShape::Leaves: {  // ten pointed leaf tips
            float t = std::abs(std::sin(5 * a));
            return RIM + 0.4f * t * t * t;
        }
        case WheelShape::Pizza:  // a slightly uneven crust
            return RIM + 0.08f + 0.03f * std::sin(7 * a) + 0.02f * std::sin(13 * a + 1);
        case WheelShape::Birthday:  // frosting scallops
            return RIM + 0.1f * std::abs(std::sin(8 * a));
        case WheelShape::Summertime: {  // sixteen sun rays
            float t = 1 - std::abs(std::fmod(a * 16 / (2 * PI), 1.0f) * 2 - 1);
            return RIM + 0.42f * t;
        }
        case WheelShape::Backschool: {  // twelve pencil tips
            float t = 1 - std::abs(std::fmod(a * 12 / (2 * PI) + 0.5f, 1.0f) * 2 - 1);
            return RIM + 0.3f * std::max(0.0f, t * 1.6f - 0.6f);
        }
        case WheelShape::Halloween:  // pumpkin lobes
            return RIM + 0.16f * std::pow(std::abs(std::cos(4 * a)), 0.6f);
        case WheelShape::Christmas: {  // a spiky holly wreath
            float t = 1 - std::abs(std::fmod(a * 24 / (2 * PI), 1.0f) * 2 - 1);
            return RIM + 0.2f * t * t;
        }
        default: return RIM;
    }
}

std::vector<engine::Vec2> polygonOutline(const WheelDescription& d) {
    // The band's own polygon pushed out by a border of constant width.
    constexpr float BORDER = 0.14f;
    float step = 360.0f / d.bandSides;
    float apothem = d.outerRadius * std::cos(PI / d.bandSides) + BORDER;
    float corner = apothem / std::cos(PI / d.bandSides);
    std::vector<engine::Vec2> out;
    for (int i = 0; i < d.bandSides; ++i) {
        float a = (d.bandCornerDeg + i * step) * PI / 180;
        out.push_back({std::cos(a) * corner, std::sin(a) * corner});
    }
    return out;
}

}  // namespace

std::vector<engine::Vec2> wheelOutline(WheelShape shape, const WheelDescription& band) {
    if (band.bandSides >= 3) return polygonOutline(band);
    std::vector<engine::Vec2> out;
    out.reserve(SAMPLES);
    for (int i = 0; i < SAMPLES; ++i) {
        float a = 2 * PI * i / SAMPLES;
        float r = rimRadius(shape, a);
        out.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return out;
}
