#include "AppIcon.h"

#include <cmath>

#include "WheelArt.h"
#include "themes/WheelCatalog.h"

namespace assetgen {

namespace {
constexpr int SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};
}

std::span<const int> appIconSizes() { return SIZES; }

std::string appIconPath(int size) {
    const std::string n = std::to_string(size);
    return "Icons/hicolor/" + n + "x" + n + "/apps/vantro-wheel";
}

// A night-blue tile, the four-colour Vantro wheel and its ball waiting above, drawn in a
// frame of 1 unit per half tile so every size is the same picture.
void drawAppIcon(const Canvas& c) {
    cairo_t* cr = c.cr();
    const double h = c.halfWidth();
    c.roundedRect(-h * 0.94, -h * 0.94, h * 1.88, h * 1.88, h * 0.36);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, h, 0, -h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.17, 0.20, 0.42);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.07, 0.08, 0.20);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);

    if (const WheelDescription* wheel = WheelCatalog::find("Vantro", 4)) {
        cairo_save(cr);
        // The wheel picture spans WHEEL_IMAGE_SIZE pixels at 100 per unit.
        const double wheelHalf = WHEEL_IMAGE_SIZE / 200.0;
        const double scale = h * 0.72 / wheelHalf;
        cairo_translate(cr, 0, -h * 0.16);
        cairo_scale(cr, scale, scale);
        drawWheel(c, *wheel);
        cairo_restore(cr);
    }
    // The ball, red like the first segment, with a small highlight.
    c.circle(0, h * 0.70, h * 0.15);
    c.rgb(235, 64, 72);
    cairo_fill(cr);
    c.circle(-h * 0.05, h * 0.75, h * 0.05);
    c.rgb(255, 255, 255, 0.6);
    cairo_fill(cr);
}

}  // namespace assetgen
