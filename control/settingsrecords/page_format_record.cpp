/*
 * Converts paper size, margins and orientation between the page layout and a 16-byte record whose
 * fields change places with the writing direction. Writing checks the paper first, then looks up
 * its code in the print value block. Reading undoes the placement, then rebuilds the block from
 * the dimensions just read. Both directions take the writing direction from the layout, so a
 * reader must have set it beforehand.
 */
#include <algorithm>
#include <array>

#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/record_units.h"
#include "control/settingsrecords/settings_codes.h"
#include "platform/print/paper_table.h"
#include "platform/print/print_value_block.h"

namespace vlk::settings_records {
namespace {

// Paper limits are in the layout's 1/100 mm and the dimension limits below in the record's 1/40
// mm; 42000 and 16800 are both 420 mm.
constexpr int32_t kMinPaper = 1000;
constexpr int32_t kMaxPaper = 42000;
constexpr int16_t kMinDimension = 4000;
constexpr int16_t kMaxDimension = 16800;

// The print value block's paper of each record paper code; record code 7 is a paper of the
// block's own.
constexpr std::array<uint16_t, 7> kPaperOfCode = {plat::kPaperB4,     plat::kPaperA4,    plat::kPaperB5,
                                                  plat::kPaperA5,     plat::kPaperLetter, plat::kPaperLegal,
                                                  plat::kPaperPostcard};
constexpr uint8_t kOwnPaperCode = 7;

// The code is the paper's index in the table, so reordering the table changes the meaning of
// stored records.
uint8_t RecordCodeOfPaper(uint16_t paper) {
    const auto found = std::find(kPaperOfCode.begin(), kPaperOfCode.end(), paper);
    return found == kPaperOfCode.end() ? kOwnPaperCode : static_cast<uint8_t>(found - kPaperOfCode.begin());
}

}  // namespace

int32_t WriteDocPageFormat(const CDocPageLayout& layout, Record<kPageFormatSize>& record) {
    // Rejecting before the fill leaves the caller's record untouched on failure.
    if (layout.PaperWidth < kMinPaper || layout.PaperWidth > kMaxPaper || layout.PaperHeight < kMinPaper ||
        layout.PaperHeight > kMaxPaper) {
        return kDocPaperRange;
    }
    const plat::PrintSettings print = plat::ReadPrintSettings(layout.PrintSetup);
    record.fill(0);
    record[0] = RecordCodeOfPaper(print.paperCode);
    const bool vertical = VerticalWriting(layout);
    // Vertical writing stores the orientation inverted: 1 in the block becomes 0 here, and
    // ReadDocPageFormat turns it back.
    record[1] = vertical ? (print.orientation != 1 ? 1 : 0) : static_cast<uint8_t>(print.orientation);
    record[2] = record[0] == kOwnPaperCode ? 1 : 0;
    // For horizontal A4, 21000 by 29700, the height goes first as 11880 and the width second as
    // 8400; vertical writing swaps them.
    const int32_t first = vertical ? layout.PaperWidth : layout.PaperHeight;
    const int32_t second = vertical ? layout.PaperHeight : layout.PaperWidth;
    const std::array<int32_t, 4> margins =
        vertical ? std::array{layout.TopMargin, layout.BottomMargin, layout.RightMargin, layout.LeftMargin}
                 : std::array{layout.LeftMargin, layout.RightMargin, layout.TopMargin, layout.BottomMargin};
    Put16(record, 4, LengthToRecord(first));
    Put16(record, 6, LengthToRecord(second));
    for (size_t i = 0; i < margins.size(); ++i) Put16(record, 8 + 2 * i, LengthToRecord(margins[i]));
    return kOk;
}

void ReadDocPageFormat(const Record<kPageFormatSize>& record, CDocPageLayout& layout) {
    const bool vertical = VerticalWriting(layout);
    // Clamping in record units keeps a damaged dimension within 100 to 420 mm; the margins below
    // are taken unclamped.
    const int32_t first = LengthFromRecord(std::clamp(Get16(record, 4), kMinDimension, kMaxDimension));
    const int32_t second = LengthFromRecord(std::clamp(Get16(record, 6), kMinDimension, kMaxDimension));
    layout.PaperWidth = vertical ? first : second;
    layout.PaperHeight = vertical ? second : first;
    std::array<int32_t, 4> margins{};
    for (size_t i = 0; i < margins.size(); ++i) margins[i] = LengthFromRecord(Get16(record, 8 + 2 * i));
    if (vertical) {
        layout.TopMargin = margins[0];
        layout.BottomMargin = margins[1];
        layout.RightMargin = margins[2];
        layout.LeftMargin = margins[3];
    } else {
        layout.LeftMargin = margins[0];
        layout.RightMargin = margins[1];
        layout.TopMargin = margins[2];
        layout.BottomMargin = margins[3];
    }

    plat::PrintSettings print = plat::ReadPrintSettings(layout.PrintSetup);
    // A code past the table or a set custom flag gives the custom paper, which keeps the index in
    // range.
    print.paperCode = record[0] < kPaperOfCode.size() && record[2] == 0 ? kPaperOfCode[record[0]]
                                                                     : uint16_t{plat::kPaperCustom};
    print.orientation = vertical ? (record[1] == 1 ? 0 : 1) : (record[1] == 1 ? 1 : 0);
    // The block keeps the paper in portrait, in 1/10 mm.
    print.paperWidth = std::min(layout.PaperWidth, layout.PaperHeight) / 10;
    print.paperHeight = std::max(layout.PaperWidth, layout.PaperHeight) / 10;
    plat::WritePrintSettings(layout.PrintSetup, print);
    // The kind is derived from the block, so this must follow WritePrintSettings.
    layout.PaperKind = plat::PaperKindOfBlock(layout.PrintSetup);
}

}  // namespace vlk::settings_records
