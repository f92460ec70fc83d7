// Typing in correction mode: the typed text goes into an insertion mark that records who typed
// it and when, instead of becoming plain text.
#include <array>
#include <new>
#include <vector>

#include "control/editing/correction_record.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_redraw.h"
#include "platform/base/clock.h"

namespace vlk {

namespace {

// The mark's first parameter holds the marked text, shown.
constexpr uint16_t kMarkTextKey = 0;
constexpr uint16_t kMarkTextShown = 1;
constexpr uint16_t kMarkFlagWord = 0;

}  // namespace

int32_t CEditParaCursor::OwnInsertionMarkEndingAt(int32_t position, std::u16string_view corrector) {
    const int32_t mark = FieldEndingAt(position);
    if (mark < 0 || FieldKindAt(mark) != CCorrectionRecord::kInsertionKind) return -1;
    std::array<char16_t, CCorrectionRecord::kUnitCount> data{};
    CCorrectionRecord record;
    const int32_t length = GetFieldData(mark, data.data(), CCorrectionRecord::kUnitCount);
    if (GetFieldDataLength(mark) != CCorrectionRecord::kUnitCount || length != CCorrectionRecord::kUnitCount ||
        !CCorrectionRecord::FromUnits({data.data(), data.size()}, record)) {
        return -1;
    }
    return record.HoldsCorrector(corrector) ? mark : -1;
}

int CEditParaCursor::InsertWithCorrection(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                          int32_t element) {
    CEditPublic* root = state_.GetEditRoot();
    CCorrectionSetup setup;
    const CCorrectionSetup* known = root != nullptr && root->DocumentSite().GetCorrectionSetup(setup) ? &setup : nullptr;
    const plat::SystemTime now = plat::CurrentClock().LocalTime();
    const CTextAttrRecord record = CCorrectionRecord::InsertedTextRecord(known);
    std::vector<CTextAttrRecord> records;
    try {
        records.assign(units.size(), record);
    } catch (const std::bad_alloc&) {
        SetEditError(edit_error::kNoMemory);
        return 0;
    }
    SeekPara(line);
    const int32_t position = FindPosNear(item, element);
    if (position < 0) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    CEditRedrawHints hints{};
    hints.FullLines = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, item, hints, pendingRelayout_.HasPending());
    const int32_t count = static_cast<int32_t>(units.size());
    const int32_t mark = known != nullptr ? OwnInsertionMarkEndingAt(position, known->corrector) : -1;
    int32_t caretIndex = -1;
    if (mark >= 0) {
        // The corrector's own mark ends right here: the text goes in at its end, before its end
        // mark, and the mark is stamped.
        const int32_t at = GetFieldEnd(mark) - 1;
        const int32_t inserted = at >= 0 ? InsertCharsAndAttrs(at, count, units.data(), records.data(), true) : 0;
        if (inserted <= 0) return 0;
        std::array<char16_t, CCorrectionRecord::kUnitCount> data{};
        CCorrectionRecord stamp;
        if (GetFieldData(mark, data.data(), CCorrectionRecord::kUnitCount) == CCorrectionRecord::kUnitCount &&
            CCorrectionRecord::FromUnits({data.data(), data.size()}, stamp)) {
            stamp.AddCorrector(known->corrector, now);
            static_cast<void>(SetFieldData(mark, CCorrectionRecord::kUnitCount, stamp.Units().data(), false));
        }
        caretIndex = GetFieldResultStart(mark);
    } else {
        const CCorrectionRecord data = CCorrectionRecord::Build(0, known, now);
        const int32_t inserted =
            InsertField(position, CCorrectionRecord::kInsertionKind, kMarkFlagWord, CCorrectionRecord::kFieldValue,
                        data.Units().data(), CCorrectionRecord::kUnitCount, kMarkTextKey, kMarkTextShown, count,
                        units.data(), &record, true);
        if (inserted <= 0) return 0;
        caretIndex = position + inserted;
    }
    FlushPendingRelayout(caret);
    NotifyCaretText(caretIndex);
    ReplaceCaretAfterEdit(caret);
    hints.RedrawToEnd = 1;
    tracker.Finish(*this, hints, caret.GetParaIndex(), -1);
    return 1;
}

}  // namespace vlk
