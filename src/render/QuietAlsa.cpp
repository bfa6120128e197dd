#include "render/QuietAlsa.h"

#include <dlfcn.h>

namespace render {

namespace {
extern "C" void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);
}  // namespace

void quietAlsa() {
    // The same library SDL loads for its ALSA driver, so the handler reaches SDL's calls.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
    // Kept loaded: alsa-lib's handler must outlive every audio call.
}

}  // namespace render
