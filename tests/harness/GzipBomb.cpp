/*
 * Compresses a run of zeros with zlib through a 1 MiB input block and a 64 KiB output buffer, so
 * memory use follows the small compressed body and not the inflated size.
 */
#include "harness/GzipBomb.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

std::string gzipBomb(size_t inflatedBytes) {
    z_stream z{};
    constexpr int GZIP_WRAPPER = 16;  // windowBits + 16: a gzip header and trailer
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + GZIP_WRAPPER, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip bomb: deflateInit2 failed");
    const std::vector<unsigned char> zeros(size_t{1} << 20, 0);
    std::vector<unsigned char> out(size_t{1} << 16);
    std::string body;
    size_t left = inflatedBytes;
    int flush = Z_NO_FLUSH;
    do {
        // The same zero block is fed again once used up: 2.5 MiB goes in as 1, 1 and 0.5 MiB, the
        // last with Z_FINISH. A full output buffer means more may be pending, so the loop goes
        // round again.
        if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
            const size_t n = std::min(left, zeros.size());
            z.next_in = const_cast<unsigned char*>(zeros.data());
            z.avail_in = static_cast<uInt>(n);
            left -= n;
            if (left == 0) flush = Z_FINISH;
        }
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        body.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (!(flush == Z_FINISH && z.avail_out != 0));
    deflateEnd(&z);
    return body;
}
