/*
 * Inserts linked fields into a text and keeps the document's numbering tables in step with them.
 * Both insert methods follow one path: test the position, turn it into a text index, store an undo
 * step, create the table entry, put in a field carrying that entry's id, renew results, then move
 * the caret, lay out and redraw. The class is itself the paragraph cursor, so its selected text
 * and line are shared state that PlaceOf must set before the field access is fetched.
 * CheckReferPoint changes no text and finds the numbering id that InsertReference later takes as
 * its target.
 */
#include "control/editing/numbering_insertion.h"

#include <array>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/linked_field_area.h"
#include "control/links/numbering_settings.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The attribute values: a computed result shown from the first parameter; a numbering also
// counts in its text's order.
constexpr uint32_t kNumberingFlags = 0x20100187;
// What the fields show until the numbering renders them.
constexpr std::array<char16_t, 1> kNumberPlaceholder = {u'2'};

}  // namespace

CNumberingInsertion::CNumberingInsertion(CEditPublic& edit) : CParaCursor(edit.GetLayoutState()), edit_(edit) {}

// SeekPara answers with the line it reached, so any other value than the requested line means that
// the line is missing. On success the cursor stays on the line, which the callers build on.
int32_t CNumberingInsertion::PlaceOf(const CTextPos& position) {
    if (SelectText(position.TextId) == 0 || SeekPara(position.Line) != position.Line) return -1;
    return GetPosInLine(position.Item, position.Element, false);
}

// The field takes its character attributes from the caret's input records and carries the link id
// as a single UTF-16 data unit. The line is sought again at the end because the insertion has
// changed the text under the cursor.
bool CNumberingInsertion::PutLinkedField(int32_t t, int32_t line, uint16_t kind, uint32_t flags, int16_t id) {
    std::array<CTextAttrRecord, 1> record{};
    edit_.GetCaret().FillInputRecords(record);
    const auto data = static_cast<char16_t>(id);
    if (InsertField(t, kind, linked_field::kWidthWord, flags, &data, 1, 0, CTextFieldAccess::kVisibleParam,
                    static_cast<int32_t>(kNumberPlaceholder.size()), kNumberPlaceholder.data(), record.data(),
                    false) <= 0) {
        return false;
    }
    return SeekPara(line) == line;
}

int32_t CNumberingInsertion::Check(const CTextPos& position) {
    return LinkedFieldInsertRefusal(edit_, position, linked_field_area::kNumbering);
}

int32_t CNumberingInsertion::CheckReference(const CTextPos& position) {
    return LinkedFieldInsertRefusal(edit_, position, linked_field_area::kReference);
}

int CNumberingInsertion::Insert(const CTextPos& position, int32_t level, int32_t fixedNumber, int32_t& code) {
    code = Check(position);
    if (code != 0) return 0;
    // Preset so that each early return below reports a failure without setting the code itself.
    code = kFailed;
    if (level < 0 || level >= kNumberingLevels) return 0;
    const int32_t t = PlaceOf(position);
    CTextFieldAccess* fields = SelectedTextFields(*this);
    CNumberingSettings* numbering = fields != nullptr ? fields->GetNumberingSettings() : nullptr;
    if (t < 0 || numbering == nullptr) return 0;
    // Stored after the refusals and before the first change, so that a refused call adds no step.
    if (CUndoJournal* journal = edit_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
    const NumberingAreaKey key = NumberingAreaKey::OfText(position.TextId);
    const CNumberingDef& current = numbering->CurrentFormat();
    // The format is selected only when the current one belongs to another area, and the caller
    // learns of that through kFormatSwitched on success.
    const bool switched = current.areaKind != key.kind || current.areaId != key.id;
    if (switched && numbering->SelectFormat(key.kind, key.id) != 1) return 0;
    // A number outside the range becomes -1, which stands for counting: 5 is stored as 5, while
    // 1000 and -3 both become -1.
    const bool fixed = fixedNumber >= 0 && fixedNumber <= CNumberingSettings::kNumberLimit;
    const int16_t id = numbering->AllocLinkId();
    // The entry is created before the field goes in, so that the id in the field already names a
    // record.
    if (id < 0 ||
        numbering->CreateLink(static_cast<int16_t>(level), fixed ? static_cast<int16_t>(fixedNumber) : int16_t{-1},
                              id) != 1) {
        return 0;
    }
    // Made before the text changes, so that it holds the caret as it was. Shift then accounts for
    // the inserted length, and Restore comes after the layout.
    CCaretKeeper caret(edit_);
    if (!PutLinkedField(t, position.Line, CNumberingSettings::kNumberingKind, kNumberingFlags, id)) return 0;
    // Relink takes the index of the field, so it can run only once the field is in the text.
    if (numbering->Relink(id, t, *fields, false) != 1) return 0;
    numbering->InvalidateFrom(t, key);
    // The numberings after it count on, and the references to them follow.
    RefreshDependentResults();
    // The length is measured after the refresh, since a rendered number may be longer than the
    // one-unit placeholder. With t at 40 and the field ending at 52, the shift is 12.
    caret.Shift(position.TextId, t, fields->SkipFieldAndParams(t) - t);
    // The end of -1 lets the layout run past this line, because numbers further down may have
    // changed too.
    if (SeekPara(position.Line) != position.Line || RelayoutParas(position.Line, -1) == 0) return 0;
    caret.Restore();
    edit_.RedrawView(0);
    code = switched ? kFormatSwitched : 0;
    return 1;
}

int32_t CNumberingInsertion::CheckReferPoint(const CTextPos& position, int16_t& numbering, int16_t& level) {
    if (const int32_t code = LinkedFieldAreaRefusal(position, GetState(), linked_field_area::kReferPoint); code != 0) {
        return code;
    }
    const int32_t t = PlaceOf(position);
    CTextFieldAccess* fields = SelectedTextFields(*this);
    if (t < 0 || fields == nullptr) return kFailed;
    // The search starts at the place itself and moves the index back to the numbering it finds. At
    // index 0 nothing can precede, and a hit at or after the place does not count.
    int32_t at = t;
    if (t == 0 || fields->FindFieldOfKindBackward(at, CNumberingSettings::kNumberingKind) == 0 || at >= t) {
        return kNoNumberingBefore;
    }
    // Only fields may stand between the numbering and the place.
    for (int32_t p = fields->SkipFieldAndParams(at); p != t;) {
        // Say the numbering ends at 30, another field covers 30 to 36 and the place is 36: the
        // walk goes from 30 to 36 and succeeds. A plain character at 30 is no field and ends it
        // with the refusal.
        if (p < 0 || p > t || !fields->IsFieldAt(p)) return kNoNumberingBefore;
        const int32_t next = fields->SkipFieldAndParams(p);
        // A step that does not advance would keep the loop running forever.
        if (next <= p) return kNoNumberingBefore;
        p = next;
    }
    char16_t id = 0;
    if (fields->GetFieldLinkData(at, CNumberingSettings::kNumberingKind, &id) != 1) return kNoNumberingBefore;
    numbering = static_cast<int16_t>(id);
    NumberingLink link;
    CNumberingSettings* settings = fields->GetNumberingSettings();
    level = settings != nullptr && settings->ReadLink(numbering, link) != 0 ? link.level : int16_t{-1};
    return 0;
}

int CNumberingInsertion::InsertReference(const CTextPos& position, int16_t target, int32_t& code) {
    code = CheckReference(position);
    if (code != 0) return 0;
    const int32_t t = PlaceOf(position);
    CTextFieldAccess* fields = SelectedTextFields(*this);
    CNumberingSettings* numbering = fields != nullptr ? fields->GetNumberingSettings() : nullptr;
    code = kFailed;
    if (t < 0 || numbering == nullptr) return 0;
    // The numbering referred to must still be there.
    NumberingLink link;
    if (numbering->ReadLink(target, link) == 0) {
        code = kNoNumberingBefore;
        return 0;
    }
    if (CUndoJournal* journal = edit_.GetControl().GetUndoJournal()) journal->StoreUndoStep();
    const int16_t id = numbering->AllocReferenceId();
    // The field carries the reference's own id, and the table entry made here leads from that id
    // to the target numbering.
    if (id < 0 || numbering->CreateReference(id, target) != 1) return 0;
    CCaretKeeper caret(edit_);
    if (!PutLinkedField(t, position.Line, CNumberingSettings::kReferenceKind, linked_field::kReferenceFlags, id)) {
        return 0;
    }
    RefreshFieldResult(t);
    caret.Shift(position.TextId, t, fields->SkipFieldAndParams(t) - t);
    // Only this line is laid out, because a new reference changes no other field's number.
    if (SeekPara(position.Line) != position.Line || RelayoutParas(position.Line, position.Line) == 0) return 0;
    caret.Restore();
    edit_.RedrawView(0);
    code = 0;
    return 1;
}

}  // namespace vlk
