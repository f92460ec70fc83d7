/*
 * Converts the plain value records: print range, footnote and sheet split, page gap and base
 * sizes. Each writer starts from a zeroed record, so bytes it does not set are stored as 0, and
 * none of these converters reports an error. Lengths pass through the unit conversion, while
 * counts and codes are stored directly. The split converters also depend on the layout's writing
 * direction, which must be known before reading.
 */
#include <algorithm>
#include <limits>

#include "control/settingsrecords/page_setting_records.h"
#include "control/settingsrecords/record_units.h"

namespace vlk::settings_records {
namespace {

// Holds a value at the 16-bit limits instead of letting it wrap: 40000 is stored as 32767, where a
// plain cast would give -25536.
int16_t Hold16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Split codes of the footnote and sheet record.
constexpr uint8_t kSplitNone = 2;
// The layout's two-pages-on-one-sheet modes.
constexpr uint8_t kSideBySide = 1;
constexpr uint8_t kOneAboveOther = 2;
constexpr uint8_t kNoSplit = 0;

}  // namespace

Record<kPrintRecordSize> WritePrintRecord(const CDocPageLayout& layout) {
    Record<kPrintRecordSize> record{};
    Put16(record, 0, Hold16(layout.PrintCopy));
    Put16(record, 2, Hold16(layout.PrintStartPage));
    Put16(record, 4, Hold16(layout.PrintEndPage));
    Put16(record, 6, Hold16(layout.StartPageNumber));
    record[8] = layout.PrintNet;
    record[9] = 0;
    return record;
}

void ReadPrintRecord(const Record<kPrintRecordSize>& record, CDocPageLayout& layout) {
    layout.PrintCopy = Get16(record, 0);
    layout.PrintStartPage = Get16(record, 2);
    layout.PrintEndPage = Get16(record, 4);
    layout.StartPageNumber = Get16(record, 6);
    layout.PrintNet = record[8];
    layout.SimplePrint = record[9];
}

Record<kPrintRecordSize> DefaultPrintRecord() {
    Record<kPrintRecordSize> record{};
    // One copy, pages 1 to 10000, numbering from 1; the last two bytes stay 0.
    Put16(record, 0, 1);
    Put16(record, 2, 1);
    Put16(record, 4, 10000);
    Put16(record, 6, 1);
    return record;
}

Record<kSplitRecordSize> WriteSplitRecord(const CDocPageLayout& layout) {
    Record<kSplitRecordSize> record{};
    record[0] = layout.FootNote;
    record[1] = layout.FootNotePosition;
    record[2] = layout.FootNoteNumber;
    Put16(record, 4, LengthToRecord(layout.FootNoteMargin));
    const bool vertical = VerticalWriting(layout);
    // The code depends on the direction: side by side is 0 in horizontal writing and 1 in
    // vertical, and one above the other is the reverse. Any other mode becomes 2.
    record[8] = layout.DoublePrint == kSideBySide      ? (vertical ? 1 : 0)
                : layout.DoublePrint == kOneAboveOther ? (vertical ? 0 : 1)
                                                       : kSplitNone;
    record[10] = layout.ColorPrint;
    record[11] = layout.LockPrint;
    return record;
}

void ReadSplitRecord(const Record<kSplitRecordSize>& record, CDocPageLayout& layout) {
    layout.FootNote = record[0];
    layout.FootNotePosition = record[1];
    layout.FootNoteNumber = record[2];
    layout.FootNoteMargin = LengthFromRecord(Get16(record, 4));
    const bool vertical = VerticalWriting(layout);
    // Mirrors the mapping in WriteSplitRecord, so code 1 in vertical writing gives side by side
    // again. Codes other than 0 and 1 mean no split.
    layout.DoublePrint = record[8] == 0   ? (vertical ? kOneAboveOther : kSideBySide)
                         : record[8] == 1 ? (vertical ? kSideBySide : kOneAboveOther)
                                          : kNoSplit;
    layout.ColorPrint = record[10];
    layout.LockPrint = record[11];
}

Record<kGapRecordSize> WriteGapRecord(const CDocPageLayout& layout) {
    Record<kGapRecordSize> record{};
    Put16(record, 0, LengthToRecord(layout.CenterMargin));
    return record;
}

void ReadGapRecord(const Record<kGapRecordSize>& record, CDocPageLayout& layout) {
    layout.CenterMargin = LengthFromRecord(Get16(record, 0));
}

Record<kBaseSizesSize> WriteBaseSizes(const std::array<int16_t, 3>& sizes) {
    Record<kBaseSizesSize> record{};
    // Base sizes are already in record units, so they are stored without conversion: 135 stays
    // 135, at offsets 0, 2 and 4 in turn.
    for (size_t i = 0; i < sizes.size(); ++i) Put16(record, 2 * i, sizes[i]);
    return record;
}

std::array<int16_t, 3> ReadBaseSizes(const Record<kBaseSizesSize>& record) {
    return {Get16(record, 0), Get16(record, 2), Get16(record, 4)};
}

}  // namespace vlk::settings_records
