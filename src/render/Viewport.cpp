/*
 * Shrinks at most one side of the output to bring its shape into range, then centres the result.
 */
#include "render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace render {

Viewport fitViewport(int outputWidth, int outputHeight) {
    Viewport v{0, 0, std::max(outputWidth, 1), std::max(outputHeight, 1)};
    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    if (aspect > WIDEST_ASPECT) {
        // A 1920x1080 output gives 1080 * 0.5625 = 607.5, rounded to 608, and x = 656.
        v.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.height) * WIDEST_ASPECT)));
        v.x = (outputWidth - v.width) / 2;
    } else if (aspect < NARROWEST_ASPECT) {
        v.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(v.width) / NARROWEST_ASPECT)));
        v.y = (outputHeight - v.height) / 2;
    }
    return v;
}

}  // namespace render
