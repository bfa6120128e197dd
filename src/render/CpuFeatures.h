// What the CPU the game runs on can do, asked once: the software drawing picks its loops by it.
#pragma once

namespace render {

/// AVX2 is there (eight 32-bit pixels at once).
inline bool cpuHasAvx2() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace render
