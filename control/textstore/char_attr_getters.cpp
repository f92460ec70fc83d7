/*
 * Looks up one attribute at a time in a character's own record, without merging the whole record
 * into a format. RecordCharAttr picks the field for the attribute, and three small helpers tell
 * set from unset by a presence bit, a switch value of 0 or a marker value. Values come out in the
 * units the merges of char_format.cpp produce, so CharAttrOr can return either the record's value
 * or the chain's. The outputs are written only when the result is true.
 */
#include "control/textstore/char_attr_getters.h"

#include "control/textstore/char_format.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

namespace {

// The presence bit decides, not the kind, because kind 0 is a value a record can set. With
// LineKinds 0x0320 and shift 4 the kind is 2.
bool LineKind(const CTextAttrRecord& record, uint32_t presentBit, uint32_t shift, int32_t& value) {
    if ((record.Flags & presentBit) == 0) return false;
    value = (record.LineKinds >> shift) & 0xF;
    return true;
}

// A 2-bit switch of Flags mapped by a table of its values 1-3.
bool MappedSwitch(const CTextAttrRecord& record, uint32_t shift, const int32_t (&map)[3], int32_t& value) {
    // Field 0 means unset and has no table entry, so it must be turned away before the field - 1
    // index.
    const uint32_t field = record.GetSwitch(shift);
    if (field == 0) return false;
    value = map[field - 1];
    return true;
}

// Callers name T so that field and marker are compared in the same unsigned type. The scale turns
// percent into per mille: a stored ratio of 95 with scale 10 gives 950.
template <class T>
bool Unless(T field, T unset, int32_t& value, int32_t scale = 1) {
    if (field == unset) return false;
    value = static_cast<int32_t>(field) * scale;
    return true;
}

}  // namespace

bool RecordCharAttr(const CTextAttrRecord& record, ECharAttr attr, int32_t& value) {
    // A blank record gives no attribute, whatever its other fields hold.
    if ((record.Flags & CTextAttrRecord::kNotBlank) == 0) return false;
    constexpr int32_t kOnOff[3] = {0, 1, 1};      // 1 off, 2 and 3 on
    constexpr int32_t kPosition[3] = {0, 1, 2};   // 1, 2, 3 -> 0, 1, 2
    constexpr int32_t kSpacing[3] = {1, 0, 0};    // 1 spacing, 2 none
    switch (attr) {
        case ECharAttr::kUnderLine: return LineKind(record, CTextAttrRecord::kUnderLinePresent, 0, value);
        case ECharAttr::kUpperLine: return LineKind(record, CTextAttrRecord::kUpperLinePresent, 4, value);
        case ECharAttr::kStrikeThrough: return LineKind(record, CTextAttrRecord::kStrikeThroughPresent, 8, value);
        case ECharAttr::kCharBorder: return LineKind(record, CTextAttrRecord::kCharBorderPresent, 12, value);
        case ECharAttr::kReverse: return MappedSwitch(record, CTextAttrRecord::kReverseShift, kOnOff, value);
        case ECharAttr::kAsideDot: return MappedSwitch(record, CTextAttrRecord::kAsideDotShift, kPosition, value);
        // A colour with its top bit set comes out as a negative int32_t with the same bits, as in
        // the merged effects.
        case ECharAttr::kDecoColor: return Unless<uint32_t>(record.DecoColor, 0xFFFFFFFF, value);
        case ECharAttr::kShadow: return Unless<uint16_t>(record.Shadow, 0xFFFF, value);
        case ECharAttr::kShadowColor: return Unless<uint32_t>(record.ShadowColor, 0xFFFFFFFF, value);
        case ECharAttr::kCharColor: return Unless<uint32_t>(record.CharColor, 0xFFFFFFFF, value);
        case ECharAttr::kOpenFaceEdge: return Unless<uint8_t>(record.OpenEdge, 255, value);
        case ECharAttr::kOpenFacePattern:
            // The marker is tested on the stored byte, before the conversion: 40 becomes 400 and
            // 150 becomes 1050.
            if (record.OpenPattern == 255) return false;
            value = EffectsPatternValue(record.OpenPattern);
            return true;
        case ECharAttr::kCharVRatio: return Unless<uint8_t>(record.CharVRatio, 0, value, 10);
        case ECharAttr::kRotateAngle: return Unless<uint16_t>(record.RotateAngle, 0xFFFF, value, 10);
        case ECharAttr::kBasePosition: return MappedSwitch(record, CTextAttrRecord::kBasePositionShift, kPosition, value);
        case ECharAttr::kAdjustment: return MappedSwitch(record, CTextAttrRecord::kAdjustmentShift, kOnOff, value);
        case ECharAttr::kCloseSpacing: return MappedSwitch(record, CTextAttrRecord::kJESpaceShift, kSpacing, value);
        case ECharAttr::kProhibitDivide:
            return MappedSwitch(record, CTextAttrRecord::kProhibitDivideShift, kOnOff, value);
        case ECharAttr::kCloseness: return MappedSwitch(record, CTextAttrRecord::kClosenessShift, kOnOff, value);
        case ECharAttr::kCharHRatio: return Unless<uint8_t>(record.CharHRatio, 0, value, 10);
        case ECharAttr::kCharSize: return Unless<uint16_t>(record.CharSize, 0, value);
    }
    return false;
}

// chainValue must already be in the merged form, since it is returned unscaled.
int32_t CharAttrOr(const CTextAttrRecord& record, ECharAttr attr, int32_t chainValue) {
    int32_t value = 0;
    return RecordCharAttr(record, attr, value) ? value : chainValue;
}

bool RecordBaseShift(const CTextAttrRecord& record, int32_t& value, bool& absolute) {
    if ((record.Flags & CTextAttrRecord::kNotBlank) == 0) return false;
    const uint32_t unit = record.GetSwitch(CTextAttrRecord::kBaseShiftUnitShift);
    // Units other than 1 and 2 count as unset, and both outputs keep what they held.
    if (unit != 1 && unit != 2) return false;
    absolute = unit == 2;
    // Only a relative shift is scaled, from percent to per mille: 30 gives 300.
    value = absolute ? record.BaseShift : record.BaseShift * 10;
    return true;
}

bool RecordCharSpace(const CTextAttrRecord& record, int32_t& value, bool& absolute) {
    if ((record.Flags & CTextAttrRecord::kNotBlank) == 0) return false;
    const uint32_t unit = record.GetSwitch(CTextAttrRecord::kCharSpaceUnitShift);
    if (unit != 1 && unit != 2) return false;
    absolute = unit == 2;
    // Unlike the base shift, the spacing is passed on unscaled in both units.
    value = record.CharSpace;
    return true;
}

}  // namespace vlk
