// The halo under an outlined text or icon: the picture's shape grown by a few pixels, in
// white (tinted when drawn). Made once from the picture's pixels, so an outline costs one
// more quad a frame.
#pragma once

struct SDL_Surface;

namespace render {

/// A new ARGB8888 surface `radiusPx` larger on each side than `source`, white, whose alpha
/// is the most of `source`'s alpha within `radiusPx` of each pixel. Null when it cannot be made.
SDL_Surface* haloSurface(SDL_Surface* source, int radiusPx);

}  // namespace render
