#pragma once
// Small steps that the handlers share on a paragraph cursor's current text.

#include <cstdint>

namespace vlk {

class CEditPublic;
class CParaCursor;
class CTextPos;
class CTextFieldAccess;

// The field accessor of the cursor's current text; null when it has none.
CTextFieldAccess* FieldsOf(CParaCursor& cursor);

// The field a caret position stands for: the innermost field whose result holds pos, else the
// field starting at pos, else the field whose code ends right at pos; -1 when there is none.
int32_t FieldAtOrAround(CTextFieldAccess& fields, int32_t pos);

// FieldAtOrAround in the cursor's current text, when that field is of `kind`; -1 otherwise.
int32_t FieldOfKindAround(CParaCursor& cursor, int32_t pos, uint16_t kind);

// Makes the line that holds pos current and redraws count lines from it.
void RedrawFrom(CParaCursor& cursor, int32_t pos, int32_t count);

// Re-places the caret on its character index after an edit.
void ReplaceCaret(CEditPublic& edit);

// The caret's character index when it is in the text of `at`; -1 when it is in another text.
int32_t CaretIndexIn(CEditPublic& edit, const CTextPos& at);

// Re-places the caret after `inserted` units went in at `at`. A caret that stood at or behind the
// place (`caretBefore`, from CaretIndexIn) keeps its character, so it moves on by those units: one
// at the place goes behind the new field, as behind typed text.
void ReplaceCaretAfterInsert(CEditPublic& edit, int32_t at, int32_t caretBefore, int32_t inserted);

}  // namespace vlk
