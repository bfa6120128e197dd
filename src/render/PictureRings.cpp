#include "render/PictureRings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace render {

PictureRings measureRings(const std::uint32_t* pixels, int width, int height) {
    PictureRings rings;
    if (!pixels || width <= 0 || height <= 0) return rings;
    const double cx = width * 0.5, cy = height * 0.5;
    // Opaque rings stay inside the largest circle the picture holds: past it some directions
    // have no texels at all.
    const int inscribed = static_cast<int>(std::min(cx, cy));
    // Per whole texel of distance: is any texel there less than opaque.
    std::vector<char> seeThrough(static_cast<std::size_t>(inscribed) + 1, 0);
    seeThrough.back() = 1;
    double farthestShown2 = -1;  // squared
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const double dy = y + 0.5 - cy;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = row[x] >> 24;
            const double dx = x + 0.5 - cx, d2 = dx * dx + dy * dy;
            if (a != 0) farthestShown2 = std::max(farthestShown2, d2);
            if (a != 255) seeThrough[std::min(static_cast<std::size_t>(std::sqrt(d2)), seeThrough.size() - 1)] = 1;
        }
    }
    rings.clearFrom = farthestShown2 < 0 ? 0.0f : static_cast<float>(std::sqrt(farthestShown2)) + 0.01f;
    // The run of distances [from, to) without a see-through texel that has the largest area.
    double best = 0;
    for (int from = 0; from < inscribed;) {
        if (seeThrough[static_cast<std::size_t>(from)]) {
            ++from;
            continue;
        }
        int to = from;
        while (!seeThrough[static_cast<std::size_t>(to)]) ++to;
        const double area = static_cast<double>(to) * to - static_cast<double>(from) * from;
        if (area > best) {
            best = area;
            rings.opaqueFrom = static_cast<float>(from);
            rings.opaqueTo = static_cast<float>(to);
        }
        from = to;
    }
    return rings;
}

}  // namespace render
