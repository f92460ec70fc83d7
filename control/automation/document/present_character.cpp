// The character object of the caret (see present_character.h).

#include "control/automation/document/present_character.h"

#include <vector>

#include "control/automation/document/caret_line_cursor.h"
#include "control/core/shell/automation_helpers.h"
#include "control/document/document_engine.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// What a character read may span: far more than one layout item holds.
constexpr int32_t kMostItemUnits = 1 << 16;

// The first shown unit from the caret's character to the end of its layout item; 0 when none.
char16_t CharacterAtCaret(CCaretLineCursor& caret) {
    const CTextPos& position = caret.Position();
    const int32_t start = position.CharIndex;
    if (!caret.IsPlaced() || start < 0) return 0;
    CParaCursor& cursor = caret.Cursor();
    const int32_t next = position.Item + 1;
    int32_t end = cursor.GetPosInLine(next, cursor.GetLineItemCount(next), false);
    if (end == -1) end = start + 1;
    CTextAccessor* accessor = cursor.GetTextAccessor();
    CTextFieldAccess* fields = accessor != nullptr ? accessor->GetFieldAccess() : nullptr;
    if (fields == nullptr || end <= start || end - start > kMostItemUnits) return 0;
    std::vector<char16_t> units(static_cast<size_t>(end - start));
    int32_t stop = 0;
    return fields->ExtractPlainText(start, end, units.data(), false, stop) > 0 ? units.front() : 0;
}

}  // namespace

void CPresentCharacter::GetValue(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    CEditPublic* root = GetEditRoot(control_);
    char16_t unit = 0;
    if (root != nullptr) {
        CCaretLineCursor caret(*root);
        unit = CharacterAtCaret(caret);
    }
    SetStringResult(result, unit != 0 ? std::u16string_view(&unit, 1) : std::u16string_view());
}

void CPresentCharacter::AcceptCall(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace vlk
