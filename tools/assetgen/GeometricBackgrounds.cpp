/*
 * Paints the numbered backgrounds in layers: an opaque base colour, one translucent pattern over
 * it, and a vignette on top. The number alone picks the palette, the pattern and its size. The
 * pattern functions share no state beyond the canvas, and they start and end outside the visible
 * area so that no edge shows a gap. Because they measure in world units, a canvas with fewer
 * pixels per unit gets the same picture in small.
 */
#include <cmath>
#include <random>

#include "Backgrounds.h"

namespace assetgen {

namespace {

constexpr double PI = 3.14159265358979;

// The base colour covers the whole canvas; a and b take turns in the pattern. Channels run from 0
// to 1.
struct Palette {
    double base[3], a[3], b[3];
};

// Deep tones, so the white HUD texts and the bright wheel stand out on every one.
constexpr Palette PALETTES[] = {
    {{0.07, 0.09, 0.20}, {0.13, 0.20, 0.42}, {0.25, 0.35, 0.65}}, {{0.16, 0.05, 0.18}, {0.35, 0.10, 0.36}, {0.55, 0.20, 0.50}},
    {{0.03, 0.16, 0.15}, {0.05, 0.30, 0.28}, {0.15, 0.48, 0.42}}, {{0.18, 0.07, 0.05}, {0.38, 0.14, 0.10}, {0.60, 0.28, 0.15}},
    {{0.08, 0.08, 0.09}, {0.18, 0.18, 0.22}, {0.32, 0.32, 0.38}}, {{0.05, 0.12, 0.05}, {0.12, 0.28, 0.10}, {0.30, 0.45, 0.15}},
};

void set(const Canvas& c, const double* rgb, double alpha = 1) { cairo_set_source_rgba(c.cr(), rgb[0], rgb[1], rgb[2], alpha); }

void stripes(const Canvas& c, const Palette& p, double width, double angleDeg) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rotate(cr, angleDeg * PI / 180);
    // Half the diagonal plus one stripe, so the corners stay covered at whatever angle the stripes
    // are turned.
    double reach = std::hypot(c.halfWidth(), c.halfHeight()) + width;
    int i = 0;
    for (double x = -reach; x < reach; x += width, ++i) {
        // Each stripe fills half its step and the base colour shows through the other half.
        cairo_rectangle(cr, x, -reach, width * 0.5, reach * 2);
        set(c, i % 2 ? p.a : p.b, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void triangles(const Canvas& c, const Palette& p, double side, std::mt19937& rng) {
    cairo_t* cr = c.cr();
    std::uniform_real_distribution<double> shade(0.3, 1.0);
    double h = side * std::sqrt(3.0) / 2;
    for (double y = -c.halfHeight() - h; y < c.halfHeight() + h; y += h) {
        // Rows below the centre have negative numbers. Their odd ones give a remainder of -1 and
        // shift left instead of right, which yields the same half-side stagger.
        int row = static_cast<int>(std::floor(y / h));
        double offset = (row % 2) * side / 2;
        for (double x = -c.halfWidth() - side; x < c.halfWidth() + side; x += side) {
            for (int up = 0; up < 2; ++up) {
                // The second triangle of a pair points up and sits half a side to the right, so
                // its left edge meets the right edge of the one pointing down.
                double x0 = x + offset + up * side / 2;
                cairo_move_to(cr, x0, up ? y + h : y);
                cairo_line_to(cr, x0 + side / 2, up ? y : y + h);
                cairo_line_to(cr, x0 - side / 2, up ? y : y + h);
                cairo_close_path(cr);
                set(c, up ? p.a : p.b, shade(rng) * 0.8);
                cairo_fill(cr);
            }
        }
    }
}

void hexagons(const Canvas& c, const Palette& p, double r) {
    cairo_t* cr = c.cr();
    double w = std::sqrt(3.0) * r;
    int row = 0;
    // Corners point up and down, so rows 1.5 radii apart interlock once every other row is shifted
    // by half a width. The 0.9 in the corner radius leaves the gaps between cells.
    for (double y = -c.halfHeight() - r; y < c.halfHeight() + r; y += 1.5 * r, ++row) {
        for (double x = -c.halfWidth() - w + (row % 2) * w / 2; x < c.halfWidth() + w; x += w) {
            cairo_new_sub_path(cr);
            for (int k = 0; k < 6; ++k)
                cairo_line_to(cr, x + std::cos((60 * k + 30) * PI / 180) * r * 0.9, y + std::sin((60 * k + 30) * PI / 180) * r * 0.9);
            cairo_close_path(cr);
            set(c, (row + static_cast<int>(x * 7)) % 3 ? p.a : p.b, 0.75);
            cairo_fill(cr);
        }
    }
}

void rings(const Canvas& c, const Palette& p, double spacing, double cx, double cy) {
    cairo_t* cr = c.cr();
    // The distance from the rings' centre to the farthest corner, so the first disc covers the
    // whole picture.
    double reach = std::hypot(c.halfWidth() + std::abs(cx), c.halfHeight() + std::abs(cy));
    int i = 0;
    // These are full discs painted from the largest inwards; the other order would bury the small
    // ones.
    for (double r = reach; r > 0; r -= spacing, ++i) {
        c.circle(cx, cy, r);
        set(c, i % 2 ? p.a : p.b, 0.85);
        cairo_fill(cr);
    }
}

void diamonds(const Canvas& c, const Palette& p, double size) {
    cairo_t* cr = c.cr();
    int i = 0;
    // Neighbouring diamonds touch only at their corners, so the base colour shows as diamonds
    // between them.
    for (double y = -c.halfHeight() - size; y < c.halfHeight() + size; y += size, ++i) {
        int j = 0;
        for (double x = -c.halfWidth() - size; x < c.halfWidth() + size; x += size, ++j) {
            cairo_move_to(cr, x, y + size / 2);
            cairo_line_to(cr, x + size / 2, y);
            cairo_line_to(cr, x, y - size / 2);
            cairo_line_to(cr, x - size / 2, y);
            cairo_close_path(cr);
            set(c, (i + j) % 2 ? p.a : p.b, 0.8);
            cairo_fill(cr);
        }
    }
}

void waves(const Canvas& c, const Palette& p, double spacing, double amplitude) {
    // Wavy stripes: each band lies between one wave line and the next.
    cairo_t* cr = c.cr();
    auto waveY = [&](double x, int i) { return -c.halfHeight() - spacing + i * spacing + std::sin(x * 2 + i * 0.7) * amplitude; };
    int bands = static_cast<int>(2 * c.halfHeight() / spacing) + 3;
    // Steps by two, so every second band is left in the base colour. With spacing 0.7 on a 12.8
    // unit view there are 18 + 3 = 21 lines to step through.
    for (int i = 0; i < bands; i += 2) {
        cairo_new_sub_path(cr);
        for (double x = -c.halfWidth(); x <= c.halfWidth() + 0.05; x += 0.05) cairo_line_to(cr, x, waveY(x, i));
        // Returns along the next wave line from right to left, which closes the band's outline
        // without crossing it.
        for (double x = c.halfWidth() + 0.05; x >= -c.halfWidth() - 0.05; x -= 0.05) cairo_line_to(cr, x, waveY(x, i + 1));
        cairo_close_path(cr);
        set(c, (i / 2) % 2 ? p.a : p.b, 0.8);
        cairo_fill(cr);
    }
}

}  // namespace

void drawGeometricBackground(const Canvas& c, int number) {
    // Seeding by number gives a preview the same triangle shades as its full picture.
    std::mt19937 rng(static_cast<unsigned>(number) * 7919u);
    const Palette& p = PALETTES[(number - 1) % 6];
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, -c.halfWidth(), -c.halfHeight(), c.halfWidth() * 2, c.halfHeight() * 2);
    set(c, p.base);
    cairo_fill(cr);
    int variant = (number - 1) / 6;  // 0..2: the same pattern kinds at other sizes
    // Adding the variant pairs each palette with a new pattern on every round: numbers 2, 8 and 14
    // share palette 1 but draw triangles, hexagons and rings.
    switch ((number - 1 + variant) % 6) {
        case 0: stripes(c, p, 0.9 + 0.5 * variant, 30 + 30 * variant); break;
        case 1: triangles(c, p, 1.2 + 0.5 * variant, rng); break;
        case 2: hexagons(c, p, 0.6 + 0.25 * variant); break;
        case 3: rings(c, p, 0.5 + 0.3 * variant, 0, 3.0 - variant * 3); break;
        case 4: diamonds(c, p, 0.8 + 0.4 * variant); break;
        default: waves(c, p, 0.7 + 0.3 * variant, 0.25 + 0.1 * variant); break;
    }
    // A soft vignette keeps the edges calm behind the HUD.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 1.5, 1, 0, 1.5, std::hypot(c.halfWidth(), c.halfHeight()));
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    // Beyond the outer circle cairo goes on with the last stop, so the far bottom corners stay at
    // 0.55 black.
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.55);
    cairo_rectangle(cr, -c.halfWidth(), -c.halfHeight(), c.halfWidth() * 2, c.halfHeight() * 2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace assetgen
