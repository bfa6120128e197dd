// The browser's GPU is behind WebGL, not a device file. Even where WebGL is a software
// rasteriser (SwiftShader) it runs in the browser's own process: the game's frame costs a
// twentieth of what our software path costs it on the page's one thread.
#include "render/GpuDevice.h"

namespace render {

bool gpuDeviceOpenable() { return true; }

}  // namespace render
