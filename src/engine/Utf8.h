// Counting and cutting UTF-8 text by code points, never inside a sequence.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

size_t codePoints(std::string_view s);
/// The first `n` code points of `s` (all of it when shorter).
std::string firstCodePoints(std::string_view s, size_t n);
/// The longest start of `s` of at most `maxBytes` bytes that ends between two code points.
std::string_view firstBytes(std::string_view s, size_t maxBytes);

}  // namespace engine
