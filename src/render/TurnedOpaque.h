// The inside of an opaque untinted turned picture, many pixels at once where the CPU can
// (eight with AVX2), with the arithmetic of the one-at-a-time drawing: each channel mixed
// across, then down, in 16 bits; the same bytes.
#pragma once
#include <cstdint>
#include <vector>

namespace render {

/// Target pixels [from, to); empty when to <= from.
struct PixelRun {
    int from = 0, to = 0;
    bool empty() const { return to <= from; }
};

/// A picture's flat colour: for every 4x4 texels, the one opaque colour of the 16x16 texels
/// from there on (those inside the picture), or 0 where they differ or are not opaque. The
/// backgrounds and the wheels' discs are mostly flat colour: where every texel a few opaque
/// pixels sample is one colour they are that colour, found with one look-up, not the texels.
struct FlatBlocks {
    static constexpr int SHIFT = 2;   // a block is 4 texels a side
    static constexpr int REACH = 16;  // texels a side that one entry answers for
    int columns = 0, rows = 0;
    std::vector<std::uint32_t> colours;
    bool empty() const { return colours.empty(); }
};

/// The blocks of a picture (premultiplied texels), one pass over them.
FlatBlocks flatBlocksOf(const std::uint32_t* texels, int width, int height);

class TurnedOpaque {
public:
    /// `du`, `dv`: the 16.16 texel step from one target pixel to the next along a row; `flat`
    /// the picture's blocks, or null. `wide` false, or no vector unit to use: nothing is ever
    /// drawn here.
    TurnedOpaque(const std::uint32_t* texels, int width, int height, const FlatBlocks* flat, std::int64_t du, std::int64_t dv, bool wide);

    /// Of row pixels [from, to), the first at 16.16 texel position (u, v), draws those whose
    /// four texels all lie inside the picture, when there are enough of them in a row to be
    /// worth it; returns which it drew (the rest are left to the one-at-a-time drawing).
    PixelRun span(std::uint32_t* row, int from, int to, std::int64_t u, std::int64_t v) const;

    /// Pixels at once: 8, or 0 where this CPU (or this walk) has no wide path.
    int lanes() const { return lanes_; }

    /// Of pixels t = 0, 1, ... n - 1, those where lo <= f0 + t * df < hi.
    static PixelRun within(std::int64_t f0, std::int64_t df, std::int64_t lo, std::int64_t hi, int n);

private:
    const std::uint32_t* texels_;
    int width_, height_;
    const FlatBlocks* flat_;
    std::int64_t du_, dv_;
    int lanes_ = 0;
};

}  // namespace render
