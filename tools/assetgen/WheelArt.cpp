/*
 * Paints a wheel as layers from back to front, taking its geometry from a WheelDescription in
 * wheel units around the origin. Band shapes come from bandPoint(angle, t), where t runs from 0 at
 * the inner edge to 1 at the outer, so round and straight-sided wheels share the same code. Band
 * fills and symbols both derive their tag from a segment's colorIndex, which keeps them matched.
 */
#include "WheelArt.h"

#include <cmath>

#include "Symbols.h"

namespace assetgen {

// Walks the outer edge forwards and the inner edge back, so the closed path is a slice of the
// ring. A 60-degree span takes 120 steps, or 121 points per edge; a tiny span still gets two
// steps. The path is left for the caller to fill.
void bandPath(const Canvas& c, const WheelDescription& w, double fromDeg, double toDeg, double tInner, double tOuter) {
    // Half-degree steps: fine enough for the arcs, exact on straight sides.
    int steps = std::max(2, static_cast<int>(std::ceil((toDeg - fromDeg) * 2)));
    cairo_t* cr = c.cr();
    cairo_new_sub_path(cr);
    for (int i = 0; i <= steps; ++i) {
        auto p = w.bandPoint(static_cast<float>(fromDeg + (toDeg - fromDeg) * i / steps), tOuter);
        cairo_line_to(cr, p.x, p.y);
    }
    for (int i = steps; i >= 0; --i) {
        auto p = w.bandPoint(static_cast<float>(fromDeg + (toDeg - fromDeg) * i / steps), tInner);
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
}

namespace {

void drawBody(const Canvas& c, const WheelDescription& w) {
    WheelPalette pal = paletteFor(w.shape);
    c.polygon(w.outline);
    c.color(pal.body);
    // Keeps the outline in the context so that the stroke below can reuse it.
    cairo_fill_preserve(c.cr());
    c.color(pal.line);
    cairo_set_line_width(c.cr(), 0.07);
    cairo_stroke(c.cr());
}

void drawBand(const Canvas& c, const WheelDescription& w) {
    cairo_t* cr = c.cr();
    for (const auto& s : w.segments) {
        bandPath(c, w, s.startDeg, s.endDeg());
        c.color(WheelCatalog::colorForTag(WheelCatalog::tagForIndex(s.colorIndex, w.colors)));
        cairo_fill(cr);
    }
    // Soft shading along the edges gives the band depth without touching its middle.
    for (const auto& s : w.segments) {
        bandPath(c, w, s.startDeg, s.endDeg(), 0.86, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_fill(cr);
        bandPath(c, w, s.startDeg, s.endDeg(), 0, 0.1);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
        cairo_fill(cr);
    }
    // Dark seams between segments and along both edges.
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.1, 0.9);
    cairo_set_line_width(cr, 0.045);
    for (const auto& s : w.segments) {
        // One seam per segment is enough, since a segment's end is the next one's start.
        auto a = w.bandPoint(s.startDeg, 0), b = w.bandPoint(s.startDeg, 1);
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 0.06);
    for (double t : {0.0, 1.0}) {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 720; ++i) {
            auto p = w.bandPoint(i * 0.5f, static_cast<float>(t));
            cairo_line_to(cr, p.x, p.y);
        }
        cairo_close_path(cr);
        cairo_stroke(cr);
    }
}

void drawSymbols(const Canvas& c, const WheelDescription& w) {
    for (const auto& s : w.segments) {
        auto p = w.segmentMidPoint(s);
        WheelBand b = w.bandAt(s.midDeg());
        // A symbol takes 30% of the band's width, capped at 0.2: a band 0.5 wide gives 0.15. The
        // angle passed below is 0 for a segment at the top, at 90 degrees.
        double size = std::min(0.2, (b.outer - b.inner) * 0.3);
        drawSymbol(c, WheelCatalog::tagForIndex(s.colorIndex, w.colors), p.x, p.y, size, s.midDeg() - 90);
    }
}

}  // namespace

// The order decides what covers what: the body hides the inner parts of the decoration behind it,
// and the band covers centre pictures that reach under its inner edge.
void drawWheel(const Canvas& c, const WheelDescription& w) {
    drawDecorBehind(c, w);
    drawBody(c, w);
    drawDecorCentre(c, w);
    drawBand(c, w);
    drawSymbols(c, w);
    drawDecorRim(c, w);
}

}  // namespace assetgen
