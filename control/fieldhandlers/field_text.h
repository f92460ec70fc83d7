#pragma once
// Small steps that the handlers share on a paragraph cursor's current text.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlk {

class CEditPublic;
class CFieldHandler;
class CParaCursor;
class CTextPos;
class CTextFieldAccess;

// The field accessor of the cursor's current text; null when it has none.
CTextFieldAccess* FieldsOf(CParaCursor& cursor);

// The fields a caret position stands for, innermost first: the fields whose result holds pos,
// when the innermost field around pos holds it in its result; else the field starting at pos or,
// failing that, the field whose code ends right at pos; empty when there is none. No field holds
// a paragraph break: with the start of pos's paragraph as low the search reads back no further.
std::vector<int32_t> FieldsAtOrAround(CTextFieldAccess& fields, int32_t pos, int32_t low = 0);
// The first of them (the field a caret position stands for); -1 when there is none.
int32_t FieldAtOrAround(CTextFieldAccess& fields, int32_t pos, int32_t low = 0);
// Where the paragraph that holds the cursor's current line starts; the cursor stays on its line.
int32_t ParagraphStartOf(CParaCursor& cursor);

// FieldAtOrAround in the cursor's current text, when that field is of `kind`; -1 otherwise.
int32_t FieldOfKindAround(CParaCursor& cursor, int32_t pos, uint16_t kind);

// The data units of the field at start; false when they cannot be read whole.
[[nodiscard]] bool ReadFieldData(CTextFieldAccess& fields, int32_t start, std::vector<char16_t>& units);

// The paragraph of the field at start laid out again after its item (width word, attribute value
// or parameter values) was written in place.
void RelayoutFieldPara(CParaCursor& cursor, int32_t start);

// Makes the line that holds pos current and redraws count lines from it.
void RedrawFrom(CParaCursor& cursor, int32_t pos, int32_t count);

// Re-places the caret on its character index after an edit.
void ReplaceCaret(CEditPublic& edit);

// Keeps the caret standing for a field that a write is about to change in its length: noted
// before the write, Restore re-places the caret after it. A caret at or behind the field's end
// keeps its character; one inside the field goes right behind it; one before it stays.
class CCaretBesideField {
public:
    CCaretBesideField(CEditPublic& edit, CTextFieldAccess& fields, int32_t start);
    void Restore();

private:
    CEditPublic& edit_;
    CTextFieldAccess& fields_;
    int32_t start_;
    int32_t end_;
    int32_t caret_;
};

// The caret's character index when it is in the text of `at`; -1 when it is in another text.
int32_t CaretIndexIn(CEditPublic& edit, const CTextPos& at);

// Re-places the caret after `inserted` units went in at `at`. A caret that stood at or behind the
// place (`caretBefore`, from CaretIndexIn) keeps its character, so it moves on by those units: one
// at the place goes behind the new field, as behind typed text.
void ReplaceCaretAfterInsert(CEditPublic& edit, int32_t at, int32_t caretBefore, int32_t inserted);

// Whether the units of a span (read from start) may lie under a new field of the kind: a break
// refuses the span (it is not within one paragraph), then the nesting rules of
// CFieldHandler::CheckRangeNesting (an attribute block or paragraph item inside refuses as a
// break does). 0, else the refusal code.
int32_t CheckSpanNesting(CFieldHandler& handler, uint16_t kind, const CTextPos& start, std::u16string_view units);

}  // namespace vlk
