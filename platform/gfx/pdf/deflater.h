#pragma once
// Deflates the streams of a PDF (zlib format, fastest level): one compressor kept for the
// whole document, so a stream costs no set-up of its own.

#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

namespace plat::gfx::pdf {

class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The deflated bytes of data, valid until the next call; false when zlib fails or memory runs
    // out (nothing then is to be written).
    [[nodiscard]] bool Deflate(std::span<const uint8_t> data, std::span<const uint8_t>& deflated);

private:
    z_stream stream_{};
    bool ready_ = false;
    std::vector<uint8_t> out_;
};

}  // namespace plat::gfx::pdf
