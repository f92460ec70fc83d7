/*
 * Completes a character's attribute record from its paragraph style, where a value already in the
 * record wins over the style. ResolveCharAttrs first picks the font slot of the character, which
 * decides the font, bold and italic; the other fields do not depend on the character. Each kind of
 * field has its own helper, because records and styles mark an unset value in different ways: by a
 * reserved value, a presence bit or a switch state.
 */
#include "control/recordstreams/char_attrs_from_style.h"

#include <algorithm>

#include "control/textstore/char_format.h"
#include "control/textstore/font_slot.h"

namespace vlk {

namespace {

constexpr int32_t kUnsetStyleLong = 0x7FFFFFFF;
constexpr int16_t kUnsetStyleRotation = static_cast<int16_t>(0x8000);
constexpr uint16_t kUnsetStyleWord = 0xFFFF;
constexpr uint8_t kUnsetByte = 0xFF;
constexpr uint32_t kUnsetColor = 0xFFFFFFFF;
constexpr uint16_t kUnsetFont = 0xFFFF;
constexpr uint16_t kUnsetRotation = 0xFFFF;

bool SwitchUnset(const CTextAttrRecord& record, uint32_t shift) { return record.GetSwitch(shift) == 0; }

// Bold and italic of the unit's slot from the style's switch word: four bits a slot, bold unset
// in bit 3, bold on in bit 2, italic unset in bit 1, italic on in bit 0.
void TakeSlotSwitches(uint16_t word, size_t slot, CTextAttrRecord& record) {
    // Example: word 0x0060 and slot 1 give nibble 6. Bit 3 is clear and bit 2 set, so bold goes
    // on; bit 1 is set, so italic stays as it is. A nibble of 0 is not unset: it switches both
    // off.
    const uint32_t nibble = (word >> (4 * slot)) & 0xFu;
    if (SwitchUnset(record, CTextAttrRecord::kBoldShift) && (nibble & 8u) == 0) record.SetBold((nibble & 4u) != 0);
    if (SwitchUnset(record, CTextAttrRecord::kItalicShift) && (nibble & 2u) == 0) record.SetItalic((nibble & 1u) != 0);
}

void TakeFont(const CTextLayoutStyle& style, size_t slot, CTextAttrRecord& record) {
    const auto id = static_cast<uint16_t>(SharedSlotFont(style.FontIds, static_cast<int32_t>(slot)));
    // Ids from 0x8000 up, the unset mark 0xFFFF among them, are not taken as fonts, so the
    // record's font stays unset.
    if (record.Font != kUnsetFont || id >= 0x8000) return;
    record.Font = id;
    record.Flags |= CTextAttrRecord::kNotBlank;
}

template <class Field>
void TakeValue(Field& field, Field unsetField, bool styleSets, Field value, CTextAttrRecord& record) {
    // The caller decides whether the style sets the value, because the style's unset mark often
    // differs from the record's. The value has been narrowed to the field's type by then and can
    // no longer be compared with the style's mark.
    if (field != unsetField || !styleSets) return;
    field = value;
    record.Flags |= CTextAttrRecord::kNotBlank;
}

void TakeLine(uint8_t kind, uint32_t presentBit, void (CTextAttrRecord::*set)(uint32_t), CTextAttrRecord& record) {
    // Presence is read from the flag bit, not from the kind, so a kind of 0 in the style is set
    // like any other.
    if ((record.Flags & presentBit) == 0 && kind != kUnsetByte) (record.*set)(kind);
}

// A switch from a style byte: 0 sets it off, any other value on.
template <class Set>
void TakeSwitch(uint8_t value, uint32_t shift, CTextAttrRecord& record, Set set) {
    if (SwitchUnset(record, shift) && value != kUnsetByte) set(value != 0);
}

}  // namespace

void ResolveCharAttrs(char16_t unit, const CTextLayoutStyle& style, CTextAttrRecord& record) {
    if (record.CharSize == 0 && style.CharSize != kUnsetStyleLong && style.CharSize > 0) {
        // Capping keeps a large size large: 70000 becomes 65535, where a bare cast would give
        // 4464.
        record.CharSize = static_cast<uint16_t>(std::min(style.CharSize, 0xFFFF));
        record.Flags |= CTextAttrRecord::kNotBlank;
    }
    const size_t slot = FontSlotOf(unit);
    TakeSlotSwitches(style.StyleWord2, slot, record);
    TakeFont(style, slot, record);

    // The style marks an unset angle with 0x8000, the record with 0xFFFF, so each side is tested
    // against its own mark.
    TakeValue<uint16_t>(record.RotateAngle, kUnsetRotation, style.RotateAngle != kUnsetStyleRotation,
                        static_cast<uint16_t>(style.RotateAngle), record);
    TakeValue<uint8_t>(record.CharHRatio, 0, style.CharHRatio != kUnsetStyleWord,
                       static_cast<uint8_t>(style.CharHRatio), record);
    TakeValue<uint8_t>(record.CharVRatio, 0, style.CharVRatio != kUnsetStyleWord,
                       static_cast<uint8_t>(style.CharVRatio), record);
    TakeValue<uint8_t>(record.OpenEdge, kUnsetByte, style.OpenFaceEdge != kUnsetStyleLong,
                       static_cast<uint8_t>(style.OpenFaceEdge), record);
    TakeValue<uint8_t>(record.Pattern, kUnsetByte, style.Pattern != kUnsetStyleWord,
                       static_cast<uint8_t>(style.Pattern), record);

    TakeLine(style.UnderLine, CTextAttrRecord::kUnderLinePresent, &CTextAttrRecord::SetUnderLine, record);
    TakeLine(style.UpperLine, CTextAttrRecord::kUpperLinePresent, &CTextAttrRecord::SetUpperLine, record);
    TakeLine(style.StrikeThrough, CTextAttrRecord::kStrikeThroughPresent, &CTextAttrRecord::SetStrikeThrough, record);
    TakeLine(style.CharBorder, CTextAttrRecord::kCharBorderPresent, &CTextAttrRecord::SetCharBorder, record);

    TakeValue<uint32_t>(record.CharColor, kUnsetColor, style.CharColor != kUnsetColor, style.CharColor, record);
    TakeValue<uint32_t>(record.DecoColor, kUnsetColor, style.DecoColor != kUnsetColor, style.DecoColor, record);

    TakeSwitch(style.CharAdjustment, CTextAttrRecord::kAdjustmentShift, record,
               [&](bool on) { record.SetAdjustment(on); });
    TakeSwitch(style.Reverse, CTextAttrRecord::kReverseShift, record, [&](bool on) { record.SetReverse(on); });
    TakeSwitch(style.ProhibitDivide, CTextAttrRecord::kProhibitDivideShift, record,
               [&](bool on) { record.SetProhibitDivide(on, false); });
    TakeSwitch(style.StyleFlag272, CTextAttrRecord::kClosenessShift, record,
               [&](bool on) { record.SetCloseness(on, false); });
}

}  // namespace vlk
