/*
 * Cuts a row's pieces in one left-to-right pass per operation, which keeps them ordered and
 * disjoint. Marking and removing share replaceWithin, which changes only pixels already in a
 * piece, so gaps stay gaps. chordOf stands apart and solves where a row crosses a circle.
 */
#include "render/RowPieces.h"

#include <algorithm>
#include <cmath>

namespace render {

void RowPieces::reset(int from, int to, bool opaque) {
    count_ = 0;
    if (from < to) pieces_[count_++] = {from, to, opaque};
}

void RowPieces::keepWithin(int from, int to) {
    int n = 0;
    for (int i = 0; i < count_; ++i) {
        const RowPiece p{std::max(pieces_[i].from, from), std::min(pieces_[i].to, to), pieces_[i].opaque};
        if (p.from < p.to) pieces_[n++] = p;
    }
    count_ = n;
}

void RowPieces::mark(int from, int to, bool opaque) { replaceWithin(from, to, opaque, true); }

void RowPieces::remove(int from, int to) { replaceWithin(from, to, false, false); }

void RowPieces::replaceWithin(int from, int to, bool opaque, bool drawn) {
    if (from >= to) return;
    if (count_ + 2 > MAX_PIECES) {
        // No room to cut: drawing more, or blending, is never wrong; drawing opaque may be.
        if (drawn && !opaque)
            for (int i = 0; i < count_; ++i)
                if (pieces_[i].from < to && from < pieces_[i].to) pieces_[i].opaque = false;
        return;
    }
    RowPiece out[MAX_PIECES];
    int n = 0;
    for (int i = 0; i < count_; ++i) {
        const RowPiece p = pieces_[i];
        const int a = std::max(p.from, from), b = std::min(p.to, to);
        if (a >= b) {
            out[n++] = p;
            continue;
        }
        // Marking [3, 6) opaque in a blended [0, 10) gives [0, 3), [3, 6) and [6, 10): two more
        // pieces, the most one call can add.
        if (p.from < a) out[n++] = {p.from, a, p.opaque};
        if (drawn) out[n++] = {a, b, opaque};
        if (b < p.to) out[n++] = {b, p.to, p.opaque};
    }
    // Pieces of the same kind that touch are drawn as one.
    count_ = 0;
    for (int i = 0; i < n; ++i) {
        if (count_ > 0 && pieces_[count_ - 1].to == out[i].from && pieces_[count_ - 1].opaque == out[i].opaque)
            pieces_[count_ - 1].to = out[i].to;
        else
            pieces_[count_++] = out[i];
    }
}

bool chordOf(double p0, double dp, double q0, double dq, double radius, double& x1, double& x2) {
    // (p0 + x dp)^2 + (q0 + x dq)^2 = r^2, a quadratic in x.
    const double a = dp * dp + dq * dq, b = 2 * (p0 * dp + q0 * dq), c = p0 * p0 + q0 * q0 - radius * radius;
    if (radius <= 0) return false;
    // The point hardly moves along the row, so it is inside for every x or for none; the huge
    // bounds must be clamped before any conversion to int.
    if (a < 1e-18) {
        if (c >= 0) return false;
        x1 = -1e18;
        x2 = 1e18;
        return true;
    }
    // With p0 = -5, dp = 1, q0 = 3, dq = 0 and radius 5, b = -10 and c = 9, so disc = 64 and x
    // runs from 1 to 9. A tangent, disc = 0, counts as a miss.
    const double disc = b * b - 4 * a * c;
    if (disc <= 0) return false;
    const double root = std::sqrt(disc);
    x1 = (-b - root) / (2 * a);
    x2 = (-b + root) / (2 * a);
    return true;
}

}  // namespace render
