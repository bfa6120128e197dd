// The colour-blind symbols on the waiting ball, drawn at 540x960 and measured: each large
// enough to read, inside the ball with a margin, and no two alike even when one is turned.
#include "harness/SceneHarness.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "render/OffscreenRenderer.h"
#include "themes/WheelCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr int ANGLE_BINS = 72;
constexpr float MIN_SYMBOL_PX = 16;
// Clear of the ball's dark rim (about 2 px) with room to spare, on a shaped ball too.
constexpr float MIN_MARGIN_PX = 3;
// The mean difference of two outlines' reach (a fraction of their largest), at the turn that
// makes them most alike: a square and the same square turned come out near 0.
constexpr float MIN_SHAPE_DIFFERENCE = 0.05f;
constexpr float BALL_RADIUS_UNITS = 0.28f;

struct Symbol {
    float width = 0, height = 0;
    float margin = 0;                       // from the stroke to the nearest pixel outside the ball, px
    std::array<float, ANGLE_BINS> reach{};  // farthest stroke pixel from the centre, per direction
};

// The largest 8-connected piece: the symbol's stroke, without bits of a shaped ball's rim.
std::vector<std::pair<int, int>> largestPiece(const std::vector<std::pair<int, int>>& pixels) {
    std::set<std::pair<int, int>> left(pixels.begin(), pixels.end());
    std::vector<std::pair<int, int>> best;
    while (!left.empty()) {
        std::vector<std::pair<int, int>> piece{*left.begin()};
        left.erase(left.begin());
        for (size_t i = 0; i < piece.size(); ++i)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (auto it = left.find({piece[i].first + dx, piece[i].second + dy}); it != left.end()) {
                        piece.push_back(*it);
                        left.erase(it);
                    }
        if (piece.size() > best.size()) best = std::move(piece);
    }
    return best;
}

// How close the stroke comes to the outside of the ball: the pixels round the ball that it did
// not change, reached from the edge of a box round it (so a spot inside the ball that happens
// to match the background is not outside).
float marginToOutside(const render::OffscreenRenderer& r, const render::OffscreenRenderer& bare,
                      const std::vector<std::pair<int, int>>& stroke, float cx, float cy, float radiusPx) {
    const int half = static_cast<int>(radiusPx * 1.6f), side = 2 * half + 1;
    const int x0 = static_cast<int>(cx) - half, y0 = static_cast<int>(cy) - half;
    auto changed = [&](int x, int y) {
        const render::Rgba p = r.pixel(x, y), q = bare.pixel(x, y);
        return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
    };
    std::vector<char> outside(static_cast<size_t>(side * side), 0);
    std::vector<std::pair<int, int>> todo;
    for (int i = 0; i < side; ++i)
        for (auto [x, y] : {std::pair{i, 0}, {i, side - 1}, {0, i}, {side - 1, i}}) todo.push_back({x, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= side || y >= side || outside[static_cast<size_t>(y * side + x)] || changed(x0 + x, y0 + y)) continue;
        outside[static_cast<size_t>(y * side + x)] = 1;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    float nearest = 1e9f;
    for (auto [sx, sy] : stroke)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (outside[static_cast<size_t>(y * side + x)])
                    nearest = std::min(nearest, static_cast<float>(std::hypot(x0 + x - sx, y0 + y - sy)));
    return nearest;
}

// The symbol's stroke: dark pixels inside the ball that the frame without the ball (`bare`)
// does not have.
Symbol measure(const render::OffscreenRenderer& r, const render::OffscreenRenderer& bare, float cx, float cy, float radiusPx) {
    std::vector<std::pair<int, int>> dark;
    // Inside the ball's own rim.
    const float reach = radiusPx * 0.76f;
    for (int y = static_cast<int>(cy - reach); y <= static_cast<int>(cy + reach); ++y)
        for (int x = static_cast<int>(cx - reach); x <= static_cast<int>(cx + reach); ++x) {
            if (std::hypot(x - cx, y - cy) > reach) continue;
            const render::Rgba p = r.pixel(x, y), q = bare.pixel(x, y);
            const int change = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            if (change > 30 && std::max({p.r, p.g, p.b}) < 100) dark.push_back({x, y});
        }
    dark = largestPiece(dark);
    Symbol s;
    if (dark.empty()) return s;
    s.margin = marginToOutside(r, bare, dark, cx, cy, radiusPx);
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    double mx = 0, my = 0;
    for (auto [x, y] : dark) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        mx += x, my += y;
    }
    mx /= static_cast<double>(dark.size());
    my /= static_cast<double>(dark.size());
    s.width = static_cast<float>(x1 - x0 + 1);
    s.height = static_cast<float>(y1 - y0 + 1);
    for (auto [x, y] : dark) {
        const double a = std::atan2(y - my, x - mx);
        int bin = static_cast<int>(std::floor((a + M_PI) / (2 * M_PI) * ANGLE_BINS)) % ANGLE_BINS;
        s.reach[static_cast<size_t>(bin)] = std::max(s.reach[static_cast<size_t>(bin)], static_cast<float>(std::hypot(x - mx, y - my)));
    }
    const float top = *std::max_element(s.reach.begin(), s.reach.end());
    for (float& v : s.reach) v /= top;
    return s;
}

float difference(const Symbol& a, const Symbol& b) {
    float best = 1e9f;
    for (int shift = 0; shift < ANGLE_BINS; ++shift) {
        float sum = 0;
        for (int i = 0; i < ANGLE_BINS; ++i)
            sum += std::fabs(a.reach[static_cast<size_t>(i)] - b.reach[static_cast<size_t>((i + shift) % ANGLE_BINS)]);
        best = std::min(best, sum / ANGLE_BINS);
    }
    return best;
}
}  // namespace

TEST(BallSymbols, AreLargeEnoughAndAllDifferentOnEveryWheel) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SceneHarness h;
    ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n"));
    ASSERT_EQ(h.engine().screen().width, 540);
    ASSERT_EQ(h.engine().screen().height, 960);
    GameControllerScript& g = h.game();
    ASSERT_TRUE(h.ballWaiting());
    engine::GameObject* camObj = h.scene().find("Main Camera");
    ASSERT_NE(camObj, nullptr);
    const float ppu = 960.0f / (2 * camObj->getComponent<engine::Camera>()->orthographicSize);
    auto* sprite = g.ball->transform().find("BallSprite")->gameObject().getComponent<engine::SpriteRenderer>();
    for (std::string_view wheel : WheelCatalog::wheelNames()) {
        std::map<std::string, Symbol> symbols;
        for (const char* colour : {"Red", "Green", "Yellow", "Blue", "White"}) {
            SCOPED_TRACE(std::string(wheel) + " " + colour);
            sprite->sprite = h.engine().resources().loadSprite("PlayerThemes/Dots/" + std::string(wheel) + "/" + colour + "Dot");
            sprite->color.a = 1;
            h.step();
            render::OffscreenRenderer r, bare;
            std::string error;
            ASSERT_TRUE(r.render(h.engine(), error)) << error;
            sprite->setEnabled(false);
            ASSERT_TRUE(bare.render(h.engine(), error)) << error;
            sprite->setEnabled(true);
            const engine::Vec3 at = sprite->transform().position(), cam = camObj->transform().position();
            const float cx = 270 + (at.x - cam.x) * ppu, cy = 480 - (at.y - cam.y) * ppu;
            const Symbol s = measure(r, bare, cx, cy, BALL_RADIUS_UNITS * ppu);
            EXPECT_GE(std::min(s.width, s.height), MIN_SYMBOL_PX) << "the symbol is " << s.width << "x" << s.height << " px";
            EXPECT_GE(s.margin, MIN_MARGIN_PX) << "the symbol comes within " << s.margin << " px of the ball's edge";
            symbols[colour] = s;
        }
        for (auto a = symbols.begin(); a != symbols.end(); ++a)
            for (auto b = std::next(a); b != symbols.end(); ++b)
                EXPECT_GE(difference(a->second, b->second), MIN_SHAPE_DIFFERENCE)
                    << wheel << ": the " << a->first << " and " << b->first << " symbols look alike";
    }
}
