/*
 * Moves the content-line flags and head indents of the seven ranked styles between a style sheet
 * and one small record. Writing skips styles the sheet lacks and reduces indents to whole
 * characters in a byte. Reading first makes sure each style exists, then takes its indent from the
 * record or from the page's indent stops, as the record's mode says. In that second mode the
 * page's stops must therefore be filled in before the record is read.
 */
#include "control/settingsrecords/style_flags_record.h"

#include <algorithm>

#include "control/areas/unset_markers.h"
#include "control/settingsrecords/settings_codes.h"
#include "control/styles/layout_style_sheet.h"
#include "control/styles/page_pitch.h"

namespace vlk::settings_records {
namespace {

constexpr int32_t kRankCount = 7;
constexpr int16_t kIndentsFromRecord = 0;
constexpr int16_t kNoIndents = 1;
constexpr int16_t kIndentsFromStops = 2;

size_t FlagAt(int32_t rank) { return 2 + 2 * static_cast<size_t>(rank - 1); }
// Indents run backwards, from byte 23 for rank 1 down to byte 17 for rank 7, while the flags run
// forwards from 2 to 14.
size_t IndentAt(int32_t rank) { return 24 - static_cast<size_t>(rank); }

}  // namespace

Record<kStyleFlagsSize> WriteStyleFlags(const CLayoutStyleSheet& sheet, const CDocPageLayout& page) {
    Record<kStyleFlagsSize> record{};
    Put16(record, 0, kIndentsFromRecord);
    for (int32_t rank = 1; rank <= kRankCount; ++rank) {
        const CTextLayoutStyle* style = sheet.FindTextStyleRecord(CLayoutStyleSheet::IdOfRank(rank));
        // A style the sheet lacks leaves its flag and indent at 0, the same as a style with
        // neither.
        if (style == nullptr) continue;
        const bool content = style->ContentLine != unset_marker::kByte && style->ContentLine != 0;
        Put16(record, FlagAt(rank), content ? 1 : 0);
        // The markers must be ruled out before the arithmetic, or an unset indent would be written
        // as a real one.
        if (style->IndentMode == unset_marker::kByte || style->IndentHeadShiftBase == unset_marker::kLong) continue;
        int64_t indent = style->IndentHeadShiftBase;
        // Mode 1 holds a length, so it is divided by the character pitch: 1000 at a pitch of 300
        // gives 3. A pitch of 0 or less gives 0 instead of a division by zero.
        if (style->IndentMode == 1) {
            const int32_t pitch = BodyCharPitch(page);
            indent = pitch > 0 ? indent / pitch : 0;
        }
        record[IndentAt(rank)] = static_cast<uint8_t>(std::clamp<int64_t>(indent, 0, 255));
    }
    return record;
}

int32_t ReadStyleFlags(const Record<kStyleFlagsSize>& record, const CDocPageLayout& page, CLayoutStyleSheet& sheet) {
    const int16_t mode = Get16(record, 0);
    for (int32_t rank = 1; rank <= kRankCount; ++rank) {
        uint16_t id = 0;
        // The identifier is checked as well as the result, since the record addresses styles by
        // rank alone. A failure returns at once, and lower ranks keep what they were already
        // given.
        if (sheet.AddBuiltinTextStyle(rank, nullptr, &id, nullptr) == 0 || id != CLayoutStyleSheet::IdOfRank(rank)) {
            return kMissingLayout;
        }
        CTextLayoutStyle* style = sheet.FindTextStyleRecord(id);
        if (style == nullptr) return kMissingLayout;
        // Only 1 and 2 are special; any other mode takes the indents from the record, as 0 does.
        if (mode != kNoIndents) {
            int32_t indent = record[IndentAt(rank)];
            if (mode == kIndentsFromStops) {
                const size_t stop = static_cast<size_t>(rank - 1);
                // Rank 1 takes the first stop. The limit holds a stored count to the array's size,
                // and ranks beyond the last stop get 0.
                indent = stop < std::min<size_t>(page.Stop2Count, std::size(page.Stop2Positions))
                             ? page.Stop2Positions[stop]
                             : 0;
            }
            // Mode 0 marks the values as characters. Equal head and shift base mean no head shift.
            style->IndentMode = 0;
            style->IndentHead = indent;
            style->IndentHeadShiftBase = indent;
            style->IndentEnd = 0;
            style->IndentEndShiftBase = 0;
        }
        // A clear flag leaves ContentLine as it was, so reading can turn it on but not off.
        if (Get16(record, FlagAt(rank)) != 0) style->ContentLine = 1;
    }
    return kOk;
}

}  // namespace vlk::settings_records
