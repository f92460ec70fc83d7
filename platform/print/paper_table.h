#pragma once
// The paper sizes that print value blocks name by code.

#include <cstdint>

namespace plat {

// Paper codes of print value blocks; 0 is a paper size of the block's own.
enum PaperCode : uint16_t {
    kPaperCustom = 0,
    kPaperA3 = 1,
    kPaperA4 = 2,
    kPaperA5 = 3,
    kPaperB4 = 4,  // JIS B4
    kPaperB5 = 5,  // JIS B5
    kPaperPostcard = 6,
    kPaperLetter = 7,
    kPaperLegal = 8,
};

// Width and height of a paper in portrait orientation, in 0.1 mm.
struct PaperSize {
    uint16_t code;
    int32_t width;
    int32_t height;
};

// The size of a paper code; null for kPaperCustom and codes that name no paper.
const PaperSize* FindPaperSize(uint16_t code);

}  // namespace plat
