// One row of a turned picture cut into the pieces drawn differently: blended, opaque (no
// blending: what is under is replaced) or not drawn at all (clear there, or hidden later).
#pragma once

namespace render {

struct RowPiece {
    int from, to;  // pixels [from, to)
    bool opaque;
};

class RowPieces {
public:
    /// One piece [from, to); none when to <= from.
    void reset(int from, int to, bool opaque);
    /// Only what lies in [from, to) is kept.
    void keepWithin(int from, int to);
    /// What lies in [from, to) becomes opaque (or blended).
    void mark(int from, int to, bool opaque);
    /// What lies in [from, to) is not drawn.
    void remove(int from, int to);

    const RowPiece* begin() const { return pieces_; }
    const RowPiece* end() const { return pieces_ + count_; }
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    // Every operation adds at most two pieces; a row takes at most four of them.
    static constexpr int MAX_PIECES = 12;
    void replaceWithin(int from, int to, bool opaque, bool drawn);

    RowPiece pieces_[MAX_PIECES];
    int count_ = 0;
};

/// Where a point moving along a row, (p0 + x * dp, q0 + x * dq) from a centre, is nearer to
/// it than `radius`: x in (x1, x2). False when it never is.
bool chordOf(double p0, double dp, double q0, double dq, double radius, double& x1, double& x2);

}  // namespace render
