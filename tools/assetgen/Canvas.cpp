/*
 * Wraps a cairo image so drawing code can work in world units and then write the result as a PNG.
 * The constructor installs the transform, the shape helpers only append to cairo's current path,
 * and a later fill or stroke paints that path. Colour, path and line settings live in the cairo
 * context, so even the const methods change what is drawn next.
 */
#include "Canvas.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979;
}

Canvas::Canvas(int widthPx, int heightPx, double unitsToPixels) : width_(widthPx), height_(heightPx), scale_(unitsToPixels) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
    cr_ = cairo_create(surface_);
    // The origin moves while units are still pixels, then the negative y scale turns y upwards. On
    // a 720 x 1280 canvas at 100, the point (3.6, 6.4) lands on pixel corner (720, 0), the top
    // right.
    cairo_translate(cr_, widthPx / 2.0, heightPx / 2.0);
    cairo_scale(cr_, unitsToPixels, -unitsToPixels);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::save(const std::string& file) const {
    ensureParentFolder(file);
    cairo_surface_flush(surface_);
    std::hash<std::thread::id> h;
    // The thread's hash in the name keeps two threads from writing the same temporary file.
    std::string tmp = file + ".tmp" + std::to_string(h(std::this_thread::get_id()));
    if (cairo_surface_write_to_png(surface_, tmp.c_str()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + file);
    std::filesystem::rename(tmp, file);
}

void Canvas::color(engine::Color c, double alpha) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a * alpha); }

void Canvas::rgb(int r, int g, int b, double alpha) const { cairo_set_source_rgba(cr_, r / 255.0, g / 255.0, b / 255.0, alpha); }

void Canvas::circle(double x, double y, double r) const {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * PI);
    cairo_close_path(cr_);
}

void Canvas::polygon(const std::vector<engine::Vec2>& points) const {
    if (points.empty()) return;
    cairo_new_sub_path(cr_);
    for (const auto& p : points) cairo_line_to(cr_, p.x, p.y);
    cairo_close_path(cr_);
}

void Canvas::roundedRect(double x, double y, double w, double h, double r) const {
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr_, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr_);
}

// Alternates outer and inner corners, so 5 points give 10 corners 36 degrees apart. The first is a
// tip at rotationDeg; 90 points it straight up.
void Canvas::star(double x, double y, double outer, double inner, int points, double rotationDeg) const {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        double a = rotationDeg * PI / 180 + i * PI / points;
        double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr_, x + std::cos(a) * r, y + std::sin(a) * r);
    }
    cairo_close_path(cr_);
}

void Canvas::heart(double x, double y, double size, double rotationDeg) const {
    // Two lobes and a point, `size` tall, the point downwards before rotation.
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, rotationDeg * PI / 180);
    cairo_scale(cr_, size, size);
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, 0, -0.5);
    cairo_curve_to(cr_, -0.15, -0.3, -0.55, -0.1, -0.5, 0.2);
    cairo_curve_to(cr_, -0.45, 0.5, -0.1, 0.55, 0, 0.3);
    cairo_curve_to(cr_, 0.1, 0.55, 0.45, 0.5, 0.5, 0.2);
    cairo_curve_to(cr_, 0.55, -0.1, 0.15, -0.3, 0, -0.5);
    cairo_close_path(cr_);
    // Restoring drops the transform but keeps the path, whose points were already transformed when
    // added, so the caller can fill it in its own frame.
    cairo_restore(cr_);
}

// Fills with the source colour set before the call; the outline's colour then stays as the current
// source.
void Canvas::fillPreserveStroke(double lineWidth, double r, double g, double b, double a) const {
    cairo_fill_preserve(cr_);
    cairo_set_source_rgba(cr_, r, g, b, a);
    cairo_set_line_width(cr_, lineWidth);
    cairo_stroke(cr_);
}

void ensureParentFolder(const std::string& file) { std::filesystem::create_directories(std::filesystem::path(file).parent_path()); }

}  // namespace assetgen
