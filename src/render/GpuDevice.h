// Whether this process can reach a GPU at all, asked before any OpenGL is loaded.
#pragma once

namespace render {

/// False when OpenGL could only be a software rasteriser here (no GPU device to open).
bool gpuDeviceOpenable();

}  // namespace render
