// A small gzip body that inflates to a great many zero bytes: what a hostile server sends to
// exhaust a client that inflates replies without a cap.
#pragma once
#include <cstddef>
#include <string>

std::string gzipBomb(size_t inflatedBytes);
