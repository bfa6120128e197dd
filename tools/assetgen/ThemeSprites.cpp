#include "ThemeSprites.h"

#include <cmath>

#include "Symbols.h"
#include "WheelArt.h"

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979;
constexpr double BALL_RADIUS = 0.29;
// Wide enough to read on the ball (16 px and more across on a 540x960 screen).
constexpr double BALL_SYMBOL_RADIUS = 0.16;
// A heart is narrow at its point and dips between its lobes: the symbol sits a little higher,
// in its widest part, and a little smaller, so it keeps clear of the edge all round.
constexpr double HEART_SYMBOL_RADIUS = 0.13, HEART_SYMBOL_Y = 0.0;

// The dot's silhouette: round, except where the theme has a shape of its own.
void dotPath(const Canvas& c, WheelShape shape) {
    if (shape == WheelShape::Hearts)
        c.heart(0, 0.01, BALL_RADIUS * 2.05);
    else
        c.circle(0, 0, BALL_RADIUS);
}
}  // namespace

void drawDot(const Canvas& c, WheelShape shape, std::string_view tag) {
    cairo_t* cr = c.cr();
    engine::Color col = WheelCatalog::colorForTag(tag);
    dotPath(c, shape);
    // A sphere: lighter towards the upper left, darker at the lower right.
    cairo_pattern_t* g = cairo_pattern_create_radial(-0.09, 0.09, 0.02, 0, 0, BALL_RADIUS * 1.05);
    cairo_pattern_add_color_stop_rgb(g, 0, std::min(1.0, col.r + 0.25), std::min(1.0, col.g + 0.25), std::min(1.0, col.b + 0.25));
    cairo_pattern_add_color_stop_rgb(g, 0.55, col.r, col.g, col.b);
    cairo_pattern_add_color_stop_rgb(g, 1, col.r * 0.7, col.g * 0.7, col.b * 0.7);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 0.9);
    cairo_set_line_width(cr, 0.025);
    cairo_stroke(cr);

    switch (shape) {
        case WheelShape::Christmas:  // a bauble's cap
            c.roundedRect(-0.06, BALL_RADIUS - 0.04, 0.12, 0.06, 0.01);
            c.rgb(230, 190, 60);
            cairo_fill(cr);
            break;
        case WheelShape::Halloween:  // a pumpkin stalk
            c.roundedRect(-0.03, BALL_RADIUS - 0.05, 0.06, 0.08, 0.01);
            c.rgb(70, 100, 30);
            cairo_fill(cr);
            break;
        case WheelShape::Planets:  // a thin ring
            cairo_save(cr);
            cairo_rotate(cr, -0.35);
            cairo_scale(cr, BALL_RADIUS * 1.05, BALL_RADIUS * 0.25);
            cairo_arc(cr, 0, 0, 1, PI, 2 * PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.8);
            cairo_set_line_width(cr, 0.02);
            cairo_stroke(cr);
            break;
        default: break;
    }
    if (shape == WheelShape::Hearts)
        drawSymbol(c, tag, 0, HEART_SYMBOL_Y, HEART_SYMBOL_RADIUS);
    else
        drawSymbol(c, tag, 0, 0, BALL_SYMBOL_RADIUS);
}

void drawPlayButton(const Canvas& c, const WheelDescription& w) {
    cairo_t* cr = c.cr();
    WheelPalette pal = paletteFor(w.shape);
    double s = 1.15 / w.extentRadius;
    std::vector<engine::Vec2> small;
    for (auto p : w.outline) small.push_back({static_cast<float>(p.x * s), static_cast<float>(p.y * s)});
    c.polygon(small);
    c.color(pal.body);
    cairo_fill_preserve(cr);
    c.color(pal.line);
    cairo_set_line_width(cr, 0.06);
    cairo_stroke(cr);
    c.circle(0, 0, 0.82);
    c.color(pal.accent, 0.35);
    cairo_fill(cr);
    // The play arrow, slightly right of centre so it looks centred.
    cairo_move_to(cr, -0.28, 0.45);
    cairo_line_to(cr, 0.5, 0);
    cairo_line_to(cr, -0.28, -0.45);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    c.color(pal.line);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
}

}  // namespace assetgen
