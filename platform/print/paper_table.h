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
    kPaperLabels10 = 40,  // an A4 sheet of 2 x 5 labels
    kPaperLabels24 = 41,  // an A4 sheet of 3 x 8 labels
};

// Width and height of a paper in portrait orientation, in 0.1 mm.
struct PaperSize {
    uint16_t code;
    int32_t width;
    int32_t height;
};

// Whether a code names a manuscript-paper form.
constexpr bool IsManuscriptForm(uint16_t code) { return code >= kFirstManuscriptForm && code <= kLastManuscriptForm; }

// The size of a paper code; null for kPaperCustom and codes that name no paper. The size of a
// label paper is one label's: each page is printed onto a label of the sheet.
const PaperSize* FindPaperSize(uint16_t code);

// The sheet of a label paper: `across` x `down` labels of the paper's size on a portrait sheet,
// the first label's corner at (left, top), the next one across a label and `betweenAcross`
// further, the next one down a label and `betweenDown` further; all in 0.1 mm. Positions
// count from 0 along the rows, the top row first.
struct LabelSheet {
    uint16_t code;
    int32_t sheetWidth;
    int32_t sheetHeight;
    int32_t across;
    int32_t down;
    int32_t left;
    int32_t top;
    int32_t betweenAcross;
    int32_t betweenDown;

    int32_t Count() const { return across * down; }
};

// The label sheet of a paper code; null for a paper that is not a label sheet.
const LabelSheet* FindLabelSheet(uint16_t code);

// The corner of a label position (taken modulo the sheet's count) on its sheet, in 0.1 mm.
struct LabelCorner {
    int32_t x = 0;
    int32_t y = 0;
};
LabelCorner LabelCornerOf(const LabelSheet& sheet, int32_t position);

}  // namespace plat
