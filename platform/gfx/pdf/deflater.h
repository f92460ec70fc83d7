#pragma once
// Deflates the streams of a PDF (zlib format, libdeflate's fastest level: measured on printed
// pages, twice as fast as zlib's fastest and a little smaller). One compressor serves the whole
// document.

#include <cstdint>
#include <span>
#include <vector>

struct libdeflate_compressor;

namespace plat::gfx::pdf {

class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The deflated bytes of data, valid until the next call; false when the compressor could not
    // be made or memory runs out (nothing then is to be written).
    [[nodiscard]] bool Deflate(std::span<const uint8_t> data, std::span<const uint8_t>& deflated);

private:
    libdeflate_compressor* compressor_;
    std::vector<uint8_t> out_;
};

}  // namespace plat::gfx::pdf
