#pragma once
// Small steps that the handlers share on a paragraph cursor's current text.

#include <cstdint>

namespace vlk {

class CEditPublic;
class CParaCursor;
class CTextFieldAccess;

// The field accessor of the cursor's current text; null when it has none.
CTextFieldAccess* FieldsOf(CParaCursor& cursor);

// The field a caret position stands for: the innermost field whose result holds pos, else the
// field starting at pos, else the field whose code ends right at pos; -1 when there is none.
int32_t FieldAtOrAround(CTextFieldAccess& fields, int32_t pos);

// Makes the line that holds pos current and redraws count lines from it.
void RedrawFrom(CParaCursor& cursor, int32_t pos, int32_t count);

// Re-places the caret on its character index after an edit.
void ReplaceCaret(CEditPublic& edit);

}  // namespace vlk
