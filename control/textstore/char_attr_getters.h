#pragma once
// Single character attributes as a character's own attribute record gives them, in the form of
// the merged format and effects records, so that a getter takes the record's value when it has
// one and the merged chain value otherwise.

#include <cstdint>

namespace vlk {

struct CTextAttrRecord;

enum class ECharAttr {
    kUnderLine,        // line kind
    kUpperLine,        // line kind
    kStrikeThrough,    // line kind
    kCharBorder,       // line kind
    kReverse,          // 0 off, 1 on
    kAsideDot,         // kind
    kDecoColor,
    kShadow,
    kShadowColor,
    kCharColor,
    kOpenFaceEdge,
    kOpenFacePattern,  // in the effects form (EffectsPatternValue)
    kCharVRatio,       // per mille
    kRotateAngle,      // tenths of a degree
    kBasePosition,     // 0, 1, 2
    kAdjustment,       // 0 off, 1 on
    kCloseSpacing,     // 1 spacing, 0 none
    kProhibitDivide,   // 0 off, 1 on
    kCloseness,        // 0 off, 1 on
    kCharHRatio,       // per mille
    kCharSize,
};

// The attribute as the record sets it; false when the record is blank or leaves it unset.
[[nodiscard]] bool RecordCharAttr(const CTextAttrRecord& record, ECharAttr attr, int32_t& value);
// The record's value, else chainValue.
int32_t CharAttrOr(const CTextAttrRecord& record, ECharAttr attr, int32_t chainValue);

// The record's base shift (relative ones in per mille of the size) and whether it is absolute;
// false when the record leaves it unset.
[[nodiscard]] bool RecordBaseShift(const CTextAttrRecord& record, int32_t& value, bool& absolute);
// The record's character spacing and whether it is absolute; false when unset.
[[nodiscard]] bool RecordCharSpace(const CTextAttrRecord& record, int32_t& value, bool& absolute);

}  // namespace vlk
