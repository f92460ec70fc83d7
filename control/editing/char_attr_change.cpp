/*
 * Turns the positional arguments of the two bulk attribute calls into a change record or a set of
 * cancel flags, without touching any text. A table row per argument position names the attribute
 * and how its value is read; the converted value is stored and its bit raised in setFlags. That
 * one 64-bit word holds the attribute bits, the font and keyword bits of the slots and the
 * decoration replace bit, so their ranges must not overlap. Fonts are only noted as given during
 * unpacking; the caller decodes them afterwards, and SetSlotFont records a decoded one.
 */
#include "control/editing/char_attr_change.h"

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/textstore/char_size_units.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using A = ECharAttrCommand;

// How SetCharAttribute reads an argument.
enum class ArgForm {
    kHundredths,     // points as hundredths
    kLong,
    kBool,
    kAbsolute,       // unit 1, hundredths
    kRelative,       // unit 0, percent as 1024ths
    kAbsoluteShift,  // unit 1, hundredths negated
    kRelativeShift,  // unit 0, negated
    kFont,           // decoded by the caller
    // Carries no attribute value, only the replace flag; the attribute named beside it in kSetArgs
    // is not read.
    kDecoReplace,
};

// The row's position is the argument's number, so rows cannot be reordered. Two rows may feed one
// attribute: when both AbsCharSpace and RelCharSpace are given, the later, relative one overwrites
// the other.
struct SetArg {
    A attr;
    ArgForm form;
};

// The 32 arguments of SetCharAttribute, in order.
constexpr std::array<SetArg, 32> kSetArgs{{
    {A::kCharSize, ArgForm::kHundredths},      // Size
    {A::kAdjustment, ArgForm::kBool},          // Adjustment
    {A::kVRatio, ArgForm::kLong},              // VRatio
    {A::kHRatio, ArgForm::kLong},              // HRatio
    {A::kCharSpace, ArgForm::kAbsolute},       // AbsCharSpace
    {A::kCharSpace, ArgForm::kRelative},       // RelCharSpace
    {A::kBaseShift, ArgForm::kAbsoluteShift},  // AbsBaseShift
    {A::kBaseShift, ArgForm::kRelativeShift},  // RelBaseShift
    {A::kFont, ArgForm::kFont},                // JapaneseFont
    {A::kFont, ArgForm::kFont},                // KanaFont
    {A::kFont, ArgForm::kFont},                // RomanFont
    {A::kFont, ArgForm::kFont},                // NumericFont
    {A::kUnderLine, ArgForm::kLong},
    {A::kUpperLine, ArgForm::kLong},
    {A::kStrikeThrough, ArgForm::kLong},
    {A::kCharBorder, ArgForm::kLong},
    {A::kPattern, ArgForm::kLong},
    {A::kCharColor, ArgForm::kLong},
    {A::kDecoColor, ArgForm::kLong},
    {A::kRotateAngle, ArgForm::kLong},         // Rotate
    {A::kAsideDot, ArgForm::kLong},
    {A::kReverse, ArgForm::kBool},
    {A::kOpenFaceEdge, ArgForm::kLong},
    {A::kOpenFacePattern, ArgForm::kLong},
    {A::kShadow, ArgForm::kLong},
    {A::kShadowColor, ArgForm::kLong},
    {A::kProhibitDivide, ArgForm::kBool},
    {A::kCloseness, ArgForm::kBool},
    {A::kFont, ArgForm::kDecoReplace},         // DecoMode
    {A::kItalic, ArgForm::kBool},
    {A::kBold, ArgForm::kBool},
    {A::kBasePosition, ArgForm::kLong},        // BasePos
}};

// The 26 arguments of CancelCharAttribute, in order.
constexpr std::array<A, 26> kCancelArgs{
    A::kCharSize,    A::kAdjustment,     A::kVRatio,       A::kHRatio,      A::kCharSpace,       A::kBaseShift,
    A::kFont,        A::kUnderLine,      A::kUpperLine,    A::kStrikeThrough, A::kCharBorder,    A::kPattern,
    A::kCharColor,   A::kDecoColor,      A::kRotateAngle,  A::kAsideDot,    A::kReverse,         A::kOpenFaceEdge,
    A::kOpenFacePattern, A::kShadow,     A::kShadowColor,  A::kProhibitDivide, A::kCloseness,    A::kItalic,
    A::kBold,        A::kBasePosition,
};

// Points as the records keep them (hundredths of a millimetre).
int32_t StoredPoints(const kelto::CMacroValue& value) { return char_units::FromPoints(value.ToDouble()); }

// The result is the unit followed by the amount, with unit 1 for absolute and 0 for everything
// else. A relative spacing of 25 becomes {0, 256}, and a relative shift of 20 becomes {0, -20}.
CCharAttrValue ArgValue(ArgForm form, const kelto::CMacroValue& value) {
    switch (form) {
        case ArgForm::kHundredths: return {0, StoredPoints(value)};
        case ArgForm::kBool: return {0, value.ToBool() ? 1 : 0};
        case ArgForm::kAbsolute: return {1, StoredPoints(value)};
        case ArgForm::kRelative: return {0, char_attr_change::PercentToSpacing(value.ToLong())};
        // Shifts are kept negated, and PutValue negates them again when they are read. The 64-bit
        // step keeps the negation of the lowest value from overflowing.
        case ArgForm::kAbsoluteShift: return {1, plat::SaturateInt32(-static_cast<int64_t>(StoredPoints(value)))};
        case ArgForm::kRelativeShift: return {0, plat::SaturateInt32(-static_cast<int64_t>(value.ToLong()))};
        // In practice only kLong arrives here, since UnpackSetCharAttribute handles the font and
        // replace forms itself.
        default: return {0, value.ToLong()};
    }
}

}  // namespace

void CCharAttrChange::Set(ECharAttrCommand attr, const CCharAttrValue& value) {
    // Fonts are kept per slot with a kind, an id and a face, which a single value cannot hold, so
    // a font passed here is ignored; SetSlotFont takes it instead.
    if (attr == A::kFont) return;
    values[static_cast<size_t>(attr)] = value;
    // The attribute's enum number is its bit number, so renumbering the enum moves the flags.
    // Setting an attribute again replaces its value.
    setFlags |= uint64_t{1} << static_cast<uint32_t>(attr);
}

// Records a font or a font keyword for one slot. A slot or kind out of range leaves the change as
// it was, and the caller gets no sign of it.
void CCharAttrChange::SetSlotFont(int32_t slot, int16_t kind, int16_t id, const plat::FontDescription& face) {
    if (slot < 0 || slot >= kCharFontSlots || kind < font_setting::kTableFont || kind > font_setting::kServiceFont) {
        return;
    }
    const auto s = static_cast<size_t>(slot);
    fontKinds[s] = kind;
    fontIds[s] = id;
    // The two ends of the accepted kind range are real fonts; the kinds between them are keywords.
    const bool byFont = kind == font_setting::kTableFont || kind == font_setting::kServiceFont;
    // A keyword empties the face, so that one left by an earlier font does not linger in the slot.
    fonts[s] = byFont ? face : plat::FontDescription{};
    // A slot is set by a font or by a keyword, never both.
    const auto shift = static_cast<uint32_t>(slot);
    // Both bits are cleared before one is raised. If slot 1 held a font and now gets a keyword,
    // bit kFontSlotBit + 1 goes off and bit kKeywordSlotBit + 1 comes on.
    setFlags &= ~((uint64_t{1} << (kFontSlotBit + shift)) | (uint64_t{1} << (kKeywordSlotBit + shift)));
    setFlags |= uint64_t{1} << ((byFont ? kFontSlotBit : kKeywordSlotBit) + shift);
}

void CCharAttrChange::SetDecoReplace(bool on) {
    const uint64_t bit = uint64_t{1} << kDecoReplaceBit;
    setFlags = on ? (setFlags | bit) : (setFlags & ~bit);
}

// Decides what the two unpackers return. Lines, border, pattern, colours and shadow are not wide,
// and an attribute newly added to the enum is not wide either until it is listed here.
bool IsWideCharAttr(ECharAttrCommand attr) {
    switch (attr) {
        case A::kCharSize:
        case A::kAdjustment:
        case A::kVRatio:
        case A::kHRatio:
        case A::kRotateAngle:
        case A::kCharSpace:
        case A::kBaseShift:
        case A::kCloseness:
        case A::kProhibitDivide:
        case A::kFont:
        case A::kItalic:
        case A::kBold:
        case A::kStyleFormat:
        case A::kBasePosition: return true;
        default: return false;
    }
}

namespace char_attr_change {

// The double factor keeps a large percentage from overflowing an integer product. 33 percent gives
// 337.92 and is stored as 338, which RelativeSpacePercent reads back as 33.
int32_t PercentToSpacing(int32_t percent) { return plat::RoundToInt32(percent * 1024.0 / 100.0); }

// Adds to the change without resetting it, while fontArgs is cleared first. Returns whether any
// argument given was a font or a wide attribute.
bool UnpackSetCharAttribute(const kelto::CMacroArgs& args, CCharAttrChange& change,
                            std::array<bool, kCharFontSlots>& fontArgs) {
    bool wide = false;
    fontArgs.fill(false);
    for (uint32_t i = 0; i < kSetArgs.size(); ++i) {
        const kelto::CMacroValue& value = *args.GetItem(i);
        // An empty argument leaves its attribute alone, whereas 0 or false is a value and is set.
        if (kelto::IsEmptyValue(value)) continue;
        const SetArg& arg = kSetArgs[i];
        switch (arg.form) {
            case ArgForm::kFont:
                // Rebased to the slot number: RomanFont, the third font argument, marks slot 2.
                fontArgs[i - kFirstFontArg] = true;
                wide = true;
                break;
            // The replace mode does not affect the returned width.
            case ArgForm::kDecoReplace: change.SetDecoReplace(value.ToBool()); break;
            default:
                change.Set(arg.attr, ArgValue(arg.form, value));
                wide = wide || IsWideCharAttr(arg.attr);
                break;
        }
    }
    return wide;
}

bool UnpackCancelCharAttribute(const kelto::CMacroArgs& args, CCharAttrCancel& cancel) {
    bool wide = false;
    for (uint32_t i = 0; i < kCancelArgs.size(); ++i) {
        const kelto::CMacroValue& value = *args.GetItem(i);
        if (kelto::IsEmptyValue(value)) continue;
        const A attr = kCancelArgs[i];
        // A given false cancels nothing but still counts for the result below: CharSize passed as
        // false sets no flag, yet the function returns true.
        if (value.ToBool()) cancel.Set(attr);
        // Rotation is wide when it is set but not when it is cancelled, so cancelling RotateAngle
        // alone raises its flag and returns false.
        wide = wide || (IsWideCharAttr(attr) && attr != A::kRotateAngle);
    }
    return wide;
}

}  // namespace char_attr_change
}  // namespace vlk
