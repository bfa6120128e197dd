// The opaque middle of a picture, and a turned picture drawn in parts looking like one.
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "render/OpaqueCore.h"
#include "render/SceneRenderer.h"
#include "harness/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
// An opaque blue disc on transparent corners, `hole` leaving one transparent pixel at its centre.
SDL_Surface* disc(int side, bool hole = false) {
    // The caller owns the surface and has to free it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    // The pitch counts bytes while this pointer steps over four-byte pixels, which is why rows are
    // indexed with pitch / 4.
    auto* px = static_cast<Uint32*>(s->pixels);
    // Distances are taken from pixel centres, hence the 0.5 added to x and y. Pixels outside the
    // disc keep the blue and have zero alpha, so only their alpha sets them apart.
    const float r = static_cast<float>(side) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            px[y * s->pitch / 4 + x] = std::hypot(x + 0.5f - r, y + 0.5f - r) <= r ? 0xFF0000FF : 0x000000FF;
    if (hole) px[(side / 2) * s->pitch / 4 + side / 2] = 0;
    return s;
}

// In ARGB8888 the alpha is the top eight bits of the pixel value.
Uint32 alphaAt(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 24; }
}  // namespace

TEST(OpaqueCore, IsTheOpaqueMiddleOfABigPictureOnly) {
    struct Case {
        const char* what;
        int side;
        bool hole, expectCore;
    };
    for (const Case& c : std::vector<Case>{{"a big disc", 400, false, true},
                                           {"a small disc", 200, false, false},
                                           {"a big disc with a hole in the middle", 400, true, true}}) {
        SDL_Surface* s = disc(c.side, c.hole);
        const render::OpaqueRing core = render::opaqueCore(s);
        // The 200 px disc is as opaque in its middle as the 400 px one; it is expected to have no
        // core because of its size alone.
        EXPECT_EQ(!core.empty(), c.expectCore) << c.what;
        EXPECT_EQ(!core.hole.empty(), c.hole) << c.what;
        if (!core.empty()) {
            // Every texel a filtered sample between the hole and the outer edge reaches is
            // opaque, and that is most of the square inside the disc.
            auto texel = [&](float f, bool up) { return static_cast<int>(up ? std::ceil(f * c.side) : std::floor(f * c.side)); };
            // Both rectangles are fractions of the picture's side, which texel() turns into whole
            // texels, rounding down or up as asked.
            const render::UvRect o = core.outer, h = core.hole;
            // Rounded outwards and widened by one texel, since a filtered sample at the edge also
            // blends in its neighbour. Edges at 0.125 and 0.875 of 400 are texels 50 and 350, so
            // 49 to 350 are tested. The clamps keep the reads inside the picture.
            for (int y = std::max(0, texel(o.v0, false) - 1); y < std::min(c.side, texel(o.v1, true) + 1); ++y)
                for (int x = std::max(0, texel(o.u0, false) - 1); x < std::min(c.side, texel(o.u1, true) + 1); ++x) {
                    // The hole is rounded inwards and narrowed by one texel, so the texels around
                    // its edge are tested too. A hole from 0.46875 to 0.53125 of 400 spans 187.5
                    // to 212.5, and only 189 to 210 are passed over.
                    const bool inHole = !h.empty() && x >= texel(h.u0, true) + 1 && x < texel(h.u1, false) - 1 && y >= texel(h.v0, true) + 1 &&
                                        y < texel(h.v1, false) - 1;
                    if (!inHole) ASSERT_EQ(alphaAt(s, x, y), 0xFFu) << c.what << " " << x << "," << y;
                }
            // The largest square inside a disc has sides of about 0.707 of the diameter, so 0.6
            // asks for most of it.
            EXPECT_GT(o.u1 - o.u0, 0.6f) << c.what;
            // The hole cut out for a single transparent pixel may be at most a tenth of the side,
            // here 40 texels, or little of the core would be left.
            if (!h.empty()) EXPECT_LT(h.u1 - h.u0, 0.1f) << c.what;
        }
        SDL_FreeSurface(s);
    }
}

// Through SDL's own renderer (as on a GPU): a turned disc is one seamless disc, its corners
// let the camera's colour through.
TEST(OpaqueCore, ATurnedDiscDrawnInPartsHasNoSeam) {
  for (bool hole : {false, true}) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    // This renderer draws straight into the target surface, so the test can read the result from
    // its pixels.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    TempFolder temp;
    const std::string file = temp.str() + "/disc.png";
    SDL_Surface* picture = disc(400, hole);
    ASSERT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
    SDL_FreeSurface(picture);
    // Declared outside the inner block because the component keeps its address: the sprite has to
    // outlive the engine.
    engine::Sprite sprite{"disc", file, 400, 400};
    {
        engine::Engine e;
        auto& cam = e.scene().create("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        // Green, a colour the disc does not contain, so a gap between the parts shows up as a
        // wrong pixel.
        cam.addComponent<engine::Camera>().backgroundColor = {0, 1, 0, 1};
        auto& o = e.scene().create("wheel");
        o.transform().setLocalScale({1.5f, 1.5f, 1});
        // A turn that is no multiple of 90 degrees makes the edges between the parts run slantwise
        // over the pixel grid, where a seam would appear.
        o.transform().setEulerAngles({0, 0, 30});
        o.addComponent<engine::SpriteRenderer>().sprite = &sprite;
        render::SceneRenderer scene(renderer, false);
        for (int i = 0; i < 3; ++i) {
            e.frame(1.0 / 60);
            scene.draw(e, {0, 0, 540, 960});
            SDL_RenderPresent(renderer);
        }
        const float radius = 400 * 1.5f / 100 * 75 / 2;  // pixels: 6 world units at 75 pixels each, halved
        int inside = 0;
        for (int y = 0; y < 960; y += 7)
            for (int x = 0; x < 540; x += 7) {
                const Uint32 p = static_cast<Uint32*>(target->pixels)[y * target->pitch / 4 + x];
                const float d = std::hypot(x + 0.5f - 270, y + 0.5f - 480);
                // Three pixels on either side of the rim are left unjudged, as blue and green
                // blend there. With a hole the same goes for the centre, where one texel is drawn
                // about 1.1 pixels wide (450 pixels for 400 texels).
                if (d < radius - 3 && (!hole || d > 3)) {
                    ++inside;
                    // The mask drops the alpha, so only the colour is compared.
                    ASSERT_EQ(p & 0xFFFFFF, 0x0000FFu) << "inside the disc at " << x << "," << y << (hole ? " (with a hole)" : "");
                } else if (d > radius + 3) {
                    ASSERT_EQ(p & 0xFFFFFF, 0x00FF00u) << "outside the disc at " << x << "," << y;
                }
            }
        // Guards against a loop that judged nothing: a disc of radius 225 sampled at every seventh
        // pixel both ways gives about 3,100 points.
        EXPECT_GT(inside, 1000);
    }
    // The inner block has ended by now, so the scene renderer is gone before the SDL renderer it
    // draws with, and that one goes before its target surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}
