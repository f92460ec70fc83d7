// The object of the field at the caret (see current_field.h).

#include "control/automation/document/current_field.h"

#include <vector>

#include "control/automation/document/current_field_objects.h"
#include "control/automation/document/current_object_parts.h"
#include "control/document/document_engine.h"
#include "control/fieldhandlers/caret_fields.h"
#include "control/fieldhandlers/char_field_handler.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fields/field_handler.h"
#include "control/fields/page_number_field.h"

namespace vlk {

// Answers a macro client about the field at the caret from the list CaretFields builds at the time
// of the call. The kind properties go through HandOut, which asks HasFieldAtCaret about the
// innermost field and then has HandOutChild work on that kind's slot of children_. GetRelWidth
// walks the list itself, so it can answer for a typed field that encloses an untyped one, where
// the kind properties stay empty.
void CCurrentField::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentApplication(result); }

void CCurrentField::GetParent(kelto::CMacroArgs&, kelto::CMacroValue& result) { CurrentParent(control_, result); }

void CCurrentField::DoNothing(kelto::CMacroArgs&, kelto::CMacroValue&) {}

bool CCurrentField::HasFieldAtCaret(uint16_t kind) const {
    CEditPublic* edit = GetEditRoot(control_);
    if (edit == nullptr) return false;
    const std::vector<CaretField> fields = CaretFields(*edit);
    // The list runs innermost first, so front() alone decides: a date field enclosing some other
    // field at the caret does not count here. The empty test must come first, since front() on an
    // empty vector is undefined.
    return !fields.empty() && fields.front().kind == kind;
}

template <class Child>
void CCurrentField::HandOut(uint16_t kind, kelto::CMacroValue& result) {
    if (!HasFieldAtCaret(kind)) return;
    // The kind picks the slot by its distance from the first typed kind: date, 51, gives 51 - 49 =
    // slot 2. Nothing checks the index, so a kind passed in must lie between kFirstTypedKind and
    // kLastTypedKind.
    HandOutChild<Child>(control_, children_[kind - kFirstKind], result);
}

void CCurrentField::GetCharacter(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOut<CCurrentCharacterField>(char_field::kKind, result);
}
void CCurrentField::GetNumeral(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOut<CCurrentNumeralField>(numeral_field::kKind, result);
}
void CCurrentField::GetDate(kelto::CMacroArgs&, kelto::CMacroValue& result) { HandOut<CCurrentDateField>(value_field::kDateKind, result); }
void CCurrentField::GetTime(kelto::CMacroArgs&, kelto::CMacroValue& result) { HandOut<CCurrentTimeField>(value_field::kTimeKind, result); }
void CCurrentField::GetPageNumber(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOut<CCurrentPageNumberField>(CPageNumberField::kFieldKind, result);
}
void CCurrentField::GetDocumentInfo(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    HandOut<CCurrentDocInfoField>(value_field::kDocInfoKind, result);
}

void CCurrentField::GetRelWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    constexpr int32_t kNoRelativeWidth = -1;
    CEditPublic* edit = GetEditRoot(control_);
    const std::vector<CaretField> fields = edit != nullptr ? CaretFields(*edit) : std::vector<CaretField>{};
    for (const CaretField& field : fields) {
        // Untyped fields are stepped over, and the first typed one settles the answer. If its
        // width is absolute the search ends with -1, without trying a typed field further out. A
        // relative width word of 25 answers 2.5.
        if (!CTextFieldHandler::IsTypedKind(field.kind)) continue;
        if ((field.attributes & field_rule::kWidthIsAbsolute) != 0) break;
        result.SetDouble(field.width * 0.1);
        return;
    }
    result.SetLong(kNoRelativeWidth);
}

}  // namespace vlk
