/*
 * Looks up paper sizes and label sheets in two constant tables and works out where a label sits on
 * its sheet. The tables are joined by paper code alone, so a sheet's entry needs a paper entry
 * that holds the size of one label.
 */
#include "platform/print/paper_table.h"

namespace plat {

namespace {

constexpr PaperSize kPaperSizes[] = {
    {kPaperA3, 2970, 4200},     {kPaperA4, 2100, 2970},       {kPaperA5, 1480, 2100},
    {kPaperB4, 2570, 3640},     {kPaperB5, 1820, 2570},       {kPaperPostcard, 1000, 1480},
    {kPaperLetter, 2159, 2794}, {kPaperLegal, 2159, 3556},
    {kPaperLabels10, 864, 508}, {kPaperLabels24, 700, 360},
};

constexpr LabelSheet kLabelSheets[] = {
    {kPaperLabels10, 2100, 2970, 2, 5, 140, 215, 92, 0},
    {kPaperLabels24, 2100, 2970, 3, 8, 0, 45, 0, 0},
};

}  // namespace

const PaperSize* FindPaperSize(uint16_t code) {
    for (const PaperSize& paper : kPaperSizes) {
        if (paper.code == code) return &paper;
    }
    return nullptr;
}

const LabelSheet* FindLabelSheet(uint16_t code) {
    for (const LabelSheet& sheet : kLabelSheets) {
        if (sheet.code == code) return &sheet;
    }
    return nullptr;
}

LabelCorner LabelCornerOf(const LabelSheet& sheet, int32_t position) {
    const PaperSize* label = FindPaperSize(sheet.code);
    const int32_t count = sheet.Count();
    if (label == nullptr || count < 1) return {};
    // C++ gives a negative remainder for a negative position, hence the second modulo. On the
    // 24-label sheet, -1 becomes cell 23, column 2 and row 7, with its corner at (1400, 2565).
    const int32_t cell = ((position % count) + count) % count;
    const int32_t column = cell % sheet.across;
    const int32_t row = cell / sheet.across;
    return {sheet.left + column * (label->width + sheet.betweenAcross), sheet.top + row * (label->height + sheet.betweenDown)};
}

}  // namespace plat
