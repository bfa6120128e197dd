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
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Mesa X11 swrast", true}, Case{"LLVMPIPE", true},
                          Case{"Google SwiftShader", true}, Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}, Case{"virgl", false}, Case{"", false}})
        EXPECT_EQ(render::isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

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

    SDL_Surface* surface = SDL_GetWindowSurface(window.sdlWindow());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, shot.width());
    ASSERT_EQ(surface->h, shot.height());
    int different = 0;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], surface->format, &r, &g, &b);
            const render::Rgba want = shot.pixel(x, y);
            different += r != want.r || g != want.g || b != want.b;
        }
    }
    EXPECT_EQ(different, 0);
}
