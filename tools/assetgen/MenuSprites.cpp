// Menu and HUD sprites under "Sprites/". Icons meant to be tinted by the game (stars, the
// white button glyphs) are drawn white so the tint gives their colour.
#include "MenuSprites.h"

#include <cmath>

namespace assetgen {

namespace {

constexpr double PI = 3.14159265358979;

// Filling clears the path, so a shape that also gets an outline is either built again or filled
// with cairo_fill_preserve first.
void fill(const Canvas& c, int r, int g, int b, double a = 1) {
    c.rgb(r, g, b, a);
    cairo_fill(c.cr());
}

// Strokes and clears the current path. The width is in world units and half of it falls on each
// side of the path.
void strokeWith(const Canvas& c, double w, int r, int g, int b, double a = 1) {
    c.rgb(r, g, b, a);
    cairo_set_line_width(c.cr(), w);
    cairo_stroke(c.cr());
}

// Leaves room for other marks: it draws the note alone, so musicOn() and musicOff() can share it
// over different badges.
void musicNote(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, -0.1, -0.3);
    // Stretches the circle sideways into an oval head. Its right edge lies at -0.1 + 0.13 * 1.25 =
    // 0.06, under the stem drawn at x = 0.04.
    cairo_scale(cr, 1.25, 1);
    c.circle(0, 0, 0.13);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.28, -0.18);
    cairo_scale(cr, 1.25, 1);
    c.circle(0, 0, 0.13);
    cairo_restore(cr);
    // Both heads are still in the path here, since restoring the transform does not drop it; one
    // fill paints them together.
    fill(c, 255, 255, 255);
    // One line makes the left stem, the slanting beam and the right stem, which ends at the second
    // head.
    cairo_move_to(cr, 0.04, -0.3);
    cairo_line_to(cr, 0.04, 0.4);
    cairo_line_to(cr, 0.42, 0.5);
    cairo_line_to(cr, 0.42, -0.18);
    strokeWith(c, 0.07, 255, 255, 255);
}

// The ring reaches 0.6 + 0.02 = 0.62, just inside the 0.64 that a 128 pixel sprite offers from its
// centre.
void roundBadge(const Canvas& c, int r, int g, int b) {
    c.circle(0, 0, 0.6);
    fill(c, r, g, b);
    c.circle(0, 0, 0.6);
    strokeWith(c, 0.04, 255, 255, 255, 0.9);
}

// The dark disc under the free-play HUD's glyphs: they read on snow, paper and night alike.
// Its white ring stands out on dark pictures, the outline the HUD adds round it on light ones.
void hudBadge(const Canvas& c) {
    // With half its ring the disc reaches 0.605 of the 0.64 available, so a larger radius or a
    // wider ring soon runs into the sprite's edge.
    c.circle(0, 0, 0.56);
    fill(c, 28, 32, 56);
    c.circle(0, 0, 0.56);
    strokeWith(c, 0.09, 255, 255, 255);
}

void musicOn(const Canvas& c) {
    roundBadge(c, 60, 150, 90);
    musicNote(c);
}

void musicOff(const Canvas& c) {
    roundBadge(c, 120, 120, 128);
    musicNote(c);
    // The slash comes last so that it lies over the note.
    cairo_move_to(c.cr(), -0.4, -0.4);
    cairo_line_to(c.cr(), 0.4, 0.4);
    strokeWith(c, 0.12, 200, 40, 40);
}

// Keeps to the left of x = 0.02, which leaves the right half of the badge for the waves or the
// cross.
void speaker(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -0.38, -0.13);
    cairo_line_to(cr, -0.2, -0.13);
    cairo_line_to(cr, 0.02, -0.33);
    cairo_line_to(cr, 0.02, 0.33);
    cairo_line_to(cr, -0.2, 0.13);
    cairo_line_to(cr, -0.38, 0.13);
    cairo_close_path(cr);
    fill(c, 255, 255, 255);
}

// The sounds switch: a speaker sending waves, or silenced with a cross.
void soundsOn(const Canvas& c) {
    roundBadge(c, 60, 120, 180);
    speaker(c);
    cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
    // Two arcs around the same point, each opening about 46 degrees up and down. The outer one
    // ends at 0.06 + 0.3 + 0.035 = 0.395, well within the badge.
    for (double r : {0.16, 0.3}) {
        cairo_new_sub_path(c.cr());
        cairo_arc(c.cr(), 0.06, 0, r, -0.8, 0.8);
        strokeWith(c, 0.07, 255, 255, 255);
    }
}

void soundsOff(const Canvas& c) {
    roundBadge(c, 120, 120, 128);
    speaker(c);
    cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_move_to(c.cr(), 0.14, -0.14);
    cairo_line_to(c.cr(), 0.38, 0.14);
    // Moving without drawing keeps the two bars of the cross separate while one stroke paints
    // both.
    cairo_move_to(c.cr(), 0.14, 0.14);
    cairo_line_to(c.cr(), 0.38, -0.14);
    strokeWith(c, 0.08, 230, 60, 60);
}

// Gradient colours are fractions, unlike the frame colour passed to card(), which runs from 0 to
// 255.
struct Shade {
    double r, g, b;  // 0 to 1
};

// A rounded card filling the sprite, `top` fading to `bottom`, inside a frame `frame` wide.
void card(const Canvas& c, double radius, Shade top, Shade bottom, double frame, int fr, int fg, int fb) {
    // The size follows the canvas, so one function serves wide and square buttons. The inset makes
    // room for the outer half of the frame: 0.025 for a frame of 0.05.
    double w = c.halfWidth() - 0.04, h = c.halfHeight() - 0.04;
    c.roundedRect(-w, -h, 2 * w, 2 * h, radius);
    // Runs from the top edge down, as y points up; stop 0 is therefore the top colour.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h, 0, -h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(c.cr(), g);
    // Keeps the path so the frame can be stroked along the same outline.
    cairo_fill_preserve(c.cr());
    // The context holds its own reference to the pattern, so ours can go before the stroke.
    cairo_pattern_destroy(g);
    strokeWith(c, frame, fr, fg, fb);
}

// A chosen tab or the button a dialog asks for first: near white, so the game's gold tint
// comes out bright under dark text (the dark menu button would turn it olive).
void brightButton(const Canvas& c) { card(c, 0.3, {1.0, 1.0, 1.0}, {0.86, 0.86, 0.86}, 0.05, 255, 255, 255); }

// The level menu's page turns: a chevron with page edges behind it, nothing like the
// back arrow's shaft.
void pageTurn(const Canvas& c, bool next) {
    cairo_t* cr = c.cr();
    // Mirrors every x coordinate, so both directions come from one set of numbers.
    const double d = next ? 1 : -1;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The faint chevron is painted first and the solid one over it, 0.12 further in the direction
    // of the turn. For the next page their tips lie at 0.08 and 0.2.
    for (int i = 0; i < 2; ++i) {
        const double x = d * (0.12 * i - 0.06);
        cairo_move_to(cr, x - d * 0.16, 0.3);
        cairo_line_to(cr, x + d * 0.14, 0);
        cairo_line_to(cr, x - d * 0.16, -0.3);
        strokeWith(c, 0.1, 255, 255, 255, i == 0 ? 0.55 : 1.0);
    }
}

// Plain buttons are dark under light text. A finished level is darker still inside a gold
// frame, so its gold caption and stars stand out from it.
void buttonBackground(const Canvas& c, bool completed, bool square) {
    // Only the corner radius depends on the shape here; the proportions come from the sprite's own
    // size.
    const double radius = square ? 0.25 : 0.3;
    if (completed)
        card(c, radius, {0.20, 0.17, 0.30}, {0.10, 0.08, 0.16}, 0.1, 251, 199, 24);
    else
        card(c, radius, {0.30, 0.32, 0.40}, {0.16, 0.17, 0.22}, 0.05, 90, 95, 110);
}

// A story stage not finished yet: a light card under its dark label.
void levelButton(const Canvas& c) { card(c, 0.25, {0.95, 0.96, 0.99}, {0.78, 0.81, 0.90}, 0.05, 150, 158, 185); }

// Leaves the outline as the current path for the caller to paint. It is s wide and reaches from
// -0.5 s to 0.45 s in height.
void gemPath(const Canvas& c, double s) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -0.5 * s, 0.2 * s);
    cairo_line_to(cr, -0.25 * s, 0.45 * s);
    cairo_line_to(cr, 0.25 * s, 0.45 * s);
    cairo_line_to(cr, 0.5 * s, 0.2 * s);
    cairo_line_to(cr, 0, -0.5 * s);
    cairo_close_path(cr);
}

// Paints in the order fill, facets, outline, so the dark outline covers the ends of the light
// facet lines. Line widths grow with s and keep the same look at any size.
void gemAt(const Canvas& c, double s) {
    cairo_t* cr = c.cr();
    gemPath(c, s);
    fill(c, 40, 200, 160);
    // Facets.
    cairo_move_to(cr, -0.5 * s, 0.2 * s);
    cairo_line_to(cr, 0.5 * s, 0.2 * s);
    // Runs from the upper left corner to the bottom tip and back up to the upper right in one
    // line.
    cairo_move_to(cr, -0.25 * s, 0.45 * s);
    cairo_line_to(cr, -0.12 * s, 0.2 * s);
    cairo_line_to(cr, 0, -0.5 * s);
    cairo_line_to(cr, 0.12 * s, 0.2 * s);
    cairo_line_to(cr, 0.25 * s, 0.45 * s);
    strokeWith(c, 0.03 * s, 200, 255, 240, 0.9);
    // The same five corners as gemPath(), only started from a different one; a change to the shape
    // has to be made in both places.
    cairo_move_to(cr, -0.25 * s, 0.45 * s);
    cairo_line_to(cr, 0.25 * s, 0.45 * s);
    cairo_line_to(cr, 0.5 * s, 0.2 * s);
    cairo_line_to(cr, 0, -0.5 * s);
    cairo_line_to(cr, -0.5 * s, 0.2 * s);
    cairo_close_path(cr);
    strokeWith(c, 0.04 * s, 10, 90, 70);
}

// At 1.15 the gem reaches 0.575 sideways, or 0.598 with its outline, which fits the 0.64 of its
// sprite.
void gem(const Canvas& c) { gemAt(c, 1.15); }

// Adds the path only; the caller fills it. The shape reaches 0.3 s to the left of x and 0.4 s to
// the right, so x is not the middle of its width.
void playTriangle(const Canvas& c, double x, double y, double s) {
    cairo_move_to(c.cr(), x - 0.3 * s, y + 0.35 * s);
    cairo_line_to(c.cr(), x + 0.4 * s, y);
    cairo_line_to(c.cr(), x - 0.3 * s, y - 0.35 * s);
    cairo_close_path(c.cr());
}

// Works from whatever transform is in force, which lets circledEarnOnAds() shrink the whole
// picture.
void earnOnAds(const Canvas& c) {
    cairo_save(c.cr());
    cairo_translate(c.cr(), -0.1, 0.05);
    gemAt(c, 0.9);
    // The shift applied to the gem alone; the red disc and its triangle are placed from the
    // sprite's centre again.
    cairo_restore(c.cr());
    c.circle(0.38, -0.38, 0.26);
    fill(c, 230, 50, 60);
    // Spans x from 0.265 to 0.58, close to the middle of a disc that spans 0.12 to 0.64.
    playTriangle(c, 0.4, -0.38, 0.45);
    fill(c, 255, 255, 255);
}

void circledEarnOnAds(const Canvas& c) {
    c.circle(0, 0, 0.7);
    fill(c, 40, 60, 110);
    c.circle(0, 0, 0.7);
    strokeWith(c, 0.05, 251, 199, 24);
    cairo_save(c.cr());
    // The red disc's far edge lies about 0.8 from the centre; scaled by 0.8 it comes to 0.64 and
    // stays inside the gold ring, whose inner edge is at 0.675.
    cairo_scale(c.cr(), 0.8, 0.8);
    earnOnAds(c);
    cairo_restore(c.cr());
}

void continueIcon(const Canvas& c) {
    // A circular arrow: play on from where the game stopped.
    cairo_new_sub_path(c.cr());
    // Angles grow counter-clockwise because y points up. Ending 0.3 short of a full turn and
    // starting at 0.5 leaves a gap of 0.8 radians on the right.
    cairo_arc(c.cr(), 0, 0, 0.42, 0.5, 2 * PI - 0.3);
    strokeWith(c, 0.14, 255, 255, 255);
    // Repeats the arc's start angle, so the arrowhead sits on that end. Change the two together.
    double a = 0.5;
    cairo_move_to(c.cr(), std::cos(a) * 0.42 + 0.2, std::sin(a) * 0.42 - 0.05);
    cairo_line_to(c.cr(), std::cos(a) * 0.42 - 0.12, std::sin(a) * 0.42 + 0.25);
    cairo_line_to(c.cr(), std::cos(a) * 0.42 - 0.14, std::sin(a) * 0.42 - 0.18);
    cairo_close_path(c.cr());
    fill(c, 255, 255, 255);
    playTriangle(c, 0.02, 0, 0.5);
    fill(c, 255, 255, 255);
}

void star(const Canvas& c) {
    c.star(0, 0, 0.58, 0.25, 5);
    fill(c, 255, 255, 255);
    // The fill cleared the path, so the star is built a second time for its outline.
    c.star(0, 0, 0.58, 0.25, 5);
    strokeWith(c, 0.03, 200, 200, 200);
}

// The results screen's star: gold of its own, so the screen's white tint shows it as drawn
// and its dark tint leaves a dark star.
void resultStar(const Canvas& c) {
    cairo_t* cr = c.cr();
    c.star(0, 0, 0.56, 0.25, 5);
    // Starts at the upper tip, 0.56, and ends slightly below the two lower tips, which lie at
    // about -0.45.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0.56, 0, -0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.9, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.62, 0.08);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeWith(c, 0.04, 160, 95, 10);
    // A smaller, mostly transparent star, moved up and to the left, serves as the highlight.
    c.star(-0.03, 0.05, 0.3, 0.13, 5);
    fill(c, 255, 250, 220, 0.35);
}

// The place of a star not earned: a light outline around the star's shape.
void resultStarSlot(const Canvas& c) {
    cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
    // Uses the same radii as resultStar(), so the outline and the earned star have matching
    // shapes. Nothing is filled, so the inside stays transparent.
    c.star(0, 0, 0.56, 0.25, 5);
    strokeWith(c, 0.05, 255, 255, 255);
}

void lock(const Canvas& c) {
    cairo_new_sub_path(c.cr());
    // Goes over the top from right to left and ends where the left leg begins; the right leg needs
    // its own start.
    cairo_arc(c.cr(), 0, 0.1, 0.28, 0, PI);
    cairo_line_to(c.cr(), -0.28, -0.05);
    cairo_move_to(c.cr(), 0.28, 0.1);
    cairo_line_to(c.cr(), 0.28, -0.05);
    strokeWith(c, 0.1, 200, 205, 215);
    // Painted after the shackle to hide the ends of its legs, which run down to -0.05 while the
    // body's top edge is at 0.07.
    c.roundedRect(-0.42, -0.55, 0.84, 0.62, 0.08);
    fill(c, 240, 190, 40);
    c.circle(0, -0.2, 0.08);
    fill(c, 90, 60, 10);
    // The slot's upper end at -0.22 overlaps the round hole, which reaches down to -0.28, so the
    // two read as one keyhole.
    cairo_rectangle(c.cr(), -0.03, -0.42, 0.06, 0.2);
    fill(c, 90, 60, 10);
}

// A toggle's box, light frame on a dark fill, and the check mark drawn over it while on.
void toggleBox(const Canvas& c) {
    // The frame's outer edge lies at 0.27 + 0.0225 = 0.2925, inside the 0.32 of the 64 pixel
    // sprite.
    c.roundedRect(-0.27, -0.27, 0.54, 0.54, 0.08);
    fill(c, 28, 32, 48);
    c.roundedRect(-0.27, -0.27, 0.54, 0.54, 0.08);
    strokeWith(c, 0.045, 235, 238, 245);
}

void toggleCheck(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke reaches about 0.23 to the right, so the mark stays clear of the frame of
    // toggleBox(), whose inner edge is at about 0.25.
    cairo_move_to(cr, -0.17, 0.01);
    cairo_line_to(cr, -0.05, -0.13);
    cairo_line_to(cr, 0.19, 0.16);
    strokeWith(c, 0.085, 90, 215, 115);
}

void santaHat(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -0.85, -0.3);
    // The control point at 0.75 lies above the sprite's top edge at 0.6, but the curve itself
    // peaks near 0.56 and is not cut.
    cairo_curve_to(cr, -0.6, 0.4, 0.1, 0.75, 0.7, 0.45);
    cairo_curve_to(cr, 0.8, 0.2, 0.75, 0.0, 0.7, -0.05);
    cairo_curve_to(cr, 0.5, 0.2, 0.4, 0.0, 0.8, -0.3);
    cairo_close_path(cr);
    fill(c, 210, 30, 40);
    // The brim spans -0.55 to -0.23 and is painted over the cloth, hiding its lower edge at -0.3.
    c.roundedRect(-1.0, -0.55, 1.95, 0.32, 0.16);
    fill(c, 250, 250, 250);
    c.circle(0.75, -0.12, 0.17);
    fill(c, 250, 250, 250);
}

void lollipopStick(const Canvas& c) {
    // The length comes from the canvas height: 400 pixels give a stick 3.96 units long, with 0.02
    // free at each end.
    c.roundedRect(-0.1, -c.halfHeight() + 0.02, 0.2, 2 * c.halfHeight() - 0.04, 0.09);
    fill(c, 250, 248, 240);
    c.roundedRect(-0.1, -c.halfHeight() + 0.02, 0.2, 2 * c.halfHeight() - 0.04, 0.09);
    strokeWith(c, 0.02, 180, 170, 160);
}

void particle(const Canvas& c) {
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    // The glow falls slowly to 0.7 at radius 0.12 and then fades out, reaching zero exactly at the
    // circle's edge so that no rim shows.
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    c.circle(0, 0, 0.3);
    cairo_set_source(c.cr(), g);
    cairo_fill(c.cr());
    cairo_pattern_destroy(g);
}

// The flash where a scored ball lands: a soft core, a ring and eight rays, white so the
// ball's colour tints it.
void scoreBurst(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* core = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.26);
    cairo_pattern_add_color_stop_rgba(core, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(core, 0.5, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(core, 1, 1, 1, 1, 0);
    c.circle(0, 0, 0.26);
    cairo_set_source(cr, core);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    c.circle(0, 0, 0.36);
    strokeWith(c, 0.035, 255, 255, 255, 0.9);
    for (int i = 0; i < 8; ++i) {
        // The extra eighth of a half turn, 22.5 degrees, keeps the rays off the vertical and
        // horizontal axes.
        const double a = i * PI / 4 + PI / 8, wide = 0.09;
        cairo_move_to(cr, std::cos(a - wide) * 0.2, std::sin(a - wide) * 0.2);
        // Each ray starts inside the soft core at 0.2 and its tip at 0.49 passes the ring, whose
        // outer edge is near 0.38.
        cairo_line_to(cr, std::cos(a) * 0.49, std::sin(a) * 0.49);
        cairo_line_to(cr, std::cos(a + wide) * 0.2, std::sin(a + wide) * 0.2);
        cairo_close_path(cr);
    }
    fill(c, 255, 255, 255, 0.85);
}

void heartParticle(const Canvas& c) {
    c.heart(0, 0, 0.55);
    fill(c, 255, 255, 255);
}

// The right wing mirrors the left one in reverse order, so a change to one curve needs the same
// change on the other side, with x negated.
void bat(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 0, 0.1);
    cairo_curve_to(cr, -0.2, 0.3, -0.4, 0.15, -0.6, 0.3);
    cairo_curve_to(cr, -0.5, 0.0, -0.35, -0.1, -0.3, -0.15);
    cairo_curve_to(cr, -0.2, -0.05, -0.1, -0.1, 0, -0.15);
    cairo_curve_to(cr, 0.1, -0.1, 0.2, -0.05, 0.3, -0.15);
    cairo_curve_to(cr, 0.35, -0.1, 0.5, 0.0, 0.6, 0.3);
    cairo_curve_to(cr, 0.4, 0.15, 0.2, 0.3, 0, 0.1);
    fill(c, 15, 12, 20);
    // Each circle starts a subpath of its own, so no line joins the eyes.
    c.circle(-0.04, 0.02, 0.015);
    c.circle(0.04, 0.02, 0.015);
    fill(c, 255, 200, 40);
}

void snowflake(const Canvas& c) {
    for (int i = 0; i < 6; ++i) {
        double a = i * PI / 3;
        double x = std::cos(a) * 0.28, y = std::sin(a) * 0.28;
        cairo_move_to(c.cr(), 0, 0);
        cairo_line_to(c.cr(), x, y);
        // Two twigs leave each arm at 60 percent of its length, turned about 40 degrees to either
        // side.
        for (int s : {-1, 1}) {
            cairo_move_to(c.cr(), x * 0.6, y * 0.6);
            cairo_line_to(c.cr(), x * 0.6 + std::cos(a + s * 0.7) * 0.1, y * 0.6 + std::sin(a + s * 0.7) * 0.1);
        }
    }
    // All arms and twigs are collected first and painted by this single stroke.
    strokeWith(c, 0.035, 255, 255, 255);
}

// Santa for the Christmas theme in three parts: the sleigh that bobs, the waving arm, the body.
void santaSleigh(const Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_move_to(cr, -0.9, 0.1);
    cairo_line_to(cr, 0.7, 0.1);
    cairo_curve_to(cr, 0.75, -0.2, 0.5, -0.3, 0.2, -0.3);
    cairo_line_to(cr, -0.8, -0.3);
    cairo_close_path(cr);
    fill(c, 190, 20, 30);
    // The runner is only stroked and stays an open line, curling up at the front. Its lower edge,
    // -0.48, nearly touches the sprite's bottom at -0.5.
    cairo_move_to(cr, -1.0, -0.45);
    cairo_line_to(cr, 0.8, -0.45);
    cairo_curve_to(cr, 1.0, -0.45, 1.0, -0.25, 0.9, -0.2);
    strokeWith(c, 0.06, 230, 190, 60);
}

// Built from the back to the front: coat, face, beard, hat and bobble, each covering part of what
// came before.
void santaBody(const Canvas& c) {
    c.circle(0, -0.15, 0.35);
    fill(c, 210, 30, 40);
    c.circle(0, 0.3, 0.2);
    fill(c, 250, 210, 180);
    cairo_move_to(c.cr(), -0.2, 0.25);
    cairo_curve_to(c.cr(), -0.2, -0.05, 0.2, -0.05, 0.2, 0.25);
    // The beard's path is left open; filling closes it with a straight line across the face at y =
    // 0.25.
    fill(c, 250, 250, 250);
    cairo_move_to(c.cr(), -0.2, 0.4);
    cairo_line_to(c.cr(), 0.05, 0.75);
    cairo_line_to(c.cr(), 0.2, 0.4);
    cairo_close_path(c.cr());
    fill(c, 210, 30, 40);
    c.circle(0.05, 0.75, 0.06);
    fill(c, 250, 250, 250);
}

void santaArm(const Canvas& c) {
    // Pivot at the shoulder (the sprite's centre), hand up and to the right.
    cairo_move_to(c.cr(), 0, 0);
    cairo_line_to(c.cr(), 0.3, 0.3);
    strokeWith(c, 0.12, 210, 30, 40);
    // The hand reaches 0.33 + 0.07 = 0.4, exactly the edge of the 80 pixel sprite, so moving it
    // outwards would cut it off.
    c.circle(0.33, 0.33, 0.07);
    fill(c, 250, 250, 250);
}

// White glyphs for buttons; the scene tints them.
void glyphBack(const Canvas& c) {
    cairo_move_to(c.cr(), 0.35, 0);
    cairo_line_to(c.cr(), -0.35, 0);
    // The head is one line through the tip, where the shaft also ends, so the three strokes meet
    // in a round point.
    cairo_move_to(c.cr(), -0.05, 0.3);
    cairo_line_to(c.cr(), -0.35, 0);
    cairo_line_to(c.cr(), -0.05, -0.3);
    strokeWith(c, 0.12, 255, 255, 255);
}

void glyphReplay(const Canvas& c) {
    cairo_new_sub_path(c.cr());
    // Built like continueIcon(), with the gap of 0.8 radians again on the right.
    cairo_arc(c.cr(), 0, 0, 0.35, 0.6, 2 * PI - 0.2);
    strokeWith(c, 0.11, 255, 255, 255);
    // Has to equal the arc's start angle, or the arrowhead comes loose from the line.
    double a = 0.6, x = std::cos(a) * 0.35, y = std::sin(a) * 0.35;
    cairo_move_to(c.cr(), x + 0.17, y - 0.04);
    cairo_line_to(c.cr(), x - 0.1, y + 0.2);
    cairo_line_to(c.cr(), x - 0.1, y - 0.16);
    cairo_close_path(c.cr());
    fill(c, 255, 255, 255);
}

void glyphRate(const Canvas& c) {
    c.star(0, 0, 0.42, 0.18, 5);
    fill(c, 255, 255, 255);
}

// The three bars share a base at -0.35 and end at 0.05, 0.3 and -0.07, so the middle one stands
// highest, as on a podium.
void glyphLeaderboard(const Canvas& c) {
    cairo_rectangle(c.cr(), -0.4, -0.35, 0.24, 0.4);
    cairo_rectangle(c.cr(), -0.12, -0.35, 0.24, 0.65);
    cairo_rectangle(c.cr(), 0.16, -0.35, 0.24, 0.28);
    fill(c, 255, 255, 255);
}

void glyphShare(const Canvas& c) {
    // The second point is the one on the left that both lines meet in; the order matters because
    // the points are joined in sequence.
    const double pts[3][2] = {{0.28, 0.3}, {-0.28, 0}, {0.28, -0.3}};
    cairo_move_to(c.cr(), pts[0][0], pts[0][1]);
    cairo_line_to(c.cr(), pts[1][0], pts[1][1]);
    cairo_line_to(c.cr(), pts[2][0], pts[2][1]);
    strokeWith(c, 0.07, 255, 255, 255);
    for (auto& p : pts) c.circle(p[0], p[1], 0.11);
    fill(c, 255, 255, 255);
}

// One open line draws the handle and the basket, and the two wheels are filled separately below
// it.
void glyphStore(const Canvas& c) {
    cairo_move_to(c.cr(), -0.45, 0.3);
    cairo_line_to(c.cr(), -0.3, 0.3);
    cairo_line_to(c.cr(), -0.2, -0.15);
    cairo_line_to(c.cr(), 0.35, -0.15);
    cairo_line_to(c.cr(), 0.42, 0.15);
    cairo_line_to(c.cr(), -0.25, 0.15);
    strokeWith(c, 0.08, 255, 255, 255);
    c.circle(-0.15, -0.3, 0.07);
    c.circle(0.28, -0.3, 0.07);
    fill(c, 255, 255, 255);
}

void glyphPlay(const Canvas& c) {
    // Spans x from -0.27 to 0.43, because the triangle reaches further to its tip than to its
    // base.
    playTriangle(c, 0.03, 0, 1);
    fill(c, 255, 255, 255);
}

void glyphSettings(const Canvas& c) {
    cairo_new_sub_path(c.cr());
    for (int i = 0; i < 48; ++i) {
        // The radius switches after every three points: 0 to 2 lie at 0.4, 3 to 5 at 0.3 and so
        // on. 48 points thus give eight teeth and eight gaps.
        double a = i * 2 * PI / 48, r = (i / 3) % 2 ? 0.3 : 0.4;
        cairo_line_to(c.cr(), std::cos(a) * r, std::sin(a) * r);
    }
    cairo_close_path(c.cr());
    c.circle(0, 0, 0.13);
    // The outline and the inner circle run the same way round, so the default winding rule would
    // fill the hole as well.
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_EVEN_ODD);
    fill(c, 255, 255, 255);
    // The fill rule stays set on the context, so it is put back for whatever is drawn next.
    cairo_set_fill_rule(c.cr(), CAIRO_FILL_RULE_WINDING);
}

void glyphInfo(const Canvas& c) {
    c.circle(0, 0.28, 0.08);
    fill(c, 255, 255, 255);
    // The bar ends at 0.12 and the dot above starts at 0.2, which leaves a visible gap between
    // them.
    c.roundedRect(-0.07, -0.38, 0.14, 0.5, 0.05);
    fill(c, 255, 255, 255);
}

void glyphClose(const Canvas& c) {
    cairo_move_to(c.cr(), -0.3, -0.3);
    // Lifts the pen between the two diagonals; a line here would join them along the left side.
    cairo_line_to(c.cr(), 0.3, 0.3);
    cairo_move_to(c.cr(), -0.3, 0.3);
    cairo_line_to(c.cr(), 0.3, -0.3);
    strokeWith(c, 0.12, 255, 255, 255);
}

void glyphHome(const Canvas& c) {
    cairo_move_to(c.cr(), -0.4, 0.0);
    cairo_line_to(c.cr(), 0, 0.38);
    cairo_line_to(c.cr(), 0.4, 0.0);
    cairo_close_path(c.cr());
    cairo_rectangle(c.cr(), -0.28, -0.38, 0.56, 0.4);
    fill(c, 255, 255, 255);
}

void whitePanel(const Canvas& c) {
    // Follows the canvas size with a margin of 0.02, while the corner radius stays the same at any
    // size.
    double w = c.halfWidth() - 0.02, h = c.halfHeight() - 0.02;
    c.roundedRect(-w, -h, 2 * w, 2 * h, 0.2);
    fill(c, 255, 255, 255);
}

// Each row gives a path, a size in pixels and the function that draws it; the lambdas fix the
// flags of the shared functions. The first two rows hold the speaker pictures despite their paths,
// while the musical note is under the icon_music ones. Art is laid out at 100 pixels per unit, so
// changing a size here moves the edges but does not scale the drawing.
const MenuSprite SPRITES[] = {
    {"Sprites/music_on", 128, 128, soundsOn},
    {"Sprites/music_off", 128, 128, soundsOff},
    {"Sprites/hud_badge", 128, 128, hudBadge},
    {"Sprites/icon_music_on", 128, 128, musicOn},
    {"Sprites/icon_music_off", 128, 128, musicOff},
    {"Sprites/button_bright", 320, 160, brightButton},
    {"Sprites/level_button", 256, 256, levelButton},
    {"Sprites/icon_page_next", 128, 128, [](const Canvas& c) { pageTurn(c, true); }},
    {"Sprites/icon_page_previous", 128, 128, [](const Canvas& c) { pageTurn(c, false); }},
    {"Sprites/menu_button", 320, 160, [](const Canvas& c) { buttonBackground(c, false, false); }},
    {"Sprites/menu_button_completed", 320, 160, [](const Canvas& c) { buttonBackground(c, true, false); }},
    {"Sprites/StageMenuBTNBG", 256, 256, [](const Canvas& c) { buttonBackground(c, false, true); }},
    {"Sprites/StageMenuBTNBG_completed", 256, 256, [](const Canvas& c) { buttonBackground(c, true, true); }},
    {"Sprites/earnonads", 160, 160, earnOnAds},
    {"Sprites/circled_earnonads", 160, 160, circledEarnOnAds},
    {"Sprites/gem", 128, 128, gem},
    {"Sprites/continue", 128, 128, continueIcon},
    {"Sprites/star", 128, 128, star},
    {"Sprites/result_star", 128, 128, resultStar},
    {"Sprites/result_star_slot", 128, 128, resultStarSlot},
    {"Sprites/lock", 128, 128, lock},
    {"Sprites/toggle_box", 64, 64, toggleBox},
    {"Sprites/toggle_check", 64, 64, toggleCheck},
    {"Sprites/santa_hat", 220, 120, santaHat},
    {"Sprites/santa_sleigh", 220, 100, santaSleigh},
    {"Sprites/santa_body", 100, 180, santaBody},
    {"Sprites/santa_arm", 80, 80, santaArm},
    {"Sprites/lollipop_stick", 24, 400, lollipopStick},
    {"Sprites/particle", 64, 64, particle},
    {"Sprites/heart_particle", 64, 64, heartParticle},
    {"Sprites/score_burst", 128, 128, scoreBurst},
    {"Sprites/bat", 128, 64, bat},
    {"Sprites/snowflake", 64, 64, snowflake},
    {"Sprites/white_panel", 128, 128, whitePanel},
    {"Sprites/icon_back", 128, 128, glyphBack},
    {"Sprites/icon_replay", 128, 128, glyphReplay},
    {"Sprites/icon_rate", 128, 128, glyphRate},
    {"Sprites/icon_leaderboard", 128, 128, glyphLeaderboard},
    {"Sprites/icon_share", 128, 128, glyphShare},
    {"Sprites/icon_store", 128, 128, glyphStore},
    {"Sprites/icon_play", 128, 128, glyphPlay},
    {"Sprites/icon_settings", 128, 128, glyphSettings},
    {"Sprites/icon_info", 128, 128, glyphInfo},
    {"Sprites/icon_close", 128, 128, glyphClose},
    {"Sprites/icon_home", 128, 128, glyphHome},
};

}  // namespace

// Gives a view of the static table, not a copy, so the references that addSpriteJobs() keeps stay
// valid until the program ends.
std::span<const MenuSprite> menuSprites() { return SPRITES; }

}  // namespace assetgen
