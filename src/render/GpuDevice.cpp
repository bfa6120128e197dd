#include "render/GpuDevice.h"

#include <unistd.h>

#include <filesystem>
#include <string>

namespace render {

// Without a GPU device this process can open, OpenGL can only be a software rasteriser:
// finding that out by opening it would cost as much as the whole first frame.
bool gpuDeviceOpenable() {
    if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    }
    return false;
}

}  // namespace render
