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
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/clock.h"

namespace vlk {

namespace {

// The mark's first parameter holds the marked text, shown.
constexpr uint16_t kMarkTextKey = 0;
constexpr uint16_t kMarkTextShown = 1;
constexpr uint16_t kMarkFlagWord = 0;

}  // namespace

bool CParaCursor::GetCorrectionSetup(CCorrectionSetup& setup) {
    CEditPublic* root = state_.GetEditRoot();
    return root != nullptr && root->DocumentSite().GetCorrectionSetup(setup);
}

int32_t CParaCursor::InsertCorrectionInsertion(int32_t pos, int32_t n, const char16_t* units, bool relayout) {
    CCorrectionSetup setup;
    const CCorrectionSetup* known = GetCorrectionSetup(setup) ? &setup : nullptr;
    const CCorrectionRecord data = CCorrectionRecord::Build(0, known, plat::CurrentClock().LocalTime());
    const CTextAttrRecord record = CCorrectionRecord::InsertedTextRecord(known);
    return InsertField(pos, CCorrectionRecord::kInsertionKind, kMarkFlagWord, CCorrectionRecord::kFieldValue,
                       data.Units().data(), CCorrectionRecord::kUnitCount, kMarkTextKey, kMarkTextShown, n, units,
                       &record, relayout);
}

int32_t CEditParaCursor::InsertionMarkEndingAt(int32_t position, int32_t& target) {
    // The layout shows a mark as one item: the caret stands before it or right after it, where
    // its text (before its end mark) takes what is typed. The mark starts within the current line.
    CTextFieldAccess* fields = GetTextAccessor() != nullptr ? GetTextAccessor()->GetFieldAccess() : nullptr;
    const int32_t start = GetParaStart();
    if (fields == nullptr || start < 0 || position <= start) return -1;
    const int32_t mark = fields->FindFieldEndingAt(position, start);
    if (mark < 0 || fields->GetFieldKind(mark) != CCorrectionRecord::kInsertionKind) return -1;
    target = position - kEndMarkLength;
    return mark;
}

bool CEditParaCursor::IsOwnCorrection(int32_t mark, std::u16string_view corrector, CCorrectionRecord& record) {
    std::array<char16_t, CCorrectionRecord::kUnitCount> data{};
    return GetFieldDataLength(mark) == CCorrectionRecord::kUnitCount &&
           GetFieldData(mark, data.data(), CCorrectionRecord::kUnitCount) == CCorrectionRecord::kUnitCount &&
           CCorrectionRecord::FromUnits({data.data(), data.size()}, record) && record.HoldsCorrector(corrector);
}

int CEditParaCursor::InsertWithCorrection(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                          int32_t element) {
    CCorrectionSetup setup;
    const bool known = GetCorrectionSetup(setup);
    std::vector<CTextAttrRecord> records;
    try {
        records.assign(units.size(), CCorrectionRecord::InsertedTextRecord(known ? &setup : nullptr));
    } catch (const std::bad_alloc&) {
        SetEditError(edit_error::kNoMemory);
        return 0;
    }
    SeekPara(line);
    CEditRedrawHints hints{};
    hints.FullLines = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, item, hints, pendingRelayout_.HasPending());
    // The spaces that reach a position beyond the line's text already make a mark of this
    // corrector, which the units join.
    int32_t padded = 0;
    const int32_t position = FindPosNear(item, element, &padded);
    if (position < 0) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    const int32_t count = static_cast<int32_t>(units.size());
    int32_t target = position;
    const int32_t mark = padded != 0 ? -1 : InsertionMarkEndingAt(position, target);
    CCorrectionRecord record;
    int32_t inserted = 0;
    if (padded != 0 || (mark >= 0 && known && IsOwnCorrection(mark, setup.corrector, record))) {
        // Into the corrector's own mark, which is stamped.
        inserted = InsertCharsAndAttrs(target, count, units.data(), records.data(), true);
        if (inserted <= 0) return 0;
        if (mark >= 0) {
            record.AddCorrector(setup.corrector, plat::CurrentClock().LocalTime());
            static_cast<void>(SetFieldData(mark, CCorrectionRecord::kUnitCount, record.Units().data(), false));
        }
    } else {
        // A new mark, after another corrector's mark as well.
        target = position;
        inserted = InsertCorrectionInsertion(target, count, units.data(), true);
        if (inserted <= 0) return 0;
    }
    FlushPendingRelayout(caret);
    NotifyCaretText(target + inserted);
    ReplaceCaretAfterEdit(caret);
    hints.RedrawToEnd = 1;
    tracker.Finish(*this, hints, caret.GetParaIndex(), -1);
    return 1;
}

}  // namespace vlk
