#pragma once
// The handler of page-number fields (kind 53) in a text: a field that shows the number of the
// page it stands on through the document's page-number template. Its data (3 units): 0, 0 and
// the mode its result is formatted in: 1 (the bare number) for a field made at a position, 0
// (the template) for one made over a range.

#include <cstdint>
#include <string>

#include "control/fieldhandlers/value_field_data.h"
#include "control/fieldhandlers/value_field_handler.h"
#include "control/fields/page_number_field.h"

namespace vlk {

namespace page_number_field {
inline constexpr uint32_t kAttributes = 0x90048D;
}  // namespace page_number_field

class CPageNumberFieldHandler final : public CValueFieldHandler {
public:
    CPageNumberFieldHandler(CEditPublic& edit, const CTextPos& position)
        : CValueFieldHandler(edit, position, CPageNumberField::kFieldKind, nullptr), position_(position) {}

    // A field at the position showing the bare number of its page. 1, else 0 with nothing
    // changed (a refusal in GetRefusal).
    [[nodiscard]] int32_t Insert(const CTypedFieldSettings& settings);
    // The typed field the position stands for becomes a page-number field with the settings
    // (a page-number field keeps its mode). 1 when a field changed.
    [[nodiscard]] int32_t Change(const CTypedFieldSettings& settings);
    // The range forms over [position, end), as the other typed kinds have them; a field made
    // over a range shows its page through the template.
    [[nodiscard]] int32_t SetOverSpan(const CTypedFieldSettings& settings, int32_t end);
    [[nodiscard]] int32_t ChangeInSpan(const CTypedFieldSettings& settings, int32_t end);
    // The placement and code text of the page-number field the position stands for (it has no
    // merge item): 1, else 0.
    [[nodiscard]] int32_t GetInfo(CTypedFieldSettings& out);
    // Writes Assignment, Position and KeyWord, as the mask selects them (typed_info), into the
    // page-number field the position stands for. 1 when the field changed, else 0.
    [[nodiscard]] int32_t SetInfo(const CTypedFieldSettings& settings, uint32_t mask);

private:
    // The parts of a field of the mode on the page (the cursor attached); false when its text
    // cannot be made.
    [[nodiscard]] bool PartsOf(const CTypedFieldSettings& settings, int32_t mode, int32_t page, FieldParts& parts);
    // The parts of the typed field at start rewritten as a page-number field.
    [[nodiscard]] bool PartsFor(CTextFieldAccess& fields, int32_t start, const CTypedFieldSettings& settings,
                                FieldParts& parts);

    CTextPos position_;
};

}  // namespace vlk
