// Where OpenGL is a software rasteriser, or no GPU renderer opens (the dummy video driver
// here), the window is drawn by the software path onto its own surface, and shows exactly
// what a screenshot of the same frame shows.
#include "harness/SceneHarness.h"
#include "render/GameWindow.h"
#include "render/OffscreenRenderer.h"
#include "render/WindowRendererChoice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(WindowRendererChoice, SoftwareRasterisersAreToldFromGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true}, Case{"Software Rasterizer", true},
                          Case{"Mesa X11 swrast", true}, Case{"LLVMPIPE", true}, Case{"Google SwiftShader", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"virgl", false}, Case{"", false}})
        EXPECT_EQ(render::isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

namespace {
// Pixels of the game's rectangle in the window that differ from the screenshot.
int differencesFromShot(const render::GameWindow& window, const render::OffscreenRenderer& shot) {
    SDL_Surface* surface = SDL_GetWindowSurface(window.sdlWindow());
    const render::Viewport& v = window.viewport();
    if (!surface || v.width != shot.width() || v.height != shot.height()) return -1;
    int different = 0;
    for (int y = 0; y < v.height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + (v.y + y) * surface->pitch);
        for (int x = 0; x < v.width; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[v.x + x], surface->format, &r, &g, &b);
            const render::Rgba want = shot.pixel(x, y);
            different += r != want.r || g != want.g || b != want.b;
        }
    }
    return different;
}
}  // namespace

TEST(WindowRendererChoice, WithoutAGpuRendererTheWindowShowsWhatAScreenshotShows) {
    SceneHarness h;
    render::GameWindow window;
    std::string error;
    ASSERT_TRUE(window.open({}, error)) << error;
    EXPECT_TRUE(window.softwarePath()) << window.rendererDescription();
    EXPECT_NE(window.rendererDescription().find("software path"), std::string::npos) << window.rendererDescription();
    window.pollEvents(h.engine());
    h.step(30);  // the home screen, texts and pictures in place
    window.drawAndPresent(h.engine());
    render::OffscreenRenderer shot;
    ASSERT_TRUE(shot.render(h.engine(), error)) << error;
    ASSERT_GT(shot.distinctColours(), 20) << "the frame shows the home screen, not one colour";

    EXPECT_EQ(differencesFromShot(window, shot), 0);

    // A resized window has a new surface, drawn into just the same, bars around the game.
    SDL_SetWindowSize(window.sdlWindow(), 700, 1000);
    window.pollEvents(h.engine());
    h.step();
    window.drawAndPresent(h.engine());
    ASSERT_TRUE(shot.render(h.engine(), error)) << error;
    SDL_Surface* resized = SDL_GetWindowSurface(window.sdlWindow());
    ASSERT_EQ(resized->w, 700);
    ASSERT_EQ(resized->h, 1000);
    EXPECT_EQ(differencesFromShot(window, shot), 0);
}
