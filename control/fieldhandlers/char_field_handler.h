#pragma once
// The handler of character fields (kind 49): a box of set width that shows a text given by its
// keyword, or the merge item's text while print-merge data is shown. Its data (2 units): 0 bit 0
// InsertSpecification; 1 InsertItem when InsertSpecification is on, else 0xFFFF. Its result is
// empty, or "%%" with InsertSpecification.

#include <cstdint>

#include "control/fieldhandlers/value_field_data.h"
#include "control/fieldhandlers/value_field_handler.h"

namespace vlk {

class CRangeUnit;

namespace char_field {
inline constexpr uint16_t kKind = 49;
inline constexpr size_t kDataUnits = 2;
inline constexpr uint32_t kAttributes = 0x80060F;
// The refusals of the range test.
inline constexpr int32_t kMarkerParagraph = 0x01010FEE;   // a piece in a marker paragraph
inline constexpr int32_t kInLayoutBox = 0x01011C24;       // an end in a layout box
inline constexpr int32_t kOutsideBody = 0x01011C53;       // with the body flag, a start elsewhere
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
    // Whether every piece of the range may become character fields (IRange IsExecutable 3):
    // the range of characters, words or a box with both ends in one paragraph (display line),
    // not a marker paragraph, no end in a layout box (with bodyOnly, the start in the body
    // text); the piece taken as far as the block of its start goes (a ruled-table cell, else
    // the paragraph), its end at a character, characters and words on one page, and fields
    // made there that nest as a field of the kind may. Empty pieces, and pieces that hold
    // nothing of the start's block, are passed. 0, else the first refusal.
    [[nodiscard]] int32_t CheckApplyRange(const CRangeUnit& range, bool bodyOnly);
    // The settings of the character field the position stands for: 1, else 0.
    [[nodiscard]] int32_t GetInfo(CTypedFieldSettings& out);
    // Writes the members the mask selects (typed_info) into the character field the position
    // stands for; its result stays as it is. 1 when the field changed, else 0.
    [[nodiscard]] int32_t SetInfo(const CTypedFieldSettings& settings, uint32_t mask);

private:
    static FieldParts PartsOf(const CTypedFieldSettings& settings);
    // The piece's end taken back into the block of its start (the item behind the block's
    // last one at most) and stepped back onto the item before it; false when the piece then
    // holds nothing of that block or the start's paragraph is not laid out.
    bool TrimToStartBlock(const CTextPos& start, CTextPos& end);
};

}  // namespace vlk
