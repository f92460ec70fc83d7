// The text-edit primitives of the line cursor that take fields apart or move text across their
// boundaries, the paragraphs that hold a code-32 item, and the indent and level keys of break
// runs.

#include <algorithm>
#include <array>

#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_insert_bracket.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

// The indent key: {unit, first head, first end, second head, second end}.
constexpr uint16_t kIndentPairsKey = 38;
// A stored value of any other length is not treated as two pairs, and EqualizeIndentPairs leaves
// it alone.
constexpr int32_t kIndentPairsUnits = 5;

// A missing accessor and a missing field access both come back as null, so the callers below need
// one test for both.
CTextFieldAccess* FieldAccessOfCursor(CTextAccessor* accessor) {
    return accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
}

}  // namespace

// The change is the text's length now less the length the caller took before its edit: 120 before
// and 113 now gives -7. A change of 0 sets no error here, unlike ReportItemChange, so the caller
// decides what it means. The shift is noted before the relayout, which needs the line table in
// step with the text.
int32_t CParaCursor::ReportMeasuredChange(int32_t pos, int32_t line, int32_t lengthBefore, bool relayout) {
    const int32_t change = accessor_->GetLength() - lengthBefore;
    if (change != 0) NoteInserted(pos, line, change);
    if (relayout) RelayoutParas(line, line);
    return change;
}

// Puts a field in place of n units and returns the net change of the text's length. That may be 0
// on success, as when 10 units give way to a field of 10, so only the error set on refusal tells
// the two apart.
int32_t CParaCursor::ReplaceWithField(int32_t pos, int32_t n, uint16_t kind, uint16_t word, uint32_t flags,
                                      const char16_t* data, int32_t dataLength, uint16_t key, uint16_t paramFlags,
                                      int32_t textLength, const char16_t* text, bool relayout) {
    CTextFieldAccess* fields = FieldAccessOfCursor(accessor_.get());
    if (fields == nullptr || pos < 0 || n < 0) return ReportItemChange(pos, -1, 0, false);
    // Line and length are both read before the edit, while the table still matches the text.
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t before = accessor_->GetLength();
    int32_t change = 0;
    int32_t redraw = 0;
    // The store takes flags before word, the reverse of this method's own parameters; both are
    // integers, so a swap would compile silently.
    if (!fields->ReplaceRangeWithField(pos, n, kind, flags, word, data, dataLength, key, paramFlags, textLength, text,
                                       change, redraw)) {
        return ReportItemChange(pos, line, 0, false);
    }
    // The measured change replaces the count the store gave, so the table shifts by exactly what
    // the text's length did.
    change = ReportMeasuredChange(pos, line, before, relayout);
    CEditPublic* root = state_.GetEditRoot();
    if (redraw != 0 && root != nullptr) {
        // The page is asked for after any relayout, so the redraw goes to where the line stands
        // now. A negative page outside the draft view redraws nothing.
        const int32_t page = GetParaPage(line);
        if (state_.IsDraftView()) {
            root->ViewSite().RedrawView(0);
        } else if (page >= 0) {
            root->ViewSite().RedrawPage(page);
        }
    }
    return change;
}

// Takes up to n units across the field's boundary and returns how many moved. The units only
// change sides, so a length change of 0 is noted, and the line is still laid out again on request.
int32_t CParaCursor::AbsorbIntoField(int32_t pos, int32_t n, int32_t direction, bool relayout) {
    CTextFieldAccess* fields = FieldAccessOfCursor(accessor_.get());
    if (fields == nullptr || pos < 0 || n < 1) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t moved = fields->MoveAcrossFieldBoundary(pos, n, direction, true);
    NoteInserted(pos, line, 0);
    if (relayout) RelayoutParas(line, line);
    if (moved < 1) SetError(kErrorStoreRefused);
    return moved;
}

// The reverse of AbsorbIntoField, with one more step: a field left empty by the move is removed.
// The result counts the units moved, not the change of the text's length.
int32_t CParaCursor::ReleaseFromField(int32_t pos, int32_t n, int32_t direction, bool relayout) {
    CTextFieldAccess* fields = FieldAccessOfCursor(accessor_.get());
    if (fields == nullptr || pos < 0 || n < 1) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t moved = fields->MoveAcrossFieldBoundary(pos, n, direction, false);
    if (moved < 1) return ReportItemChange(pos, line, 0, false);
    // Units put out before the field move its start on.
    const int32_t field = direction == 0 ? pos + moved : pos;
    // Measured after the move, so the change reported below is that of the emptied field alone.
    // With pos 40, direction 0 and 3 units moved, the field is looked for at 43; in the other
    // direction it is still at 40.
    const int32_t before = accessor_->GetLength();
    static_cast<void>(fields->RemoveFieldIfEmpty(field));  // a field with text left stays
    static_cast<void>(ReportMeasuredChange(field, line, before, relayout));
    return moved;
}

// Returns the number of units that went, as a positive count: a text going from 100 to 92 units
// has a change of -8 and gives 8. No change at all counts as a refusal.
int32_t CParaCursor::StripField(int32_t pos, bool relayout) {
    CTextFieldAccess* fields = FieldAccessOfCursor(accessor_.get());
    if (fields == nullptr || pos < 0 || !fields->IsFieldAt(pos)) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    const int32_t before = accessor_->GetLength();
    static_cast<void>(fields->StripField(pos));  // the length change tells what went
    const int32_t change = ReportMeasuredChange(pos, line, before, relayout);
    if (change == 0) SetError(kErrorStoreRefused);
    return -change;
}

// An element that is not found gives a negative position, which StripField turns into an error.
int32_t CParaCursor::StripFieldAtElement(int32_t item, int32_t element, bool relayout) {
    return StripField(GetPosInLine(item, element, false), relayout);
}

// newField is -1 unless the split sets it. No relayout is asked for here, so the caller has to lay
// the line out after a split.
int32_t CParaCursor::SplitFieldAt(int32_t pos, int32_t& newField) {
    newField = -1;
    CTextFieldAccess* fields = FieldAccessOfCursor(accessor_.get());
    if (fields == nullptr || pos < 0) return ReportItemChange(pos, -1, 0, false);
    const int32_t line = table_.FindPara(pos, current_);
    return ReportItemChange(pos, line, fields->SplitField(pos, newField), false);
}

// A negative answer from the store reads as 0, so the caller can size a buffer with it, and no
// error is set.
int32_t CParaCursor::GetFieldParamTextLength(int32_t pos, int32_t key) {
    CTextFieldAccess* fields = FieldAccessOfCursor(accessor_.get());
    return fields != nullptr && pos >= 0 ? std::max(fields->GetParamTextLength(pos, key), 0) : 0;
}

// Puts a new paragraph, the code-32 item and its break, in front of the current line. When the
// edit root offers a bracket, the insertion runs between its Begin and End calls. No lines are
// laid out here.
int CParaCursor::InsertItemParagraph(uint16_t firstWord, uint32_t value, uint16_t secondWord, const char16_t* payload,
                                     int32_t n, int32_t* count) {
    const int32_t start = GetParaStart();
    if (start < 0 || accessor_ == nullptr) {
        SetError(kErrorAtTextEnd);
        return 0;
    }
    // The document follows the new line with what is anchored at the current one.
    CEditPublic* root = state_.GetEditRoot();
    IParaInsertBracket* bracket = root != nullptr ? root->GetParaInsertBracket() : nullptr;
    const CALayoutKey key = bracket != nullptr ? GetParaLayoutKey(current_) : CALayoutKey{};
    // This also covers the case without a bracket, whose key stays at its default; the lines below
    // use bracket without a null test.
    if (key.Kind == 0) return InsertItemParagraphAt(start, firstWord, value, secondWord, payload, n, count);
    // Asked before the text is touched, so a refusal leaves nothing to undo.
    if (bracket->BeginParaInsert(key, GetParaPage(current_), current_, 1) == 0) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    const int inserted = InsertItemParagraphAt(start, firstWord, value, secondWord, payload, n, count);
    // The bracket is closed even when the insertion failed, so a Begin that succeeded has its End.
    // A failed End sets an error, but the result still tells that the paragraph went in.
    if (bracket->EndParaInsert() == 0 && inserted != 0) SetError(kErrorStoreRefused);
    return inserted;
}

// Works in two steps, item first and break behind it, and takes the item out again if the break is
// refused. count is written on success alone and includes the break: an item of 8 units gives 9.
int CParaCursor::InsertItemParagraphAt(int32_t start, uint16_t firstWord, uint32_t value, uint16_t secondWord,
                                       const char16_t* payload, int32_t n, int32_t* count) {
    int32_t length = 0;
    if (accessor_->InsertCode32(start, firstWord, value, secondWord, payload, n, length) == 0 || length < 1) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    const char16_t unit = u'\n';
    CTextAttrRecord record;
    FillDefaultAttrs(&record, 1);
    if (accessor_->InsertCharsWithAttrs(start + length, 1, &unit, &record) != 1) {
        static_cast<void>(accessor_->DeleteChars(start, length));  // rollback of the item just inserted
        SetError(kErrorStoreRefused);
        return 0;
    }
    NoteInserted(start, current_, length + 1);
    if (count != nullptr) *count = length + 1;
    return 1;
}

// Undoes InsertItemParagraph for the current line. An attribute block at the line's start is
// stepped over and stays in the text.
int CParaCursor::RemoveItemParagraph() {
    int32_t start = GetParaStart();
    if (start < 0 || accessor_ == nullptr) {
        SetError(kErrorAtTextEnd);
        return 0;
    }
    int32_t length = 0;
    if (ParseItemAt(start, length) == item_type::kAttrBlock) start += length;
    int32_t removed = 0;
    if (accessor_->DeleteCode32(start, removed) == 0 || removed < 1) {
        SetError(kErrorStoreRefused);
        return 0;
    }
    std::array<char16_t, 1> unit{};
    // With the item gone, its break has moved up to start. Only a line feed is taken, so other
    // text that follows is kept. An item of 8 units with its break is noted as -9.
    if (ReadChars(start, 1, unit.data()) == 1 && unit[0] == u'\n' && accessor_->DeleteChars(start, 1) == 1) ++removed;
    NoteInserted(start, current_, -removed);
    return 1;
}

// Copies the first pair over the second: {1, 10, 20, 5, 20} becomes {1, 10, 20, 10, 20}. Returns
// -1 when the store refuses, otherwise the units the text grew by, with 0 also meaning nothing to
// do. The growth is not noted here, so the caller must do that.
int32_t CParaCursor::EqualizeIndentPairs(int32_t pos) {
    std::array<char16_t, kIndentPairsUnits> indent{};
    int32_t count = 0;
    if (accessor_ == nullptr ||
        accessor_->GetAttrValue(pos, kIndentPairsKey, indent.data(), kIndentPairsUnits, count) == 0 || count != kIndentPairsUnits) {
        return 0;
    }
    if (indent[3] == indent[1] && indent[4] == indent[2]) return 0;
    indent[3] = indent[1];
    indent[4] = indent[2];
    int32_t delta = 0;
    return accessor_->SetAttrValue(pos, kIndentPairsKey, kIndentPairsUnits, indent.data(), delta) == 0 ? -1 : std::max(delta, 0);
}

// 0xFFFF stands for no style: no box context, a paragraph that does not load, or a negative id.
uint16_t CParaCursor::PageStyleIdAt(int32_t pos, int32_t line) {
    // A context of the line's box read at the position; the cursor stays where it stands.
    const int32_t start = table_.GetParaStart(line);
    const AreaContextPtr context = start < 0 ? nullptr : MakeBoxContext(GetParaLayoutKey(line), GetParaPage(line));
    if (context == nullptr || context->LoadParagraph(start) == 0) return 0xFFFF;
    static_cast<void>(context->SelectPosition(pos));  // the style in force stays that of the line's start
    const int32_t id = context->GetPageStyleId();
    return id < 0 ? 0xFFFF : static_cast<uint16_t>(id);
}

// Resolves the item and element to a position and leaves the rest to InsertField, including the
// relayout.
int32_t CEditParaCursor::InsertFieldNear(int32_t item, uint16_t kind, uint16_t word, uint32_t flags,
                                         const char16_t* data, int32_t dataLength, uint16_t key, uint16_t paramFlags,
                                         int32_t textLength, const char16_t* text, int32_t element,
                                         const CTextAttrRecord* record, bool relayout) {
    const int32_t pos = FindPosNear(item, element);
    if (pos < 0) {
        SetError(kErrorNothingToDo);
        return 0;
    }
    return InsertField(pos, kind, word, flags, data, dataLength, key, paramFlags, textLength, text, record, relayout);
}

}  // namespace vlk
