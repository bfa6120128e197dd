// One scene per themed wheel, drawn around the canvas centre in world units.
#include <array>
#include <cmath>
#include <random>

#include "Backgrounds.h"

namespace assetgen {

namespace {

// Used for full turns and for changing degrees to radians, since cairo's angles are in radians.
constexpr double PI = 3.14159265358979;

// Each name here has a branch of the same spelling in drawThemedBackground; a name added without
// one would get a canvas on which nothing is drawn.
constexpr std::array<std::string_view, 12> THEMES = {"Hearts",  "Leaves",     "Lollipop", "Pizza",      "Birthday",  "Animals",
                                                     "Planets", "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};

// What a scene draws with: the canvas, held by reference so it must outlive the scene, and a
// random generator that moves on with every draw. Adding or reordering a random call therefore
// shifts everything placed after it in that scene.
struct Scene {
    const Canvas& c;
    std::mt19937 rng;
    double w() const { return c.halfWidth(); }
    double h() const { return c.halfHeight(); }
    double rx() { return std::uniform_real_distribution<double>(-w(), w())(rng); }
    double ry() { return std::uniform_real_distribution<double>(-h(), h())(rng); }
    double r(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    // Covers the canvas edge to edge, so it has to come before the scene's other shapes.
    void fillAll(int r8, int g8, int b8) {
        cairo_rectangle(c.cr(), -w(), -h(), 2 * w(), 2 * h());
        c.rgb(r8, g8, b8);
        cairo_fill(c.cr());
    }
    // The first colour is at the top and the second at the bottom, because y grows upwards here.
    // Channels run from 0 to 1, unlike the 0 to 255 of fillAll and fill.
    void gradient(double r0, double g0, double b0, double r1, double g1, double b1) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, h(), 0, -h());
        cairo_pattern_add_color_stop_rgb(g, 0, r0, g0, b0);
        cairo_pattern_add_color_stop_rgb(g, 1, r1, g1, b1);
        cairo_rectangle(c.cr(), -w(), -h(), 2 * w(), 2 * h());
        cairo_set_source(c.cr(), g);
        cairo_fill(c.cr());
        cairo_pattern_destroy(g);
    }
    // Paints the current path and, as cairo_fill does, clears it. Each shape must be filled before
    // the next is begun, unless both are meant to share one colour.
    void fill(int r8, int g8, int b8, double a = 1) {
        c.rgb(r8, g8, b8, a);
        cairo_fill(c.cr());
    }
};

void hearts(Scene& s) {
    // Spins behind the wheel, so the pattern is radial around the centre.
    s.fillAll(51, 26, 43);
    // Ring n holds 6n hearts at radius 0.62n, so neighbours stay about 0.65 apart along every
    // ring, from 6 hearts in the first to 66 in the eleventh.
    for (int ring = 1; ring < 12; ++ring)
        for (int k = 0; k < ring * 6; ++k) {
            // The extra 0.3 radians per ring twists the rings against each other, so the hearts
            // don't line up in spokes. The last argument below turns each heart with its place: 0
            // degrees straight above the centre, -90 to the right of it.
            double a = 2 * PI * k / (ring * 6) + ring * 0.3;
            s.c.heart(std::cos(a) * ring * 0.62, std::sin(a) * ring * 0.62, 0.28 + 0.02 * ring, a * 180 / PI - 90);
            s.fill(200, 50, 100, 0.25 + 0.04 * (ring % 4));
        }
}

void leaves(Scene& s) {
    s.gradient(0.0, 0.66, 0.62, 0.0, 0.45, 0.42);
    for (int i = 0; i < 70; ++i) {
        double x = s.rx(), y = s.ry(), len = s.r(0.5, 1.1), dir = s.r(0, 360);
        cairo_save(s.c.cr());
        cairo_translate(s.c.cr(), x, y);
        cairo_rotate(s.c.cr(), dir * PI / 180);
        cairo_move_to(s.c.cr(), 0, 0);
        cairo_curve_to(s.c.cr(), len * 0.3, len * 0.35, len * 0.7, len * 0.35, len, 0);
        cairo_curve_to(s.c.cr(), len * 0.7, -len * 0.35, len * 0.3, -len * 0.35, 0, 0);
        // Cairo transforms points as they are added to the path, so the leaf keeps its place and
        // turn after the restore, and the next leaf starts from an unturned origin.
        cairo_restore(s.c.cr());
        // Every third leaf, starting with the first, is orange and the other two are green: 24
        // orange ones out of 70.
        s.fill(i % 3 ? 120 : 230, i % 3 ? 200 : 170, i % 3 ? 90 : 40, 0.55);
    }
}

void lollipop(Scene& s) {
    // A big candy swirl around the wheel's centre; it turns there.
    s.fillAll(254, 141, 149);
    // The distance from the centre to a corner, so the arms run out to the corners and not just to
    // the nearest side.
    double reach = std::hypot(s.w(), s.h());
    for (int arm = 0; arm < 6; ++arm) {
        cairo_move_to(s.c.cr(), 0, 0);
        // The outer end of an arm is one and a half turns (3 * PI) ahead of its start, with the
        // radius growing evenly.
        for (double t = 0; t <= 1.0; t += 0.01) {
            double a = arm * PI / 3 + t * 3 * PI, r = t * reach;
            cairo_line_to(s.c.cr(), std::cos(a) * r, std::sin(a) * r);
        }
        // Back to the centre along the same spiral turned 30 degrees further. Walking it in
        // reverse makes the two edges enclose a band; arms start 60 degrees apart, so bands and
        // gaps are equally wide.
        for (double t = 1.0; t >= 0; t -= 0.01) {
            double a = arm * PI / 3 + PI / 6 + t * 3 * PI, r = t * reach;
            cairo_line_to(s.c.cr(), std::cos(a) * r, std::sin(a) * r);
        }
        cairo_close_path(s.c.cr());
        s.fill(255, 230, 235, 0.7);
    }
}

void pizza(Scene& s) {
    s.fillAll(213, 199, 149);
    // A chequered tablecloth seen from above.
    for (double y = -s.h(); y < s.h(); y += 0.8)
        for (double x = -s.w(); x < s.w(); x += 0.8) {
            // Column plus row decides the shade. The sum can be negative, and -3 % 2 is -1 in C++,
            // which still counts as true below; comparing the remainder with 1 would break the
            // pattern left of and below the centre.
            int i = static_cast<int>(std::floor(x / 0.8)) + static_cast<int>(std::floor(y / 0.8));
            cairo_rectangle(s.c.cr(), x, y, 0.8, 0.8);
            s.fill(190, 50, 40, i % 2 ? 0.55 : 0.2);
        }
    for (int i = 0; i < 14; ++i) {
        s.c.circle(s.rx(), s.ry(), s.r(0.06, 0.12));
        s.fill(60, 130, 40, 0.8);  // basil
    }
}

void birthday(Scene& s) {
    s.fillAll(0, 170, 213);
    for (int i = 0; i < 120; ++i) {  // confetti
        cairo_save(s.c.cr());
        cairo_translate(s.c.cr(), s.rx(), s.ry());
        cairo_rotate(s.c.cr(), s.r(0, PI));
        // Centred on the origin, so the rotation turns each piece about its own middle.
        cairo_rectangle(s.c.cr(), -0.08, -0.03, 0.16, 0.06);
        cairo_restore(s.c.cr());
        static constexpr int confetti[4][3] = {{255, 220, 60}, {255, 90, 150}, {120, 230, 90}, {255, 255, 255}};
        const int* k = confetti[i % 4];
        s.fill(k[0], k[1], k[2], 0.85);
    }
    for (int i = 0; i < 9; ++i) {  // balloons
        double x = s.rx(), y = s.ry();
        // The string starts at the balloon's lowest point, 0.45 below its centre, which is the
        // vertical radius set by the scale below. It is drawn first so that the balloon lies over
        // its end.
        cairo_move_to(s.c.cr(), x, y - 0.45);
        cairo_curve_to(s.c.cr(), x + 0.15, y - 0.8, x - 0.15, y - 1.1, x, y - 1.4);
        s.c.rgb(255, 255, 255, 0.7);
        cairo_set_line_width(s.c.cr(), 0.02);
        cairo_stroke(s.c.cr());
        cairo_save(s.c.cr());
        cairo_translate(s.c.cr(), x, y);
        cairo_scale(s.c.cr(), 0.35, 0.45);
        s.c.circle(0, 0, 1);
        cairo_restore(s.c.cr());
        // By i % 3 the balloons are yellow (250, 210, 60), red (255, 90, 60) and pink (255, 210,
        // 230).
        s.fill(i % 3 == 0 ? 250 : 255, i % 3 == 1 ? 90 : 210, i % 3 == 2 ? 230 : 60, 0.9);
    }
}

void animals(Scene& s) {
    s.fillAll(197, 243, 233);
    for (int i = 0; i < 26; ++i) {  // paw prints
        double x = s.rx(), y = s.ry(), a = s.r(0, 2 * PI);
        cairo_save(s.c.cr());
        cairo_translate(s.c.cr(), x, y);
        cairo_rotate(s.c.cr(), a);
        s.c.circle(0, 0, 0.22);
        // Four toes at x = -0.24, -0.08, 0.08 and 0.24, the middle two 0.06 further out to form an
        // arch. Pad and toes share the single fill below, so the translucent colour doesn't darken
        // where they overlap.
        for (int t = -1; t <= 2; ++t) s.c.circle((t - 0.5) * 0.16, 0.3 + (t == 0 || t == 1 ? 0.06 : 0), 0.08);
        cairo_restore(s.c.cr());
        s.fill(80, 150, 140, 0.35);
    }
}

void planets(Scene& s) {
    s.fillAll(20, 12, 40);
    // Stars come first so that the opaque planets hide those behind them.
    for (int i = 0; i < 400; ++i) {
        s.c.circle(s.rx(), s.ry(), s.r(0.008, 0.035));
        s.fill(255, 255, 230, s.r(0.3, 1.0));
    }
    const int colors[][3] = {{230, 120, 80}, {120, 190, 255}, {200, 160, 240}, {250, 210, 120}};
    for (int i = 0; i < 4; ++i) {
        // Each planet is a quarter turn on from the last and 0.8 further out, from 3.2 to 5.6,
        // while its radius grows from 0.35 to 0.71. That keeps them spread around the centre
        // without any random placing.
        double a = i * PI / 2 + 0.6, r = 3.2 + i * 0.8;
        double x = std::cos(a) * r, y = std::sin(a) * r, pr = 0.35 + 0.12 * i;
        s.c.circle(x, y, pr);
        s.fill(colors[i][0], colors[i][1], colors[i][2]);
        // A smaller translucent black disc towards the lower right shades the planet as if lit
        // from the upper left.
        s.c.circle(x + pr * 0.3, y - pr * 0.3, pr * 0.7);
        s.fill(0, 0, 0, 0.2);
    }
}

void summertime(Scene& s) {
    // Beach: sky, sea and sand. Its camera colour is see-through, so it must cover everything.
    s.gradient(0.98, 0.90, 0.78, 0.55, 0.80, 0.95);
    double sea = 0.5;
    // The height is measured from the bottom edge, so the water's top lands exactly on y = sea
    // whatever the canvas height.
    cairo_rectangle(s.c.cr(), -s.w(), -s.h(), 2 * s.w(), sea + s.h());
    s.fill(40, 160, 190);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(s.c.cr(), -s.w(), sea - 0.4 - i * 0.5);
        // Adding i to the sine's phase shifts each wave sideways, so the six lines don't rise and
        // fall together.
        for (double x = -s.w(); x <= s.w(); x += 0.1) cairo_line_to(s.c.cr(), x, sea - 0.4 - i * 0.5 + std::sin(x * 3 + i) * 0.06);
        s.c.rgb(255, 255, 255, 0.35);
        cairo_set_line_width(s.c.cr(), 0.04);
        cairo_stroke(s.c.cr());
    }
    // A gentle shore between the home screen's two rows of buttons, so it crosses none of them.
    cairo_move_to(s.c.cr(), -s.w(), -s.h());
    // The sand is drawn after the sea and its waves because it has to cover them below about y =
    // -3.75.
    for (double x = -s.w(); x <= s.w(); x += 0.1) cairo_line_to(s.c.cr(), x, -3.75 + std::sin(x * 0.8) * 0.1);
    cairo_line_to(s.c.cr(), s.w(), -s.h());
    cairo_close_path(s.c.cr());
    s.fill(249, 229, 199);
    // Placed from the top right corner: with radius 0.8 it stays 0.4 clear of the side and 0.6
    // clear of the top.
    s.c.circle(s.w() - 1.2, s.h() - 1.4, 0.8);
    s.fill(255, 200, 50);
}

void boyslife(Scene& s) {
    s.gradient(0.68, 0.81, 0.95, 0.45, 0.65, 0.92);
    for (int i = 0; i < 6; ++i) {  // clouds
        double x = s.rx(), y = s.ry();
        // Four overlapping puffs centred on x, every other one raised by 0.15, filled together as
        // one cloud.
        for (int k = 0; k < 4; ++k) s.c.circle(x + k * 0.3 - 0.45, y + (k % 2) * 0.15, 0.32);
        s.fill(255, 255, 255, 0.8);
    }
    for (int i = 0; i < 3; ++i) {  // kites
        // The heights are fixed steps of 3.5 down from half the upper half, so the kites never
        // overlap vertically by chance; x alone is random, held to the middle 80 percent of the
        // width.
        double x = s.rx() * 0.8, y = s.h() * 0.5 - i * 3.5;
        cairo_move_to(s.c.cr(), x, y + 0.6);
        cairo_line_to(s.c.cr(), x + 0.4, y);
        cairo_line_to(s.c.cr(), x, y - 0.7);
        cairo_line_to(s.c.cr(), x - 0.4, y);
        cairo_close_path(s.c.cr());
        s.fill(i == 0 ? 230 : 250, i == 1 ? 80 : 180, i == 2 ? 220 : 40);
        cairo_move_to(s.c.cr(), x, y - 0.7);
        cairo_curve_to(s.c.cr(), x + 0.3, y - 1.2, x - 0.3, y - 1.6, x, y - 2.1);
        s.c.rgb(60, 60, 60, 0.7);
        cairo_set_line_width(s.c.cr(), 0.02);
        cairo_stroke(s.c.cr());
    }
    // The grass goes on last and hides whatever clouds, kites or tails reach into the lowest 2.2
    // units.
    cairo_rectangle(s.c.cr(), -s.w(), -s.h(), 2 * s.w(), 2.2);
    s.fill(80, 170, 70);  // the grass of the playing field
}

void backschool(Scene& s) {
    s.fillAll(255, 253, 240);
    // All the rules are collected into one path and stroked once after the loop.
    for (double y = -s.h(); y < s.h(); y += 0.45) {
        cairo_move_to(s.c.cr(), -s.w(), y);
        cairo_line_to(s.c.cr(), s.w(), y);
    }
    s.c.rgb(120, 170, 230, 0.6);
    cairo_set_line_width(s.c.cr(), 0.02);
    cairo_stroke(s.c.cr());
    cairo_move_to(s.c.cr(), -s.w() + 0.9, -s.h());
    cairo_line_to(s.c.cr(), -s.w() + 0.9, s.h());
    s.c.rgb(230, 90, 90, 0.7);
    // Still uses the 0.02 line width set for the blue rules.
    cairo_stroke(s.c.cr());
    for (int i = 0; i < 8; ++i) {  // pencils
        cairo_save(s.c.cr());
        cairo_translate(s.c.cr(), s.rx(), s.ry());
        cairo_rotate(s.c.cr(), s.r(0, 2 * PI));
        // The parts meet end to end along x: eraser from -0.72 to -0.6, body to 0.4, tip to 0.62.
        // They are filled inside the save and restore because all three need the same turned
        // origin.
        cairo_rectangle(s.c.cr(), -0.6, -0.07, 1.0, 0.14);
        s.fill(250, 200, 60);
        cairo_move_to(s.c.cr(), 0.4, -0.07);
        cairo_line_to(s.c.cr(), 0.62, 0);
        cairo_line_to(s.c.cr(), 0.4, 0.07);
        cairo_close_path(s.c.cr());
        s.fill(240, 210, 160);
        cairo_rectangle(s.c.cr(), -0.72, -0.07, 0.12, 0.14);
        s.fill(240, 130, 150);
        cairo_restore(s.c.cr());
    }
}

void halloween(Scene& s) {
    s.gradient(0.0, 0.19, 0.17, 0.0, 0.08, 0.07);
    s.c.circle(-1.8, s.h() - 2.0, 1.1);
    s.fill(250, 240, 200);
    // Covers the moon's upper right with a dark disc, leaving a crescent. Its colour has to stay
    // close to the sky gradient at that height, or the disc itself shows.
    s.c.circle(-1.4, s.h() - 1.8, 1.0);
    s.fill(0, 40, 36);             // a crescent moon
    for (int i = 0; i < 7; ++i) {  // bats
        // The lower limit of 0 keeps the bats in the upper half, above the hill.
        double x = s.rx(), y = s.r(0, s.h()), sz = s.r(0.25, 0.5);
        cairo_move_to(s.c.cr(), x, y);
        cairo_curve_to(s.c.cr(), x - sz * 0.5, y + sz * 0.6, x - sz, y + sz * 0.2, x - sz * 1.4, y + sz * 0.5);
        cairo_curve_to(s.c.cr(), x - sz, y - sz * 0.1, x - sz * 0.5, y - sz * 0.2, x, y - sz * 0.15);
        cairo_curve_to(s.c.cr(), x + sz * 0.5, y - sz * 0.2, x + sz, y - sz * 0.1, x + sz * 1.4, y + sz * 0.5);
        cairo_curve_to(s.c.cr(), x + sz, y + sz * 0.2, x + sz * 0.5, y + sz * 0.6, x, y);
        s.fill(10, 10, 15);
    }
    cairo_move_to(s.c.cr(), -s.w(), -s.h());
    for (double x = -s.w(); x <= s.w(); x += 0.1) cairo_line_to(s.c.cr(), x, -4.2 + std::sin(x * 1.3) * 0.3);
    cairo_line_to(s.c.cr(), s.w(), -s.h());
    cairo_close_path(s.c.cr());
    s.fill(5, 20, 18);
    // Gravestones leaning in the grass, in the gaps between the home screen's columns of
    // buttons (the picture is drawn about 1.17 times larger, so the columns fall at 0.75 and
    // 2.26 here), dark and crossed so they read as part of the hill and never as a button.
    const double graves[][3] = {{0, -4.17, -0.08}, {-1.5, -4.49, 0.1}, {1.5, -3.91, 0.06}};  // x, y on the hill, lean
    // The heights in the table follow the hill's curve: at x = 1.5 it gives -4.2 + 0.3 *
    // sin(1.95), about -3.92, against -3.91 here. If the curve changes, the stones must be moved
    // with it.
    for (const auto& g : graves) {
        cairo_t* cr = s.c.cr();
        cairo_save(cr);
        cairo_translate(cr, g[0], g[1]);
        cairo_rotate(cr, g[2]);
        cairo_move_to(cr, -0.2, -0.3);  // a slab with a round top
        cairo_line_to(cr, -0.2, 0.12);
        // Going from PI down to 0 passes over the top of the slab. cairo_arc would go the other
        // way round and cut a hollow into it.
        cairo_arc_negative(cr, 0, 0.12, 0.2, PI, 0);
        cairo_line_to(cr, 0.2, -0.3);
        cairo_close_path(cr);
        s.fill(28, 44, 42);
        cairo_rectangle(cr, -0.025, -0.12, 0.05, 0.3);  // the cross cut into it
        cairo_rectangle(cr, -0.1, 0.06, 0.2, 0.05);
        s.fill(8, 22, 20);
        cairo_restore(cr);
        // Drawn after the restore so the blades stand upright beside a leaning stone. They take
        // the hill's colour and start at 0.32 below the stone's origin, just under its foot at
        // 0.3.
        for (int k = -2; k <= 2; ++k) {  // grass over its foot
            cairo_move_to(cr, g[0] + k * 0.09 - 0.04, g[1] - 0.32);
            cairo_line_to(cr, g[0] + k * 0.09 + 0.01, g[1] - 0.16 - 0.04 * (k % 2 == 0));
            cairo_line_to(cr, g[0] + k * 0.09 + 0.05, g[1] - 0.32);
            cairo_close_path(cr);
            s.fill(5, 20, 18);
        }
    }
}

void christmas(Scene& s) {
    s.gradient(0.0, 0.19, 0.17, 0.05, 0.10, 0.20);
    for (int i = 0; i < 150; ++i) {
        s.c.circle(s.rx(), s.ry(), s.r(0.02, 0.07));
        s.fill(255, 255, 255, s.r(0.4, 0.9));
    }
    // Slim firs along the bottom, in the gaps between the home screen's columns of buttons
    // and beyond the outer ones, so none stands behind a button.
    for (double x : {-3.3, -1.5, 0.0, 1.5, 3.3}) {
        // The same height as the top of the snow drawn below; change both together.
        const double base = -4.6;
        // Tiers go from top to bottom, each 0.45 lower and 0.08 wider on each side. The lowest
        // ends at -4.9, under the snow line, so the snow must be drawn after the trees.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(s.c.cr(), x, base + 1.7 - k * 0.45);
            cairo_line_to(s.c.cr(), x - 0.24 - k * 0.08, base + 0.6 - k * 0.45);
            cairo_line_to(s.c.cr(), x + 0.24 + k * 0.08, base + 0.6 - k * 0.45);
            cairo_close_path(s.c.cr());
            s.fill(20, 90, 55);
        }
    }
    cairo_rectangle(s.c.cr(), -s.w(), -s.h(), 2 * s.w(), s.h() - 4.6);
    s.fill(240, 245, 255);
}

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> themedBackgroundNames() { return THEMES; }

// A name that matches none of the square themes gets the ordinary background size, even if it is
// no theme at all.
void themedBackgroundSize(std::string_view theme, int& width, int& height) {
    if (theme == "Lollipop")
        width = height = 1400;  // enlarged to 1.3 and turned around the wheel
    else if (theme == "Hearts" || theme == "Planets")
        width = height = 1280;
    else {
        width = BACKGROUND_WIDTH;
        height = BACKGROUND_HEIGHT;
    }
}

// An unknown name draws nothing and reports nothing.
void drawThemedBackground(const Canvas& c, std::string_view theme) {
    // A fresh generator seeded from the name means a theme's random numbers don't depend on which
    // scenes were drawn before it in the run.
    Scene s{c, std::mt19937(static_cast<unsigned>(std::hash<std::string_view>{}(theme)))};
    if (theme == "Hearts")
        hearts(s);
    else if (theme == "Leaves")
        leaves(s);
    else if (theme == "Lollipop")
        lollipop(s);
    else if (theme == "Pizza")
        pizza(s);
    else if (theme == "Birthday")
        birthday(s);
    else if (theme == "Animals")
        animals(s);
    else if (theme == "Planets")
        planets(s);
    else if (theme == "Summertime")
        summertime(s);
    else if (theme == "Boyslife")
        boyslife(s);
    else if (theme == "Backschool")
        backschool(s);
    else if (theme == "Halloween")
        halloween(s);
    else if (theme == "Christmas")
        christmas(s);
}

}  // namespace assetgen
