// Shared steps of the handlers on a cursor's current text.

#include "control/fieldhandlers/field_text.h"

#include <algorithm>
#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

CTextFieldAccess* FieldsOf(CParaCursor& cursor) {
    CTextAccessor* text = cursor.GetTextAccessor();
    return text != nullptr ? text->GetFieldAccess() : nullptr;
}

// The innermost field decides which way the search goes: if pos lies in its code instead of its
// result, the fields further out are not considered, even when their results hold pos.
std::vector<int32_t> FieldsAtOrAround(CTextFieldAccess& fields, int32_t pos, int32_t low) {
    std::vector<int32_t> starts;
    const std::vector<FieldAround> around = FieldsAround(fields, pos, low);
    if (!around.empty() && around.front().inResult) {
        for (const FieldAround& field : around) {
            if (field.inResult) starts.push_back(field.start);
        }
        return starts;
    }
    // A field starting at pos wins over one ending there: with fields at 10-20 and 20-30, pos 20
    // gives 20.
    const int32_t start = fields.IsFieldAt(pos) ? pos : fields.FindFieldEndingAt(pos, 0);
    if (start >= 0) starts.push_back(start);
    return starts;
}

int32_t FieldAtOrAround(CTextFieldAccess& fields, int32_t pos, int32_t low) {
    const std::vector<int32_t> starts = FieldsAtOrAround(fields, pos, low);
    return starts.empty() ? -1 : starts.front();
}

int32_t ParagraphStartOf(CParaCursor& cursor) {
    const int32_t line = cursor.GetCurrentPara();
    const int32_t first = cursor.GetGroupFirstPara();
    if (first == line || first < 0) return std::max(cursor.GetParaStart(), 0);
    const int32_t start = cursor.SeekPara(first) == first ? cursor.GetParaStart() : 0;
    // The seek to the group's first line moved the cursor, so it goes back even when that seek
    // failed.
    static_cast<void>(cursor.SeekPara(line));
    return std::max(start, 0);
}

// Only the innermost candidate is tested: a field of another kind nested at pos gives -1 even
// inside a field of the wanted kind.
int32_t FieldOfKindAround(CParaCursor& cursor, int32_t pos, uint16_t kind) {
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr) return -1;
    const int32_t start = FieldAtOrAround(*fields, pos);
    return start >= 0 && fields->GetFieldKind(start) == kind ? start : -1;
}

void RedrawFrom(CParaCursor& cursor, int32_t pos, int32_t count) {
    if (cursor.SeekCharIndex(pos) >= 0) cursor.RedrawParas(count, true, 0);
}

bool ReadFieldData(CTextFieldAccess& fields, int32_t start, std::vector<char16_t>& units) {
    const int32_t n = fields.GetFieldDataLength(start);
    if (n < 0) return false;
    units.resize(static_cast<size_t>(n));
    // A field without data counts as read, with units left empty; after a short read units holds
    // no usable content.
    return n == 0 || fields.GetFieldData(start, units.data(), n) == n;
}

void RelayoutFieldPara(CParaCursor& cursor, int32_t start) {
    const int32_t para = cursor.SeekCharIndex(start);
    if (para < 0) return;
    // The write kept the text's length, so the lines are told of an overwrite and no later index
    // shifts.
    cursor.NoteOverwritten(start, para, 1);
    static_cast<void>(cursor.RelayoutParas(para, -1));
}

void ReplaceCaret(CEditPublic& edit) { edit.GetEditCursor().ReplaceCaretAfterEdit(edit.GetCaret()); }

CCaretBesideField::CCaretBesideField(CEditPublic& edit, CTextFieldAccess& fields, int32_t start)
    : edit_(edit), fields_(fields), start_(start), end_(fields.SkipFieldAndParams(start)),
      caret_(edit.GetCaret().GetCharIndex()) {}

// The write must leave the field's start in place, since the new end is measured from it. For a
// field at 10-20 that grows to end at 24, a caret at 25 goes to 29, one at 15 to 24, and one at 10
// stays.
void CCaretBesideField::Restore() {
    ReplaceCaret(edit_);
    const int32_t end = fields_.SkipFieldAndParams(start_);
    if (end_ < 0 || end < 0 || caret_ <= start_) return;
    const int32_t index = caret_ >= end_ ? caret_ + (end - end_) : end;
    static_cast<void>(edit_.GetCaret().MoveToCharIndexQuiet(index));
}

int32_t CaretIndexIn(CEditPublic& edit, const CTextPos& at) {
    const CEditCaret& caret = edit.GetCaret();
    return caret.GetPosition().TextId == at.TextId ? caret.GetCharIndex() : -1;
}

// With 3 units inserted at 5, a caret from 5 goes to 8 and one from 4 stays; the -1 of a caret in
// another text lies below every valid place, so it is not moved on.
void ReplaceCaretAfterInsert(CEditPublic& edit, int32_t at, int32_t caretBefore, int32_t inserted) {
    ReplaceCaret(edit);
    if (caretBefore >= at) static_cast<void>(edit.GetCaret().MoveToCharIndexQuiet(caretBefore + inserted));
}

}  // namespace vlk
