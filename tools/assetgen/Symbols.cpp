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
// A plus sign: nothing like the square, even turned.
void cross(const Canvas& c, double x, double y, double r, double rotationDeg) {
    const double arm = r * 0.36;
    const double pts[12][2] = {{-arm, -r}, {arm, -r}, {arm, -arm}, {r, -arm}, {r, arm},   {arm, arm},
                               {arm, r},   {-arm, r}, {-arm, arm}, {-r, arm}, {-r, -arm}, {-arm, -arm}};
    const double a = rotationDeg * PI / 180, ca = std::cos(a), sa = std::sin(a);
    cairo_new_sub_path(c.cr());
    for (const auto& p : pts) cairo_line_to(c.cr(), x + p[0] * ca - p[1] * sa, y + p[0] * sa + p[1] * ca);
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
        cross(c, x, y, size * 1.05, rotationDeg);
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
