// A cairo drawing surface in world units: 100 pixels per unit, y up, origin at the sprite's
// pivot (its centre), so art is drawn in the same frame the game places it in.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "engine/Math.h"

namespace assetgen {

class Canvas {
public:
    /// A transparent image of `widthPx` x `heightPx`; `unitsToPixels` is 100 for sprites
    /// shown at their natural size and smaller for previews of the same art.
    Canvas(int widthPx, int heightPx, double unitsToPixels = 100);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Half the visible width and height in world units.
    double halfWidth() const { return width_ / scale_ / 2; }
    double halfHeight() const { return height_ / scale_ / 2; }

    /// Writes the PNG through a temporary file, so a stopped build never leaves half a file.
    void save(const std::string& file) const;

    // Small helpers used by every kind of art.
    void color(engine::Color c, double alpha = 1) const;
    void rgb(int r, int g, int b, double alpha = 1) const;
    void circle(double x, double y, double r) const;
    void polygon(const std::vector<engine::Vec2>& points) const;
    void roundedRect(double x, double y, double w, double h, double r) const;
    void star(double x, double y, double outer, double inner, int points, double rotationDeg = 90) const;
    void heart(double x, double y, double size, double rotationDeg = 0) const;
    void fillPreserveStroke(double lineWidth, double r, double g, double b, double a = 1) const;

private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_, height_;
    double scale_;
};

/// Creates the file's folder, then draws it.
void ensureParentFolder(const std::string& file);

}  // namespace assetgen
