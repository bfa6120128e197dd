// How work meant to run side by side is launched. The browser build has no threads: there
// the same std::async calls run deferred, one after another, when their results are taken.
#pragma once
#include <future>

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr std::launch SIDE_BY_SIDE = std::launch::deferred;
#else
inline constexpr std::launch SIDE_BY_SIDE = std::launch::async;
#endif

}  // namespace engine
