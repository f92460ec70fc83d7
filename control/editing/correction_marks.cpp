// The line cursor's correction marks: the attributes of marked text, the deletion mark wrapped
// around deleted text, the stamp of a mark a corrector touches again, and the removal of a mark
// when its correction is accepted or cancelled, an accepted insertion's text taking the look of
// its neighbours.
#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "control/editing/common_attrs.h"
#include "control/editing/correction_record.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/clock.h"

namespace vlk {

namespace {

// The mark's first parameter holds the marked text, shown.
constexpr uint16_t kDeletionMarkTextKey = 0;
constexpr uint16_t kDeletionMarkTextShown = 1;
constexpr uint16_t kDeletionMarkFlagWord = 0;
// Records are read and written back this many at a time.
constexpr int32_t kAttrChunk = 128;
constexpr uint32_t kUnsetColor = 0xFFFFFFFFu;
constexpr uint16_t kUnsetFont = 0xFFFF;
// The strike-through kind of deleted text when the document has no correction setup.
constexpr uint32_t kDefaultStrikeThrough = 1;
// LineKinds packs each line's kind in four bits, the underline in bits 0 to 3 and the
// strike-through in bits 8 to 11, so clearing one leaves the other lines alone.
constexpr uint16_t kUnderLineMask = 0x000F;
constexpr uint16_t kStrikeThroughMask = 0x0F00;

}  // namespace

// A deletion sets just the strike-through and its colour, so the deleted text otherwise keeps its
// look. The other types replace the whole record with the inserted-text one.
void CParaCursor::SetCorrectionAttrs(CTextAttrRecord* records, int32_t n, int32_t type, const CCorrectionSetup* setup) {
    const CTextAttrRecord inserted = CCorrectionRecord::InsertedTextRecord(setup);
    for (int32_t i = 0; i < n; ++i) {
        CTextAttrRecord& record = records[i];
        if (type == kCorrectionDeletion) {
            record.SetStrikeThrough(setup != nullptr ? static_cast<uint32_t>(setup->deleteStrikeThroughType)
                                                     : kDefaultStrikeThrough);
            if (setup != nullptr) record.DecoColor = setup->deleteStrikeThroughColor;
            continue;
        }
        // The font is read before the record is overwritten, and is put back below only when it
        // was set.
        const uint16_t font = record.Font;
        record = inserted;
        if (type == kCorrectionInsertionKeepFont && font != kUnsetFont) record.Font = font;
    }
}

// Reads, alters and writes back the records in chunks, so 300 characters go as 128, 128 and 44.
// The result is n on success, otherwise the number finished before the failing chunk: 256 if the
// third fails, and those 256 stay changed. The type is a correction type when marking, but a
// mark's field kind when unmarking.
int32_t CParaCursor::ChangeCorrectionChars(int32_t pos, int32_t n, int32_t type, bool unmark) {
    if (accessor_ == nullptr || pos < 0 || n < 1) return 0;
    CCorrectionSetup setup;
    const CCorrectionSetup* known = GetCorrectionSetup(setup) ? &setup : nullptr;
    std::array<CTextAttrRecord, kAttrChunk> records{};
    for (int32_t done = 0; done < n;) {
        const int32_t count = std::min(kAttrChunk, n - done);
        if (accessor_->GetCharAttrs(pos + done, count, records.data()) != count) return done;
        if (unmark) {
            for (int32_t i = 0; i < count; ++i) {
                CTextAttrRecord& record = records[static_cast<size_t>(i)];
                if (type == CCorrectionRecord::kInsertionKind) {
                    record.LineKinds = static_cast<uint16_t>(record.LineKinds & ~kUnderLineMask);
                    record.Flags &= ~CTextAttrRecord::kUnderLinePresent;
                    record.CharColor = kUnsetColor;
                } else {
                    record.LineKinds = static_cast<uint16_t>(record.LineKinds & ~kStrikeThroughMask);
                    record.Flags &= ~CTextAttrRecord::kStrikeThroughPresent;
                }
                // Underline and strike-through share this one colour field, so it is reset for
                // both kinds.
                record.DecoColor = kUnsetColor;
            }
        } else {
            SetCorrectionAttrs(records.data(), count, type, known);
        }
        if (SetCharAttrs(pos + done, count, records.data(), false) != count) return done;
        done += count;
    }
    return n;
}

int32_t CParaCursor::MarkCorrectionChars(int32_t pos, int32_t n, int32_t type) {
    return ChangeCorrectionChars(pos, n, type, false);
}

int32_t CParaCursor::UnmarkCorrectionChars(int32_t pos, int32_t n, uint16_t kind) {
    return ChangeCorrectionChars(pos, n, kind, true);
}

// Expects the characters to carry the deletion attributes already, since it only puts the field
// around them; MarkSpanDeleted calls MarkCorrectionChars first. The 1 given to Build selects a
// deletion and is a separate numbering from the field kind.
int32_t CParaCursor::InsertCorrectionDeletion(int32_t pos, int32_t n, bool relayout) {
    CCorrectionSetup setup;
    const CCorrectionSetup* known = GetCorrectionSetup(setup) ? &setup : nullptr;
    const CCorrectionRecord data = CCorrectionRecord::Build(1, known, plat::CurrentClock().LocalTime());
    return WrapInField(pos, n, CCorrectionRecord::kDeletionKind, kDeletionMarkFlagWord, CCorrectionRecord::kFieldValue,
                       data.Units().data(), CCorrectionRecord::kUnitCount, kDeletionMarkTextKey, kDeletionMarkTextShown, relayout);
}

uint16_t CParaCursor::CorrectionKindAt(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    if (fields == nullptr || pos < 0 || !fields->IsFieldAt(pos)) return 0;
    const uint16_t kind = fields->GetFieldKind(pos);
    return kind == CCorrectionRecord::kInsertionKind || kind == CCorrectionRecord::kDeletionKind ? kind : 0;
}

// A mark starting at the index wins over one ending there, so between two adjoining marks the
// later one is chosen. ResolveCorrectionStep tells the caret's side by comparing the result with
// its index.
int32_t CParaCursor::CorrectionMarkAround(int32_t index) {
    if (index < 0) return -1;
    if (CorrectionKindAt(index) != 0) return index;
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    const int32_t before = fields != nullptr && index > 0 ? fields->FindFieldEndingAt(index, 0) : -1;
    return before >= 0 && CorrectionKindAt(before) != 0 ? before : -1;
}

int32_t CParaCursor::SetCorrectionText(int32_t pos, std::u16string_view text) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    const int32_t textStart = CorrectionKindAt(pos) != 0 ? GetFieldParamStart(pos) : -1;
    // A position that holds no correction mark arrives here as -1. The limit also keeps the step
    // back by kParamItemLength below from reaching a negative position.
    if (fields == nullptr || textStart < kParamItemLength) return 0;
    // New text takes the attributes of the old text's first character or, when the mark is empty,
    // those found just before the text's start.
    const int32_t recordAt = GetFieldParamTextLength(pos, 0) > 0 ? textStart : textStart - kParamItemLength;
    CTextAttrRecord record{};
    if (accessor_->GetCharAttrs(recordAt, 1, &record) != 1) return 0;
    const auto n = static_cast<int32_t>(text.size());
    const std::vector<CTextAttrRecord> records(std::max<size_t>(text.size(), kParamItemLength), record);
    // The line and the length are taken before the replacement, because the difference in length
    // afterwards tells how far the later text moved; it is negative when the text shrinks.
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t before = accessor_->GetLength();
    if (fields->ReplaceParamText(pos, 0, CTextFieldAccess::kVisibleParam, n, text.data(), records.data(), nullptr) == 0) {
        return ReportItemChange(pos, line, 0, false);
    }
    NoteInserted(pos, line, accessor_->GetLength() - before);
    return RelayoutParas(line, line);
}

int32_t CParaCursor::CorrectionCodeEnd(int32_t pos) {
    CTextFieldAccess* fields = accessor_ != nullptr ? accessor_->GetFieldAccess() : nullptr;
    const int32_t end = fields != nullptr ? fields->SkipFieldAndParams(pos) : -1;
    return end > pos ? end : -1;
}

bool CParaCursor::TouchCorrection(int32_t pos) {
    std::array<char16_t, CCorrectionRecord::kUnitCount> data{};
    CCorrectionRecord record;
    // Data of another length is left as it is. Without a setup the corrector's name is empty, so
    // only the time stamp changes.
    if (GetFieldDataLength(pos) != CCorrectionRecord::kUnitCount ||
        GetFieldData(pos, data.data(), CCorrectionRecord::kUnitCount) != CCorrectionRecord::kUnitCount ||
        !CCorrectionRecord::FromUnits({data.data(), data.size()}, record)) {
        return false;
    }
    CCorrectionSetup setup;
    record.AddCorrector(GetCorrectionSetup(setup) ? std::u16string_view(setup.corrector) : std::u16string_view(),
                        plat::CurrentClock().LocalTime());
    return SetFieldData(pos, CCorrectionRecord::kUnitCount, record.Units().data(), false) >= 0;
}

// Returns 1 once the mark is gone. ResolveCorrectionStep asks to keep the text for an accepted
// insertion or a cancelled deletion; otherwise the text goes with the mark. Attributes are changed
// before StripField, because the text is located through the mark's first parameter.
int32_t CParaCursor::ResolveCorrectionAt(int32_t pos, bool keepText, const CInputStyle* style) {
    const uint16_t kind = CorrectionKindAt(pos);
    if (kind == 0) return 0;
    if (!keepText) return RemoveField(pos, true) > 0 ? 1 : 0;
    // The text stays as plain text: an insertion's looks like its neighbours, else its
    // correction lines and colours go.
    if (kind == CCorrectionRecord::kInsertionKind && style != nullptr) {
        if (ApplyCommonAttrsToMark(*style, pos) == 0) return 0;
    } else {
        const int32_t textStart = GetFieldParamStart(pos);
        const int32_t textLength = GetFieldParamTextLength(pos, kDeletionMarkTextKey);
        if (textStart > pos && textLength > 0) static_cast<void>(UnmarkCorrectionChars(textStart, textLength, kind));
    }
    return StripField(pos, true) > 0 ? 1 : 0;
}

// Gives the marked text the attributes shared by the characters on both sides of the mark, turned
// into records by the input style. The records are prepared in memory and written by one call at
// the end, so an earlier failure leaves the text's attributes as they were.
int32_t CParaCursor::ApplyCommonAttrsToMark(const CInputStyle& style, int32_t pos) {
    constexpr char16_t kFirstCharacter = 32;
    if (accessor_ == nullptr || pos < 0) return 0;
    const int32_t textStart = GetFieldParamStart(pos);
    const int32_t textLength = GetFieldParamTextLength(pos, kDeletionMarkTextKey);
    if (textStart <= pos || textLength < 0) return 0;
    // The record of a neighbouring character; the default one where there is none (a break, an
    // item's end, the text's ends).
    auto neighbour = [&](int32_t at) {
        // A blank record on either side shares none of the plain fields, so a mark at the very
        // start or end of the text takes no such field from its one neighbour.
        CTextAttrRecord record = CTextAttrRecord::Blank();
        char16_t unit = 0;
        if (at >= 0 && at < accessor_->GetLength() && ReadChars(at, 1, &unit) == 1 && unit >= kFirstCharacter) {
            static_cast<void>(accessor_->GetCharAttrs(at, 1, &record));
        }
        return record;
    };
    const CTextAttrRecord common = CommonAttrs(neighbour(pos - 1), neighbour(CorrectionCodeEnd(pos)));
    // An empty mark has no records to change and counts as done, so ResolveCorrectionAt can still
    // strip it.
    if (textLength == 0) return 1;
    std::vector<char16_t> units;
    std::vector<CTextAttrRecord> records;
    try {
        units.resize(static_cast<size_t>(textLength));
        records.resize(static_cast<size_t>(textLength));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (ReadChars(textStart, textLength, units.data()) != textLength ||
        accessor_->GetCharAttrs(textStart, textLength, records.data()) != textLength ||
        style.MakeInsertRecords(common, units, records) != 1) {
        return 0;
    }
    return SetCharAttrs(textStart, textLength, records.data(), false) == textLength ? 1 : 0;
}

}  // namespace vlk
