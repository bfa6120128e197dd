// What makes each wheel recognisable: its palette, what peeks out behind the body, the
// picture in its middle and the details on its rim. Nothing here touches the band.
#include <cmath>

#include "WheelArt.h"

namespace assetgen {

namespace {

constexpr double PI = 3.14159265358979;

engine::Color rgb8(int r, int g, int b) { return engine::Color::rgba8(r, g, b); }

double rad(double deg) { return deg * PI / 180; }

// Inner edge of the band as a closed path, scaled (for centre fills that follow the band).
void innerPath(const Canvas& c, const WheelDescription& w, double scale) {
    cairo_new_sub_path(c.cr());
    // One point per degree; closing the path joins 359 back to 0. Scaling about the origin keeps
    // the shape, so smaller factors give concentric copies.
    for (int i = 0; i < 360; ++i) {
        auto p = w.bandPoint(static_cast<float>(i), 0);
        cairo_line_to(c.cr(), p.x * scale, p.y * scale);
    }
    cairo_close_path(c.cr());
}

// cairo_fill also empties the path. A shape that needs both a fill and an outline is therefore
// built twice by the callers, while several shapes added before one call are painted together.
void fill(const Canvas& c, int r, int g, int b, double a = 1) {
    c.rgb(r, g, b, a);
    cairo_fill(c.cr());
}

// The width is measured in the units in force at this call, not when the path was built. Like
// fill(), it empties the path.
void stroke(const Canvas& c, double width, int r, int g, int b, double a = 1) {
    c.rgb(r, g, b, a);
    cairo_set_line_width(c.cr(), width);
    cairo_stroke(c.cr());
}

// Only adds to the path, so several lines can share one stroke() call.
void line(const Canvas& c, double x0, double y0, double x1, double y1) {
    cairo_move_to(c.cr(), x0, y0);
    cairo_line_to(c.cr(), x1, y1);
}

// Adds a unit circle under a stretched and rotated transform. The transform is restored before
// returning, which keeps a later stroke evenly wide; the path survives because cairo does not keep
// it in the saved state. Both radii must be non-zero, or cairo puts the context into an error
// state.
void ellipse(const Canvas& c, double x, double y, double rx, double ry, double rotDeg = 0) {
    cairo_save(c.cr());
    cairo_translate(c.cr(), x, y);
    cairo_rotate(c.cr(), rad(rotDeg));
    cairo_scale(c.cr(), rx, ry);
    c.circle(0, 0, 1);
    cairo_restore(c.cr());
}

// Two mirrored curves run from the stem at (x, y) to the tip, length away in direction dirDeg.
// width is the height of the control points, not of the leaf: the curve reaches three quarters of
// it, so 0.55 gives about 0.41 on either side of the axis.
void leaf(const Canvas& c, double x, double y, double length, double width, double dirDeg) {
    cairo_save(c.cr());
    cairo_translate(c.cr(), x, y);
    cairo_rotate(c.cr(), rad(dirDeg));
    cairo_new_sub_path(c.cr());
    cairo_move_to(c.cr(), 0, 0);
    cairo_curve_to(c.cr(), length * 0.3, width, length * 0.7, width, length, 0);
    cairo_curve_to(c.cr(), length * 0.7, -width, length * 0.3, -width, 0, 0);
    cairo_close_path(c.cr());
    cairo_restore(c.cr());
}

void vantroCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 24, 32, 64);
    c.circle(0, 0, 1.6);
    stroke(c, 0.05, 90, 110, 200);
    // The maker's V: two thick strokes meeting low in the middle.
    cairo_set_line_cap(c.cr(), CAIRO_LINE_CAP_ROUND);
    // Positive y is up, so (0, -0.8) is the bottom of the V. The two lines are separate subpaths
    // with no join between them; the round caps fill the notch where they meet.
    line(c, -0.8, 0.75, 0, -0.8);
    line(c, 0, -0.8, 0.8, 0.75);
    stroke(c, 0.34, 251, 199, 24);
    c.star(0, 1.15, 0.18, 0.08, 5);
    fill(c, 255, 255, 255);
}

void circleCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 52, 52, 60);
    // The rings are 0.45 apart, and the innermost leaves room for the hub of radius 0.25.
    for (double r : {1.5, 1.05, 0.6}) {
        c.circle(0, 0, r);
        stroke(c, 0.05, 90, 90, 100);
    }
    c.circle(0, 0, 0.25);
    fill(c, 200, 200, 210);
}

// Uses the band's own inner edge instead of a circle, so the fill and both inner outlines keep the
// wheel's shape. The fill is scaled to 0.98 and the outlines to 0.7 and 0.4.
void triangleCentre(const Canvas& c, const WheelDescription& w) {
    innerPath(c, w, 0.98);
    fill(c, 40, 44, 70);
    for (double s : {0.7, 0.4}) {
        innerPath(c, w, s);
        stroke(c, 0.06, 120, 130, 220);
    }
}

void squareCentre(const Canvas& c, const WheelDescription& w) {
    innerPath(c, w, 0.98);
    fill(c, 60, 36, 70);
    // A smaller square turned on its point, like a tile.
    cairo_new_sub_path(c.cr());
    // The corners lie on the axes at distance 1.2, at 0, 90, 180 and 270 degrees, which is what
    // stands the square on its point.
    for (int i = 0; i < 4; ++i) cairo_line_to(c.cr(), std::cos(rad(90 * i)) * 1.2, std::sin(rad(90 * i)) * 1.2);
    cairo_close_path(c.cr());
    stroke(c, 0.07, 200, 140, 220);
    innerPath(c, w, 0.45);
    stroke(c, 0.06, 200, 140, 220);
}

void gearCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 120, 126, 136);
    for (int i = 0; i < 6; ++i) {
        // The holes sit at 30, 90, 150 degrees and so on, halfway between the corners of the
        // hexagon below, so each faces one of its flat sides.
        c.circle(std::cos(rad(60 * i + 30)) * 1.2, std::sin(rad(60 * i + 30)) * 1.2, 0.38);
        fill(c, 70, 74, 82);
    }
    cairo_new_sub_path(c.cr());
    for (int i = 0; i < 6; ++i) cairo_line_to(c.cr(), std::cos(rad(60 * i)) * 0.5, std::sin(rad(60 * i)) * 0.5);
    cairo_close_path(c.cr());
    fill(c, 170, 176, 186);
    c.circle(0, 0, 0.2);
    fill(c, 60, 64, 70);
}

void heartsCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 120, 30, 70);
    for (int i = 0; i < 8; ++i) {
        // Hearts stand at 22.5, 67.5 degrees and so on, the same angles drawDecorRim uses for its
        // outer hearts, so the two rings line up. Turning by a - 90 points their tops outwards;
        // change both places together.
        double a = 45 * i + 22.5;
        c.heart(std::cos(rad(a)) * 1.45, std::sin(rad(a)) * 1.45, 0.45, a - 90);
        fill(c, 255, 150, 190);
    }
    // Drawn after the ring of small hearts so that it lies on top where they overlap. The
    // translucent white heart that follows is its highlight.
    c.heart(0, 0, 1.7);
    fill(c, 230, 40, 90);
    c.heart(-0.25, 0.2, 0.4);
    fill(c, 255, 255, 255, 0.35);
}

void leavesCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 30, 110, 60);
    for (int i = 0; i < 5; ++i) {
        // The first leaf points straight up and the rest follow every 72 degrees. Green alternates
        // between 110 and 130 in the red channel; with five leaves, the last and the first share a
        // tone.
        leaf(c, 0, 0, 1.75, 0.55, 90 + 72 * i);
        fill(c, 110 + 20 * (i % 2), 190, 70);
        // The vein stops at 1.6, short of the leaf's tip at 1.75.
        line(c, 0, 0, std::cos(rad(90 + 72 * i)) * 1.6, std::sin(rad(90 + 72 * i)) * 1.6);
        stroke(c, 0.04, 40, 100, 40);
    }
    c.circle(0, 0, 0.18);
    fill(c, 120, 80, 40);
}

void lollipopCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 255, 245, 250);
    // Two interleaved spiral arms, the candy swirl.
    for (int arm = 0; arm < 2; ++arm) {
        cairo_new_sub_path(c.cr());
        for (int i = 0; i <= 200; ++i) {
            double t = i / 200.0;
            // Each arm makes two full turns while its radius grows from 0 to 1.9, and the second
            // starts half a turn later. Turns of one arm are 0.95 apart, so neighbouring arms are
            // 0.475 apart; the 0.32 stroke leaves a pale gap of about 0.155. A wider stroke or
            // more turns closes that gap.
            double a = arm * PI + t * 4 * PI;
            cairo_line_to(c.cr(), std::cos(a) * t * 1.9, std::sin(a) * t * 1.9);
        }
        stroke(c, 0.32, arm ? 255 : 240, arm ? 90 : 60, arm ? 160 : 110);
    }
}

void pizzaCentre(const Canvas& c) {
    c.circle(0, 0, 1.97);
    fill(c, 200, 60, 30);  // sauce at the edge
    c.circle(0, 0, 1.85);
    fill(c, 250, 205, 90);  // cheese
    // Centres of the slices, which should stay within the cheese circle of 1.85. The farthest,
    // (-1.4, 0.5), is about 1.49 out and reaches 1.79 with its radius of 0.3.
    const double pepperoni[][2] = {{0.9, 0.6}, {-0.7, 1.0}, {-1.1, -0.4}, {0.2, -1.2}, {1.2, -0.6}, {-0.2, 0.2}, {0.4, 1.4}, {-1.4, 0.5}};
    for (auto& p : pepperoni) {
        c.circle(p[0], p[1], 0.3);
        fill(c, 180, 40, 35);
        c.circle(p[0] + 0.08, p[1] + 0.06, 0.08);
        fill(c, 220, 90, 70);
    }
    // Stroked, not filled, so a hole of radius 0.075 shows the cheese through each ring.
    for (auto& p : {std::pair{0.6, -0.2}, std::pair{-0.5, -1.0}, std::pair{-0.9, 0.3}}) {
        c.circle(p.first, p.second, 0.11);
        stroke(c, 0.07, 40, 40, 40);
    }
    // Four full diameters make eight slices. They come last so that the cuts run across the
    // toppings.
    for (int i = 0; i < 4; ++i) {
        line(c, std::cos(rad(45 * i)) * 1.85, std::sin(rad(45 * i)) * 1.85, -std::cos(rad(45 * i)) * 1.85, -std::sin(rad(45 * i)) * 1.85);
        stroke(c, 0.03, 170, 120, 50, 0.8);
    }
}

void birthdayCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 255, 220, 235);
    // A little two-layer cake with three candles.
    c.roundedRect(-1.2, -1.2, 2.4, 0.9, 0.12);
    fill(c, 200, 120, 80);
    // Starts at -0.35, just under the lower layer's top at -0.3, so no background shows between
    // the layers.
    c.roundedRect(-0.9, -0.35, 1.8, 0.75, 0.12);
    fill(c, 230, 150, 110);
    for (double y : {-0.5, 0.25}) {
        cairo_new_sub_path(c.cr());
        // Matches the icing to the layer it lies on: 1.2 for the lower one at y = -0.5, 0.9 for
        // the upper one at y = 0.25.
        double half = y < 0 ? 1.2 : 0.9;
        for (int i = 0; i <= 12; ++i) {
            double x = -half + 2 * half * i / 12;
            // Odd points drop by 0.12, which makes the dripping zigzag. Twelve steps, an even
            // number, leave both ends at the upper height.
            cairo_line_to(c.cr(), x, y - (i % 2 ? 0.12 : 0));
        }
        stroke(c, 0.12, 255, 255, 255);
    }
    for (int i = -1; i <= 1; ++i) {
        // Candles stand at x = -0.5, 0 and 0.5 on the upper layer's top at 0.4. The middle one
        // gets a darker blue.
        c.roundedRect(i * 0.5 - 0.07, 0.4, 0.14, 0.55, 0.04);
        fill(c, i == 0 ? 90 : 120, i == 0 ? 160 : 200, 250);
        ellipse(c, i * 0.5, 1.1, 0.09, 0.16);
        fill(c, 255, 190, 40);
    }
}

void animalsCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 170, 120, 80);
    ellipse(c, 0, -0.5, 0.9, 0.7);
    fill(c, 240, 210, 170);  // muzzle
    // The sign mirrors one eye into the other. The pupil sits 0.03 below the centre of the white.
    for (int s : {-1, 1}) {
        c.circle(s * 0.65, 0.45, 0.3);
        fill(c, 255, 255, 255);
        c.circle(s * 0.65, 0.42, 0.16);
        fill(c, 30, 20, 20);
    }
    ellipse(c, 0, -0.2, 0.28, 0.2);
    fill(c, 60, 35, 30);
    // With y up, 180 to 360 degrees passes through the bottom, so both arcs hang down like cups.
    // They meet at (0, -0.55), under the nose, and are stroked together.
    cairo_arc(c.cr(), -0.2, -0.55, 0.2, rad(180), rad(360));
    cairo_new_sub_path(c.cr());
    cairo_arc(c.cr(), 0.2, -0.55, 0.2, rad(180), rad(360));
    stroke(c, 0.06, 60, 35, 30);
}

void planetsCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 20, 16, 50);
    for (int i = 0; i < 22; ++i) {
        // Scatters the stars by a fixed rule instead of random numbers, so repeated runs give the
        // same picture. The angle advances by 2.4 radians and the distance wraps within 0.4 to
        // 1.9: star 5 lands at 0.4 + (1.85 - 1.5) = 0.75. Sizes cycle through 0.03, 0.042 and
        // 0.054.
        double a = i * 2.4, r = 0.4 + std::fmod(i * 0.37, 1.5);
        c.circle(std::cos(a) * r, std::sin(a) * r, 0.03 + (i % 3) * 0.012);
        fill(c, 255, 255, 230);
    }
    c.circle(0.1, 0.1, 0.85);
    fill(c, 230, 160, 80);
    // The fill above used up the circle, so it is added again as the clip shape. The stripes are
    // 1.0 wide to either side and the planet 0.85, so the clip trims them to its edge.
    c.circle(0.1, 0.1, 0.85);
    cairo_save(c.cr());
    cairo_clip(c.cr());
    for (double y : {-0.4, 0.05, 0.45}) {
        ellipse(c, 0.1, y, 1.0, 0.1);
        fill(c, 200, 120, 60);
    }
    // Lifts the clip. The ring that follows reaches past the planet and would be cut off if it
    // were drawn earlier.
    cairo_restore(c.cr());
    ellipse(c, 0.1, 0.1, 1.45, 0.35, -20);
    stroke(c, 0.1, 240, 220, 170);
    c.circle(-1.2, -1.0, 0.22);
    fill(c, 120, 180, 255);
}

void summertimeCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 255, 200, 40);
    // A sun with sunglasses and a grin.
    for (int s : {-1, 1}) {
        c.roundedRect(s * 0.55 - 0.4, 0.15, 0.8, 0.5, 0.2);
        fill(c, 30, 30, 40);
    }
    // Bridges the gap between the lenses, whose inner edges are at x = -0.15 and 0.15.
    line(c, -0.15, 0.5, 0.15, 0.5);
    stroke(c, 0.08, 30, 30, 40);
    cairo_new_sub_path(c.cr());
    // Passes through 270 degrees, the lowest point at y = -1.0, so the mouth curves up at both
    // ends.
    cairo_arc(c.cr(), 0, -0.2, 0.8, rad(200), rad(340));
    stroke(c, 0.14, 200, 80, 30);
}

void boyslifeCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 60, 150, 60);  // a pitch
    // The ball of radius 1.4 then covers the middle of this line, leaving its ends visible on the
    // pitch.
    line(c, -1.95, 0, 1.95, 0);
    stroke(c, 0.05, 230, 255, 230, 0.7);
    c.circle(0, 0, 1.4);
    fill(c, 255, 255, 255);
    c.circle(0, 0, 1.4);
    stroke(c, 0.06, 30, 30, 30);
    // Football patches: one in the middle, five around it.
    auto pentagon = [&](double x, double y, double r, double rot) {
        // rot is the direction of the first corner. The lambda also fills, so it must not be
        // called with an unfinished path waiting.
        cairo_new_sub_path(c.cr());
        for (int i = 0; i < 5; ++i) cairo_line_to(c.cr(), x + std::cos(rad(rot + 72 * i)) * r, y + std::sin(rad(rot + 72 * i)) * r);
        cairo_close_path(c.cr());
        fill(c, 30, 30, 30);
    };
    pentagon(0, 0, 0.42, 90);
    for (int i = 0; i < 5; ++i) {
        // The middle patch has corners at 90, 162 degrees and so on; adding 36 puts the outer
        // patches opposite its flat sides. The first is at 126.
        double a = 90 + 36 + 72 * i;
        // Turning by a + 180 points one corner at the middle. That corner lies at 1.15 - 0.3 =
        // 0.85, so the seam drawn next, which ends at 0.9, runs into the patch.
        pentagon(std::cos(rad(a)) * 1.15, std::sin(rad(a)) * 1.15, 0.3, a + 180);
        line(c, std::cos(rad(a)) * 0.42, std::sin(rad(a)) * 0.42, std::cos(rad(a)) * 0.9, std::sin(rad(a)) * 0.9);
        stroke(c, 0.05, 30, 30, 30);
    }
}

void backschoolCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 255, 253, 240);
    // Added a second time as the clip, so the ruled lines can be drawn from edge to edge and still
    // end at the disc.
    c.circle(0, 0, 1.95);
    cairo_save(c.cr());
    cairo_clip(c.cr());
    // Gives 13 lines, from -1.8 to 1.8. The limit of 1.9 lies well between the last line and the
    // next step at 2.1, so rounding in the repeated additions cannot change the count.
    for (double y = -1.8; y < 1.9; y += 0.3) {
        line(c, -2, y, 2, y);
        stroke(c, 0.025, 120, 170, 230);
    }
    line(c, -1.2, -2, -1.2, 2);
    stroke(c, 0.03, 230, 90, 90);
    cairo_restore(c.cr());
    // An apple for the teacher.
    c.circle(-0.3, -0.1, 0.7);
    // Overlaps the circle before it from x = -0.4 to 0.4; filled together, they give the apple its
    // two lobes.
    c.circle(0.3, -0.1, 0.7);
    fill(c, 210, 40, 40);
    line(c, 0, 0.5, 0.1, 0.95);
    stroke(c, 0.1, 110, 70, 30);
    leaf(c, 0.1, 0.8, 0.6, 0.18, 30);
    fill(c, 80, 170, 60);
}

void halloweenCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 240, 130, 20);
    for (double x : {-1.1, -0.4, 0.4, 1.1}) {
        // Tall, narrow ellipses side by side suggest the ribs of the pumpkin. They come before the
        // face, which is painted over them.
        ellipse(c, x, 0, 0.35, 1.75);
        stroke(c, 0.04, 200, 90, 10);
    }
    // The carved face, lit from inside.
    for (int s : {-1, 1}) {
        // Eyes, nose and mouth are gathered in one path and painted by the single fill at the end.
        // Nothing may fill or stroke in between, or the parts would be split up.
        cairo_move_to(c.cr(), s * 0.65, 0.9);
        cairo_line_to(c.cr(), s * 0.3, 0.3);
        cairo_line_to(c.cr(), s * 1.0, 0.3);
        cairo_close_path(c.cr());
    }
    cairo_move_to(c.cr(), 0, 0.25);
    cairo_line_to(c.cr(), -0.15, -0.05);
    cairo_line_to(c.cr(), 0.15, -0.05);
    cairo_close_path(c.cr());
    // Closing the nose leaves the current point at its top. Without a new subpath, the mouth would
    // start with a line from there.
    cairo_new_sub_path(c.cr());
    // The first eight points run left to right along the jagged upper lip; the last two come back
    // along the straight lower one.
    const double mouth[][2] = {{-1.1, -0.4}, {-0.7, -0.55}, {-0.5, -0.35}, {-0.2, -0.6}, {0.2, -0.6},
                               {0.5, -0.35}, {0.7, -0.55},  {1.1, -0.4},   {0.6, -1.1},  {-0.6, -1.1}};
    for (auto& p : mouth) cairo_line_to(c.cr(), p[0], p[1]);
    cairo_close_path(c.cr());
    fill(c, 60, 20, 0);
}

void christmasCentre(const Canvas& c) {
    c.circle(0, 0, 1.95);
    fill(c, 20, 70, 60);
    for (int i = 0; i < 3; ++i) {
        // Tiers go from top to bottom and grow wider, with half widths of 0.55, 0.9 and 1.25. Each
        // lower tip reaches 0.2 above the base before it: the first base is at 0.65, the second
        // tip at 0.85.
        double y = 0.9 - i * 0.65, half = 0.55 + i * 0.35;
        cairo_move_to(c.cr(), 0, y + 0.6);
        cairo_line_to(c.cr(), -half, y - 0.25);
        cairo_line_to(c.cr(), half, y - 0.25);
        cairo_close_path(c.cr());
        fill(c, 40, 150, 70);
    }
    c.roundedRect(-0.18, -1.6, 0.36, 0.35, 0.05);
    fill(c, 120, 70, 30);
    // Centred on the tip of the top tier, 0.9 + 0.6 = 1.5.
    c.star(0, 1.5, 0.3, 0.13, 5);
    fill(c, 255, 215, 40);
    const double baubles[][2] = {{-0.3, 0.7}, {0.35, 0.25}, {-0.5, -0.2}, {0.55, -0.75}, {-0.1, -0.55}};
    for (int i = 0; i < 5; ++i) {
        c.circle(baubles[i][0], baubles[i][1], 0.11);
        // Even entries are red and odd ones gold.
        fill(c, i % 2 ? 255 : 230, i % 2 ? 215 : 40, i % 2 ? 40 : 50);
    }
}

}  // namespace

// Colours are listed as body, line, accent. The switch has no default, so compilers that check
// enum switches can report a newly added shape; the return after it gives any unlisted value the
// same colours as Circle. Several body and line colours are repeated as plain numbers in the
// decoration code, such as the ears of Animals, and need changing along with these.
WheelPalette paletteFor(WheelShape shape) {
    switch (shape) {
        case WheelShape::Vantro: return {rgb8(30, 40, 80), rgb8(251, 199, 24), rgb8(251, 199, 24)};
        case WheelShape::Circle: return {rgb8(70, 70, 80), rgb8(20, 20, 24), rgb8(200, 200, 210)};
        case WheelShape::Triangle: return {rgb8(60, 70, 120), rgb8(20, 20, 40), rgb8(120, 130, 220)};
        case WheelShape::Gear: return {rgb8(140, 146, 156), rgb8(50, 54, 60), rgb8(170, 176, 186)};
        case WheelShape::Square: return {rgb8(90, 50, 100), rgb8(30, 16, 36), rgb8(200, 140, 220)};
        case WheelShape::Hearts: return {rgb8(200, 40, 90), rgb8(90, 10, 40), rgb8(255, 150, 190)};
        case WheelShape::Leaves: return {rgb8(60, 150, 60), rgb8(20, 70, 30), rgb8(150, 210, 80)};
        case WheelShape::Lollipop: return {rgb8(250, 120, 170), rgb8(150, 40, 90), rgb8(255, 200, 220)};
        case WheelShape::Pizza: return {rgb8(210, 150, 70), rgb8(130, 80, 30), rgb8(250, 205, 90)};
        case WheelShape::Birthday: return {rgb8(255, 170, 200), rgb8(160, 70, 110), rgb8(255, 255, 255)};
        case WheelShape::Animals: return {rgb8(130, 85, 50), rgb8(60, 35, 20), rgb8(240, 210, 170)};
        case WheelShape::Planets: return {rgb8(50, 40, 110), rgb8(15, 10, 40), rgb8(240, 220, 170)};
        case WheelShape::Summertime: return {rgb8(255, 150, 30), rgb8(200, 80, 20), rgb8(255, 220, 80)};
        case WheelShape::Boyslife: return {rgb8(40, 90, 170), rgb8(15, 35, 80), rgb8(255, 255, 255)};
        case WheelShape::Backschool: return {rgb8(250, 200, 60), rgb8(110, 80, 30), rgb8(210, 40, 40)};
        case WheelShape::Halloween: return {rgb8(220, 110, 20), rgb8(90, 40, 0), rgb8(60, 20, 0)};
        case WheelShape::Christmas: return {rgb8(30, 120, 60), rgb8(10, 50, 25), rgb8(200, 30, 40)};
    }
    return {rgb8(70, 70, 80), rgb8(20, 20, 24), rgb8(200, 200, 210)};
}

// Runs before the body is painted, so what lies inside the outline gets covered. Shapes should
// stay within 3.5 units of the centre horizontally and vertically, half of the 700-pixel picture
// at 100 pixels per unit.
void drawDecorBehind(const Canvas& c, const WheelDescription& w) {
    switch (w.shape) {
        case WheelShape::Animals:  // round ears
            for (int s : {-1, 1}) {
                c.circle(s * 1.75, 2.55, 0.62);
                fill(c, 130, 85, 50);
                c.circle(s * 1.75, 2.55, 0.62);
                stroke(c, 0.07, 60, 35, 20);
                c.circle(s * 1.9, 2.75, 0.3);
                fill(c, 240, 170, 160);
            }
            break;
        case WheelShape::Planets:  // the big ring around the whole planet
            // The widest of these shapes: 3.35 plus half the stroke is 3.46, just inside the
            // picture even before the tilt.
            ellipse(c, 0, 0, 3.35, 0.55, 25);
            stroke(c, 0.22, 240, 220, 170);
            c.circle(-2.45, 2.05, 0.28);
            fill(c, 150, 200, 255);
            break;
        case WheelShape::Halloween:  // the stem on top
            c.roundedRect(-0.2, 2.6, 0.4, 0.75, 0.1);
            fill(c, 90, 110, 30);
            break;
        case WheelShape::Christmas:  // the bow below the wreath
            for (int s : {-1, 1}) {
                // Both loops start at the knot, (0, -2.85), and the sign mirrors one into the
                // other.
                cairo_move_to(c.cr(), 0, -2.85);
                cairo_line_to(c.cr(), s * 0.75, -2.45);
                cairo_line_to(c.cr(), s * 0.75, -3.3);
                cairo_close_path(c.cr());
                fill(c, 200, 30, 40);
            }
            break;
        case WheelShape::Lollipop:  // a wrapper twist would hide the stick; only a glossy halo
            // The body later covers the middle, which leaves a faint rim where this circle extends
            // beyond it.
            c.circle(0, 0, 3.1);
            fill(c, 255, 255, 255, 0.25);
            break;
        default: break;
    }
}

// Triangle and Square receive the description because their pictures follow the band's inner edge.
// The others are drawn at fixed sizes around the origin, up to about 1.95, so a catalog change to
// the band's inner edge does not resize them.
void drawDecorCentre(const Canvas& c, const WheelDescription& w) {
    switch (w.shape) {
        case WheelShape::Vantro: vantroCentre(c); break;
        case WheelShape::Circle: circleCentre(c); break;
        case WheelShape::Triangle: triangleCentre(c, w); break;
        case WheelShape::Gear: gearCentre(c); break;
        case WheelShape::Square: squareCentre(c, w); break;
        case WheelShape::Hearts: heartsCentre(c); break;
        case WheelShape::Leaves: leavesCentre(c); break;
        case WheelShape::Lollipop: lollipopCentre(c); break;
        case WheelShape::Pizza: pizzaCentre(c); break;
        case WheelShape::Birthday: birthdayCentre(c); break;
        case WheelShape::Animals: animalsCentre(c); break;
        case WheelShape::Planets: planetsCentre(c); break;
        case WheelShape::Summertime: summertimeCentre(c); break;
        case WheelShape::Boyslife: boyslifeCentre(c); break;
        case WheelShape::Backschool: backschoolCentre(c); break;
        case WheelShape::Halloween: halloweenCentre(c); break;
        case WheelShape::Christmas: christmasCentre(c); break;
    }
}

// Runs last, so anything here that strayed inwards would paint over the band and symbols. Apart
// from the start of the Leaves lines, the distances are fixed numbers and do not follow
// outerRadius; they need adjusting if a wheel's size changes.
void drawDecorRim(const Canvas& c, const WheelDescription& w) {
    const double rim = w.outerRadius + 0.1;
    switch (w.shape) {
        case WheelShape::Hearts:
            for (int i = 0; i < 8; ++i) {
                double a = 45 * i + 22.5;
                c.heart(std::cos(rad(a)) * 3.0, std::sin(rad(a)) * 3.0, 0.36, a - 90);
                fill(c, 255, 190, 215);
            }
            break;
        case WheelShape::Leaves:
            for (int i = 0; i < 10; ++i) {
                double a = 36 * i + 9;
                // The veins begin 0.1 outside the band, which keeps them clear of its edge stroke,
                // and run out to 3.2.
                line(c, std::cos(rad(a)) * rim, std::sin(rad(a)) * rim, std::cos(rad(a)) * 3.2, std::sin(rad(a)) * 3.2);
                stroke(c, 0.04, 30, 90, 30);
            }
            break;
        case WheelShape::Gear:
            for (int i = 0; i < 12; ++i) {
                // The 15-degree offset places the twelve dots at 15, 45, 75 degrees and so on.
                double a = 30 * i + 15;
                c.circle(std::cos(rad(a)) * 2.88, std::sin(rad(a)) * 2.88, 0.04);
                fill(c, 60, 64, 70);
            }
            break;
        case WheelShape::Pizza:
            for (int i = 0; i < 24; ++i) {
                double a = 15 * i;
                c.circle(std::cos(rad(a)) * 2.93, std::sin(rad(a)) * 2.93, 0.035);
                fill(c, 150, 95, 40, 0.8);
            }
            break;
        case WheelShape::Birthday:
            for (int i = 0; i < 16; ++i) {
                double a = 22.5 * i + 11.25;
                c.circle(std::cos(rad(a)) * 2.94, std::sin(rad(a)) * 2.94, 0.06);
                // Yellow and blue alternate; the even count of 16 keeps two equal colours from
                // meeting where the circle closes.
                fill(c, i % 2 ? 80 : 255, i % 2 ? 200 : 230, i % 2 ? 255 : 80);
            }
            break;
        case WheelShape::Boyslife:
            for (int i = 0; i < 36; ++i) {
                double a = 10 * i;
                // Stitches span 4 degrees out of every 10, leaving gaps of 6. At that length a
                // straight line passes for an arc.
                line(c, std::cos(rad(a)) * 2.84, std::sin(rad(a)) * 2.84, std::cos(rad(a + 4)) * 2.84, std::sin(rad(a + 4)) * 2.84);
                stroke(c, 0.035, 255, 255, 255);
            }
            break;
        case WheelShape::Backschool:  // graphite points of the pencils
            for (int i = 0; i < 12; ++i) {
                double a = 30 * i;
                c.circle(std::cos(rad(a)) * 3.17, std::sin(rad(a)) * 3.17, 0.05);
                fill(c, 60, 60, 60);
            }
            break;
        case WheelShape::Christmas:  // holly berries
            for (int i = 0; i < 8; ++i) {
                double a = 45 * i + 10;
                for (int k = 0; k < 2; ++k) {
                    // The second berry of a pair sits 4 degrees further on, about 0.21 away at
                    // this radius. With radii of 0.07 they stay just apart.
                    double b = a + k * 4;
                    c.circle(std::cos(rad(b)) * 2.99, std::sin(rad(b)) * 2.99, 0.07);
                    fill(c, 220, 30, 40);
                }
            }
            break;
        case WheelShape::Vantro:
            for (int i = 0; i < 6; ++i) {
                double a = 60 * i;
                c.circle(std::cos(rad(a)) * 2.95, std::sin(rad(a)) * 2.95, 0.06);
                fill(c, 251, 199, 24);
            }
            break;
        default: break;
    }
}

}  // namespace assetgen
