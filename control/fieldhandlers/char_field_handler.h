#pragma once
// The handler of character fields (kind 49): a box of set width that shows a text given by its
// keyword, or the merge item's text while print-merge data is shown. Its data (2 units): 0 bit 0
// InsertSpecification; 1 InsertItem when InsertSpecification is on, else 0xFFFF. Its result is
// empty, or "%%" with InsertSpecification.

#include <cstdint>

#include "control/fieldhandlers/value_field_data.h"
#include "control/fieldhandlers/value_field_handler.h"

namespace vlk {

namespace char_field {
inline constexpr uint16_t kKind = 49;
inline constexpr size_t kDataUnits = 2;
inline constexpr uint32_t kAttributes = 0x80060F;
}  // namespace char_field

class CCharFieldHandler final : public CValueFieldHandler {
public:
    CCharFieldHandler(CEditPublic& edit, const CTextPos& position)
        : CValueFieldHandler(edit, position, char_field::kKind, nullptr) {}

    // The typed field the position stands for becomes a character field with the settings.
    // 1 when a field changed.
    [[nodiscard]] int32_t Change(const CTypedFieldSettings& settings);
    // The range forms over [position, end), as the other typed kinds have them.
    [[nodiscard]] int32_t SetOverSpan(const CTypedFieldSettings& settings, int32_t end);
    [[nodiscard]] int32_t ChangeInSpan(const CTypedFieldSettings& settings, int32_t end);
    // The settings of the character field the position stands for: 1, else 0.
    [[nodiscard]] int32_t GetInfo(CTypedFieldSettings& out);
    // Writes the members the mask selects (typed_info) into the character field the position
    // stands for; its result stays as it is. 1 when the field changed, else 0.
    [[nodiscard]] int32_t SetInfo(const CTypedFieldSettings& settings, uint32_t mask);

private:
    static FieldParts PartsOf(const CTypedFieldSettings& settings);
};

}  // namespace vlk
