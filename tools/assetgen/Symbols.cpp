#include "Symbols.h"

#include <cmath>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979;

void regular(const Canvas& c, double x, double y, double r, int sides, double rotationDeg) {
    cairo_new_sub_path(c.cr());
    for (int i = 0; i < sides; ++i) {
        double a = (rotationDeg + 90 + i * 360.0 / sides) * PI / 180;
        cairo_line_to(c.cr(), x + std::cos(a) * r, y + std::sin(a) * r);
    }
    cairo_close_path(c.cr());
}
}  // namespace

void symbolPath(const Canvas& c, std::string_view tag, double x, double y, double size, double rotationDeg) {
    if (tag == "RedBall")
        c.circle(x, y, size * 0.85);
    else if (tag == "GreenBall")
        regular(c, x, y - size * 0.1, size * 1.1, 3, rotationDeg);
    else if (tag == "YellowBall")
        regular(c, x, y, size * 1.05, 4, rotationDeg + 45);
    else if (tag == "BlueBall")
        regular(c, x, y, size * 1.05, 4, rotationDeg);
    else if (tag == "WhiteBall")
        c.star(x, y, size * 1.1, size * 0.5, 5, rotationDeg + 90);
}

void drawSymbol(const Canvas& c, std::string_view tag, double x, double y, double size, double rotationDeg) {
    symbolPath(c, tag, x, y, size, rotationDeg);
    cairo_set_source_rgba(c.cr(), 0.1, 0.1, 0.12, 0.8);
    cairo_set_line_width(c.cr(), size * 0.3);
    cairo_stroke(c.cr());
}

}  // namespace assetgen
