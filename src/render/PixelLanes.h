// Eight 32-bit pixels in an AVX2 register: the pieces every turned-picture loop mixes with.
// Only for functions compiled for AVX2 (callers check cpuHasAvx2() first).
#pragma once
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>

namespace render::lanes {

/// Each lane's weight in all four of its 16-bit channels, in the order unpack*_epi8 leaves pixels.
__attribute__((target("avx2"))) inline void spread(__m256i f, __m256i& lo, __m256i& hi) {
    const __m256i both = _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
    lo = _mm256_unpacklo_epi32(both, both);
    hi = _mm256_unpackhi_epi32(both, both);
}

/// (a * wa + b * wb) / 256 per 16-bit channel; wa + wb = 256, so no sum leaves 16 bits.
__attribute__((target("avx2"))) inline __m256i mix16(__m256i a, __m256i b, __m256i wa, __m256i wb) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, wa), _mm256_mullo_epi16(b, wb)), 8);
}

/// The texels at `at` (eight indexes) and each one's right neighbour, gathered as 64-bit pairs.
__attribute__((target("avx2"))) inline void gatheredPairs(const std::uint32_t* texels, __m256i at, __m256i& left, __m256i& right) {
    const auto* base = reinterpret_cast<const long long*>(texels);
    // Pixels 0-3 and 4-7, each as (texel, neighbour) pairs.
    const __m256i a = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(at), 4);
    const __m256i b = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(at, 1), 4);
    // Evens and odds, in the order 0 1 4 5 | 2 3 6 7, then put back in order.
    const __m256 even = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 odd = _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
    left = _mm256_permute4x64_epi64(_mm256_castps_si256(even), _MM_SHUFFLE(3, 1, 2, 0));
    right = _mm256_permute4x64_epi64(_mm256_castps_si256(odd), _MM_SHUFFLE(3, 1, 2, 0));
}

}  // namespace render::lanes
#endif
