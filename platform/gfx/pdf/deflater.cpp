/*
 * Compresses each stream in a single call into a buffer that is kept and only grows, so later
 * streams seldom allocate.
 */
#include "platform/gfx/pdf/deflater.h"

#include <libdeflate.h>

#include <new>

namespace plat::gfx::pdf {

Deflater::Deflater() : compressor_(libdeflate_alloc_compressor(1)) {}

Deflater::~Deflater() {
    if (compressor_) libdeflate_free_compressor(compressor_);
}

bool Deflater::Deflate(std::span<const uint8_t> data, std::span<const uint8_t>& deflated) {
    if (!compressor_) return false;
    const size_t bound = libdeflate_zlib_compress_bound(compressor_, data.size());
    try {
        // The bound is the largest size this input can compress to, so the call below cannot fail
        // for want of room.
        if (out_.size() < bound) out_.resize(bound);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t size = libdeflate_zlib_compress(compressor_, data.data(), data.size(), out_.data(), out_.size());
    if (size == 0) return false;
    deflated = std::span<const uint8_t>(out_.data(), size);
    return true;
}

}  // namespace plat::gfx::pdf
