#pragma once
// The character attribute commands of the style cursor (CStyleParaCursor): one attribute of the
// text at the caret or in a range, set, read with its setting state, or removed, chosen by the
// command codes of the character style object (a caret and a range numbering, one set, read and
// cancel code per attribute). The commands work on the characters' own attribute records; a
// read answers the value the character shows (its record, else what its style and paragraph
// give) with the setting state.

#include <cstdint>

namespace vlk {

// One attribute value as the commands take and give it: a plain number, or for the character
// spacing and the baseline shift a unit (1 absolute, 0 relative) with the value.
struct CCharAttrValue {
    int32_t unit = 0;
    int32_t value = 0;
    friend bool operator==(const CCharAttrValue&, const CCharAttrValue&) = default;
};

// The attributes the commands know, in the order of their code table.
enum class ECharAttrCommand : int32_t {
    kCharSize,        // hundredths of a point
    kAdjustment,      // 0 off, 1 on
    kVRatio,          // percent
    kHRatio,          // percent
    kRotateAngle,     // degrees
    kOpenFaceEdge,
    kOpenFacePattern,
    kPattern,
    kUnderLine,       // line kind 0-15
    kUpperLine,
    kStrikeThrough,
    kCharBorder,
    kCharColor,
    kDecoColor,
    kCharSpace,       // unit and value
    kBaseShift,       // unit and value (the shift kept with the opposite sign)
    kReverse,         // 0 off, 1 on
    kShadow,
    kShadowColor,
    kCloseness,       // 0 off, 1 on
    kAsideDot,        // 0 none, 1, 2
    kProhibitDivide,  // 0 off, 1 on
    kItalic,          // 0 off, 1 on
    kBold,            // 0 off, 1 on
    kFont,            // document font id (the one font of the character, whatever its class)
    kStyleFormat,     // character style id
    kBasePosition,    // 0-2
};

// The setting states of a read.
namespace char_attr_state {
inline constexpr int32_t kSetDirectly = 0;  // set on the text, one value throughout
inline constexpr int32_t kNotSet = 1;       // the value comes from the style or the default
inline constexpr int32_t kMixed = -1;       // set differently, or not read
}  // namespace char_attr_state

// Whether the characters' attribute records can hold the value of the attribute that a set code
// of the range numbering names (a code that names none: any value).
bool CharAttrValueFits(int32_t rangeSetCode, const CCharAttrValue& value);

// A range of the text as longer reads look at it: at most this many code units are compared.
inline constexpr int32_t kMostComparedUnits = 5000;

}  // namespace vlk
