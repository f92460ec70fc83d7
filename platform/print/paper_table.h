#pragma once
// The paper sizes that print value blocks name by code.

#include <cstdint>

namespace plat {

// Paper codes of print value blocks; 0 is a paper size of the block's own. Codes 1 to 6 name
// the manuscript-paper forms, whose size is the block's own too: a page's paper kind is its
// code plus 10, and kinds 11 to 16 draw the fixed manuscript grid, so no plain paper size may
// take them.
enum PaperCode : uint16_t {
    kPaperCustom = 0,
    kFirstManuscriptForm = 1,
    kLastManuscriptForm = 6,
    kPaperLetter = 7,
    kPaperLegal = 8,
    kPaperA3 = 17,
    kPaperA4 = 18,
    kPaperA5 = 19,
    kPaperB4 = 20,  // JIS B4
    kPaperB5 = 21,  // JIS B5
    kPaperPostcard = 22,
};

// Width and height of a paper in portrait orientation, in 0.1 mm.
struct PaperSize {
    uint16_t code;
    int32_t width;
    int32_t height;
};

// Whether a code names a manuscript-paper form.
constexpr bool IsManuscriptForm(uint16_t code) { return code >= kFirstManuscriptForm && code <= kLastManuscriptForm; }

// The size of a paper code; null for kPaperCustom and codes that name no paper.
const PaperSize* FindPaperSize(uint16_t code);

}  // namespace plat
