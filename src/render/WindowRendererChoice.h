// Which renderer draws into the window. A GPU's OpenGL renderer when there is a GPU; where
// OpenGL is a software rasteriser (llvmpipe, softpipe, swrast: Xvfb, a virtual machine, a
// machine without a driver) or no GPU renderer opens at all, our own software path draws
// straight onto the window's surface instead: the rasteriser costs a whole core for what our
// path draws in a millisecond or two. Without a GPU device to open (no /dev/dri node, no
// NVIDIA device) OpenGL is not even tried: it could only be a rasteriser, and loading one
// costs as long as the whole start-up.
//
// VANTRO_RENDERER=software or VANTRO_RENDERER=gpu in the environment overrides the choice.
#pragma once
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace render {

/// True for the OpenGL renderer string of a software rasteriser.
bool isSoftwareGl(std::string_view glRenderer);

struct WindowRenderer {
    SDL_Renderer* renderer = nullptr;
    /// Draw through the software path onto the window's surface (SDL_GetWindowSurface).
    bool softwarePath = false;
    /// What was chosen and why, for the log.
    std::string description;
};

/// Opens the window's renderer; renderer is null (with SDL's error) when none opens.
WindowRenderer openWindowRenderer(SDL_Window* window);

}  // namespace render
