/*
 * Opens the window's renderer in at most two attempts: an accelerated SDL renderer, unless the
 * environment or a missing device rules it out, then SDL's software one. An OpenGL renderer has to
 * be created before it can be judged, because its name is read from the context it leaves current.
 * The reason for falling back is kept in why and ends up in the description.
 */
#include "render/WindowRendererChoice.h"

#include "render/GpuDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace render {

namespace {
constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER

std::string lowered(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The OpenGL renderer string behind an SDL renderer; empty for renderers that are not OpenGL.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    const std::string name = info.name;
    // Other backends, such as Direct3D or Metal, give an empty string, which isSoftwareGl does not
    // match, so they are accepted as GPU renderers.
    if (name != "opengl" && name != "opengles2" && name != "opengles") return "";
    // SDL's OpenGL renderers leave their context current on this thread after creating it.
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(GL_RENDERER_NAME) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "?";
}
}  // namespace

bool isSoftwareGl(std::string_view glRenderer) {
    const std::string r = lowered(glRenderer);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (r.find(soft) != std::string::npos) return true;
    return false;
}

WindowRenderer openWindowRenderer(SDL_Window* window) {
    const char* forced = std::getenv("VANTRO_RENDERER");
    // Unset and empty both mean the automatic choice. A value other than "software" or "gpu" skips
    // the two early checks but still rejects a software rasteriser.
    const std::string force = forced ? lowered(forced) : "";
    WindowRenderer out;
    std::string why = "no GPU renderer opens";
    const char* mesaSoftware = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (force.empty() && mesaSoftware && *mesaSoftware && std::string(mesaSoftware) != "0") {
        why = "LIBGL_ALWAYS_SOFTWARE is set";
    } else if (force.empty() && !gpuDeviceOpenable()) {
        why = "no GPU device to open";
    } else if (force != "software") {
        if (SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
            const std::string gl = glRendererOf(gpu);
            if (force == "gpu" || !isSoftwareGl(gl)) {
                out.renderer = gpu;
                out.description = "the " + rendererName(gpu) + " renderer" + (gl.empty() ? "" : " (" + gl + ")");
                return out;
            }
            // SDL allows one renderer per window, so this one has to go before the software
            // renderer is created below.
            SDL_DestroyRenderer(gpu);
            why = "OpenGL is the software rasteriser " + gl;
        }
    } else {
        why = "VANTRO_RENDERER=software";
    }
    // The window's surface must be plain memory shown by the windowing system, not a texture
    // of yet another OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    out.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    out.softwarePath = out.renderer != nullptr;
    out.description = "our software path onto the window (" + why + ")";
    return out;
}

}  // namespace render
