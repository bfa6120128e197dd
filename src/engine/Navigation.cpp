/*
 * Picks the widget the focus goes to by comparing rectangle centres and sizes. Next and Previous
 * walk the list that readingOrder sorts, while the arrows score each candidate and keep the lowest
 * score. Nothing is stored between calls: widgets are named by their index in the list passed in,
 * and -1 means there is none.
 */
#include "engine/Navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine::navigation {

namespace {
// Centres closer than this in height sit in one row.
constexpr float SAME_ROW_PX = 24;
// A widget further aside than this many times its distance ahead is not "that way".
constexpr float CONE = 2.5f;
constexpr float ASIDE_WEIGHT = 3;
}  // namespace

std::vector<int> readingOrder(const std::vector<Box>& widgets) {
    std::vector<int> order(widgets.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Vec2 p = widgets[static_cast<size_t>(a)].centre, q = widgets[static_cast<size_t>(b)].centre;
        if (std::fabs(p.y - q.y) > SAME_ROW_PX) return p.y < q.y;
        return p.x < q.x;
    });
    return order;
}

int neighbour(const std::vector<Box>& widgets, int from, NavigationMove move) {
    if (from < 0 || static_cast<size_t>(from) >= widgets.size()) return -1;
    if (move == NavigationMove::Next || move == NavigationMove::Previous) {
        const std::vector<int> order = readingOrder(widgets);
        const auto at = std::find(order.begin(), order.end(), from) - order.begin();
        const long n = static_cast<long>(order.size());
        // Going back is a step of n - 1 forwards, which keeps the sum from turning negative: with
        // 4 widgets, Previous from place 0 gives (0 + 3) % 4 = 3.
        const long step = move == NavigationMove::Next ? 1 : n - 1;
        return order[static_cast<size_t>((at + step) % n)];
    }
    const Vec2 o = widgets[static_cast<size_t>(from)].centre;
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < widgets.size(); ++i) {
        if (static_cast<int>(i) == from) continue;
        const Box& w = widgets[i];
        const float dx = w.centre.x - o.x, dy = w.centre.y - o.y;
        // Aside: how far the widget's own extent lies off the line straight ahead.
        const float besideX = std::max(0.0f, std::fabs(dx) - w.size.x * 0.5f);
        const float besideY = std::max(0.0f, std::fabs(dy) - w.size.y * 0.5f);
        float ahead = 0, aside = 0;
        switch (move) {
            case NavigationMove::Up: ahead = -dy, aside = besideX; break;
            case NavigationMove::Down: ahead = dy, aside = besideX; break;
            case NavigationMove::Left: ahead = -dx, aside = besideY; break;
            case NavigationMove::Right: ahead = dx, aside = besideY; break;
            default: return -1;
        }
        if (ahead <= 1 || aside > ahead * CONE) continue;
        // Moving right, a widget 100 ahead and 50 aside scores 100 + 50 * 3 = 250 and loses to one
        // straight ahead at 240.
        const float score = ahead + aside * ASIDE_WEIGHT;
        // On equal scores the lower index stays.
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Gives -1 for an empty list; of two widgets equally near, the one with the lower index wins.
int initial(const std::vector<Box>& widgets, Vec2 middle) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < widgets.size(); ++i) {
        const float d = std::hypot(widgets[i].centre.x - middle.x, widgets[i].centre.y - middle.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace engine::navigation
