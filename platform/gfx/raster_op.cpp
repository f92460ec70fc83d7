#include "platform/gfx/raster_op.h"

#include "platform/util/word_packing.h"

namespace plat::gfx {

std::optional<uint8_t> RasterOpFromCode(uint32_t code) {
    if (code <= 0xFF) return static_cast<uint8_t>(code);
    if (code <= 0xFFFFFF) return ByteOf(code, 2);
    return std::nullopt;
}

std::optional<uint8_t> RasterOpFromBinary(int32_t binaryCode) {
    if (binaryCode < 1 || binaryCode > 16) return std::nullopt;
    // Bit (2 pen + dest) of binaryCode - 1 is the result for that pen and destination bit.
    const int table = binaryCode - 1;
    uint8_t rop = 0;
    for (int i = 0; i < 8; ++i) {
        const int pen = (i >> 2) & 1, dest = i & 1;
        if ((table >> (pen * 2 + dest)) & 1) rop |= static_cast<uint8_t>(1 << i);
    }
    return rop;
}

int32_t BinaryFromRasterOp(uint8_t rop) {
    // With S = P only the indices 0, 1 (P = S = 0) and 6, 7 (P = S = 1) matter.
    const int table = ((rop >> 0) & 1) | (((rop >> 1) & 1) << 1) | (((rop >> 6) & 1) << 2) | (((rop >> 7) & 1) << 3);
    return table + 1;
}

std::optional<Colour> ColourOnPaper(Colour colour, uint8_t rop) {
    if (rop == kRopCopy || rop == kRopPatternCopy) return colour;
    const uint32_t p = PixelOf(colour);
    const uint32_t paper = PixelOf(kWhite);
    const uint32_t result = CombineRasterOp(rop, p, p, paper) & 0xFFFFFF;
    if (result == paper && RasterOpReadsDest(rop)) return std::nullopt;
    return ColourOfPixel(result);
}

}  // namespace plat::gfx
