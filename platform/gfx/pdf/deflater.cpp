#include "platform/gfx/pdf/deflater.h"

#include <new>

namespace plat::gfx::pdf {

Deflater::Deflater() { ready_ = deflateInit(&stream_, Z_BEST_SPEED) == Z_OK; }

Deflater::~Deflater() {
    if (ready_) deflateEnd(&stream_);
}

bool Deflater::Deflate(std::span<const uint8_t> data, std::span<const uint8_t>& deflated) {
    if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
    const uLong bound = deflateBound(&stream_, static_cast<uLong>(data.size()));
    try {
        if (out_.size() < bound) out_.resize(bound);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // zlib counts in 32-bit pieces: a larger stream is fed in turns.
    constexpr size_t kTurn = size_t{1} << 30;
    stream_.next_out = out_.data();
    stream_.avail_out = 0;
    size_t outLeft = out_.size(), inAt = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        const size_t inTurn = std::min(kTurn, data.size() - inAt);
        stream_.next_in = const_cast<Bytef*>(data.data() + inAt);
        stream_.avail_in = static_cast<uInt>(inTurn);
        const size_t outTurn = std::min(kTurn, outLeft);
        stream_.avail_out = static_cast<uInt>(outTurn);
        const bool last = inAt + inTurn == data.size();
        status = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
        inAt += inTurn - stream_.avail_in;
        outLeft -= outTurn - stream_.avail_out;
        if (status == Z_BUF_ERROR || (status == Z_OK && outTurn == 0)) return false;
    }
    if (status != Z_STREAM_END) return false;
    deflated = std::span<const uint8_t>(out_.data(), out_.size() - outLeft);
    return true;
}

}  // namespace plat::gfx::pdf
