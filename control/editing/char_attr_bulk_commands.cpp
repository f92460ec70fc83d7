// The bulk character attribute commands of the style cursor (see style_para_cursor.h): many
// attributes set or removed in one pass over the text, and all attributes read at once.

#include <array>
#include <optional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/style_para_cursor.h"
#include "control/styles/decoration_char_format.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using namespace char_attr_span;
using A = ECharAttrCommand;

// How SetCharAttribute reads an argument.
enum class ArgForm {
    kHundredths,     // a double in hundredths, rounded from thousandths (halves up)
    kLong,
    kBool,
    kAbsolute,       // unit 1, hundredths
    kRelative,       // unit 0, a long percent times 1024 / 100 rounded
    kAbsoluteShift,  // unit 1, hundredths negated
    kRelativeShift,  // unit 0, negated
    kFont,           // a font argument of the font slot `slot`
    kNone,           // read, but no attribute of the record holds it
};

struct SetArg {
    A attr;
    ArgForm form;
    int32_t slot;
};

// The 32 arguments of SetCharAttribute, in order.
constexpr std::array<SetArg, 32> kSetArgs{{
    {A::kCharSize, ArgForm::kHundredths, 0},      // Size
    {A::kAdjustment, ArgForm::kBool, 0},          // Adjustment
    {A::kVRatio, ArgForm::kLong, 0},              // VRatio
    {A::kHRatio, ArgForm::kLong, 0},              // HRatio
    {A::kCharSpace, ArgForm::kAbsolute, 0},       // AbsCharSpace
    {A::kCharSpace, ArgForm::kRelative, 0},       // RelCharSpace
    {A::kBaseShift, ArgForm::kAbsoluteShift, 0},  // AbsBaseShift
    {A::kBaseShift, ArgForm::kRelativeShift, 0},  // RelBaseShift
    {A::kFont, ArgForm::kFont, 0},                // JapaneseFont
    {A::kFont, ArgForm::kFont, 1},                // KanaFont
    {A::kFont, ArgForm::kFont, 2},                // RomanFont
    {A::kFont, ArgForm::kFont, 3},                // NumericFont
    {A::kUnderLine, ArgForm::kLong, 0},
    {A::kUpperLine, ArgForm::kLong, 0},
    {A::kStrikeThrough, ArgForm::kLong, 0},
    {A::kCharBorder, ArgForm::kLong, 0},
    {A::kPattern, ArgForm::kLong, 0},
    {A::kCharColor, ArgForm::kLong, 0},
    {A::kDecoColor, ArgForm::kLong, 0},
    {A::kRotateAngle, ArgForm::kLong, 0},         // Rotate
    {A::kAsideDot, ArgForm::kLong, 0},
    {A::kReverse, ArgForm::kBool, 0},
    {A::kOpenFaceEdge, ArgForm::kLong, 0},
    {A::kOpenFacePattern, ArgForm::kLong, 0},
    {A::kShadow, ArgForm::kLong, 0},
    {A::kShadowColor, ArgForm::kLong, 0},
    {A::kProhibitDivide, ArgForm::kBool, 0},
    {A::kCloseness, ArgForm::kBool, 0},
    {A::kFont, ArgForm::kNone, 0},                // DecoMode
    {A::kItalic, ArgForm::kBool, 0},
    {A::kBold, ArgForm::kBool, 0},
    {A::kBasePosition, ArgForm::kLong, 0},        // BasePos
}};

// The 26 arguments of CancelCharAttribute, in order.
constexpr std::array<A, 26> kCancelArgs{
    A::kCharSize,      A::kAdjustment,  A::kVRatio,         A::kHRatio,       A::kCharSpace,
    A::kBaseShift,     A::kFont,        A::kUnderLine,      A::kUpperLine,    A::kStrikeThrough,
    A::kCharBorder,    A::kPattern,     A::kCharColor,      A::kDecoColor,    A::kRotateAngle,
    A::kAsideDot,      A::kReverse,     A::kOpenFaceEdge,   A::kOpenFacePattern, A::kShadow,
    A::kShadowColor,   A::kProhibitDivide, A::kCloseness,   A::kItalic,       A::kBold,
    A::kBasePosition,
};

// The names GetCharAttribute gives its 26 elements, with their attributes.
struct NamedAttr {
    std::u16string_view name;
    A attr;
};
constexpr std::array<NamedAttr, 26> kNamedAttrs{{
    {u"CharSize", A::kCharSize},       {u"Adjustment", A::kAdjustment},   {u"CharVRatio", A::kVRatio},
    {u"CharHRatio", A::kHRatio},       {u"CharSpace", A::kCharSpace},     {u"BaseShift", A::kBaseShift},
    {u"Font", A::kFont},               {u"UnderLine", A::kUnderLine},     {u"UpperLine", A::kUpperLine},
    {u"StrikeThrough", A::kStrikeThrough}, {u"CharBorder", A::kCharBorder}, {u"Pattern", A::kPattern},
    {u"CharColor", A::kCharColor},     {u"DecoColor", A::kDecoColor},     {u"RotateAngle", A::kRotateAngle},
    {u"AsideDot", A::kAsideDot},       {u"Reverse", A::kReverse},         {u"OpenEdge", A::kOpenFaceEdge},
    {u"OpenPattern", A::kOpenFacePattern}, {u"Shadow", A::kShadow},       {u"ShadowColor", A::kShadowColor},
    {u"ProhibitDivide", A::kProhibitDivide}, {u"Closeness", A::kCloseness}, {u"Italic", A::kItalic},
    {u"Bold", A::kBold},               {u"BasePosition", A::kBasePosition},
}};

bool Given(const kelto::CMacroValue& value) { return value.GetType() != kelto::macro_type::kEmpty; }

// Points in hundredths: thousandths truncated, then divided by 10 with a dropped digit of 5-9
// rounding up (below zero the dropped digit never rounds), then given the sign.
int32_t Hundredths(double value, int32_t sign) {
    const int32_t thousandths = plat::TruncateToInt32(value * 1000.0);
    const int32_t hundredths = thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
    return plat::SaturateInt32(static_cast<int64_t>(hundredths) * sign);
}

CCharAttrValue ArgValue(ArgForm form, const kelto::CMacroValue& value) {
    switch (form) {
        case ArgForm::kHundredths: return {0, Hundredths(value.ToDouble(), 1)};
        case ArgForm::kBool: return {0, value.ToBool() ? 1 : 0};
        case ArgForm::kAbsolute: return {1, Hundredths(value.ToDouble(), 1)};
        case ArgForm::kRelative: return {0, plat::RoundToInt32(static_cast<double>(value.ToLong()) * 1024.0 / 100.0)};
        case ArgForm::kAbsoluteShift: return {1, Hundredths(value.ToDouble(), -1)};
        case ArgForm::kRelativeShift: return {0, plat::SaturateInt32(-static_cast<int64_t>(value.ToLong()))};
        default: return {0, value.ToLong()};
    }
}

// The changes of one SetCharAttribute call.
struct SetRequest {
    std::array<std::optional<CCharAttrValue>, kSetArgs.size()> values;
    std::array<std::optional<CCharFontArg>, 4> fonts;
};

// Reads every argument first, so that a conversion error leaves the text as it was; false when a
// value does not fit or a font does not parse.
bool ReadSetRequest(CStyleParaCursor& cursor, const kelto::CMacroArgs& args, SetRequest& request) {
    for (size_t i = 0; i < kSetArgs.size(); ++i) {
        const kelto::CMacroValue& value = *args.GetItem(static_cast<uint32_t>(i));
        const SetArg& arg = kSetArgs[i];
        if (!Given(value) || arg.form == ArgForm::kNone) continue;
        if (arg.form == ArgForm::kFont) {
            const CCharFontArg font = cursor.ParseFontArg(value, arg.slot);
            if (font.status < 0) return false;
            request.fonts[static_cast<size_t>(arg.slot)] = font;
            continue;
        }
        const CCharAttrValue converted = ArgValue(arg.form, value);
        if (!char_attr_record::Fits(arg.attr, converted)) return false;
        request.values[i] = converted;
    }
    return true;
}

int SetOnSpan(CStyleParaCursor& cursor, const Span& span, const kelto::CMacroArgs& args) {
    SetRequest request;
    if (!ReadSetRequest(cursor, args, request)) return 0;
    // One font change a slot: the fonts of their slots, applied through the font command's
    // record change one slot after another.
    for (int32_t slot = 0; slot < 4; ++slot) {
        const std::optional<CCharFontArg>& font = request.fonts[static_cast<size_t>(slot)];
        if (font && char_attr_record::SetFontOnSpan(cursor, span, slot, *font) == 0) return 0;
    }
    bool any = false;
    for (const auto& value : request.values) any = any || value.has_value();
    if (!any) return 1;
    return ChangeSpan(cursor, span, [&](CTextAttrRecord& record, char16_t) {
        for (size_t i = 0; i < kSetArgs.size(); ++i) {
            if (request.values[i]) char_attr_record::SetOwn(record, kSetArgs[i].attr, *request.values[i]);
        }
    });
}

int CancelOnSpan(CStyleParaCursor& cursor, const Span& span, const kelto::CMacroArgs& args) {
    std::array<bool, kCancelArgs.size()> chosen{};
    bool any = false;
    for (size_t i = 0; i < kCancelArgs.size(); ++i) {
        const kelto::CMacroValue& value = *args.GetItem(static_cast<uint32_t>(i));
        chosen[i] = Given(value) && value.ToBool();
        any = any || chosen[i];
    }
    if (!any) return 1;
    return ChangeSpan(cursor, span, [&](CTextAttrRecord& record, char16_t) {
        for (size_t i = 0; i < kCancelArgs.size(); ++i) {
            if (chosen[i]) char_attr_record::ClearOwn(record, kCancelArgs[i]);
        }
    });
}

// A relative spacing (1024ths of the size) in percent: tenths of a percent, truncated, then
// divided by 10 with the dropped digit rounding half away from zero.
int32_t RelativeSpacePercent(int32_t stored) {
    const int64_t tenths = static_cast<int64_t>(stored) * 1000 / 1024;
    const int64_t whole = tenths / 10;
    const int64_t dropped = tenths % 10;
    if (dropped >= 5) return static_cast<int32_t>(whole + 1);
    if (dropped <= -5) return static_cast<int32_t>(whole - 1);
    return static_cast<int32_t>(whole);
}

void PutValue(CStyleParaCursor& cursor, A attr, const CCharAttrValue& value, kelto::CMacroValue& out) {
    switch (attr) {
        case A::kCharSize: out.SetDouble(value.value / 100.0); return;
        case A::kCharSpace:
        case A::kBaseShift: {
            out.MakeArray();
            out.GetArray()->Slot(std::u16string(u"unit")).SetLong(value.unit);
            kelto::CMacroValue& amount = out.GetArray()->Slot(std::u16string(u"value"));
            if (value.unit == 1) {
                // Absolute: points; the shift is kept negated.
                amount.SetDouble((attr == A::kBaseShift ? -value.value : value.value) / 100.0);
            } else if (attr == A::kCharSpace) {
                amount.SetLong(RelativeSpacePercent(value.value));
            } else {
                // A relative shift reads back as it was set (it is kept negated).
                amount.SetLong(plat::SaturateInt32(-static_cast<int64_t>(value.value)));
            }
            return;
        }
        case A::kFont: {
            std::u16string name;
            if (cursor.FontNameOf(static_cast<int16_t>(value.value), 0, name)) {
                out.SetString(kelto::CMacroString::ConstructFromWide(name.c_str()));
            }
            return;
        }
        default: out.SetLong(value.value); return;
    }
}

int GetOnSpan(CStyleParaCursor& cursor, const Span& span, bool readFirst, kelto::MacroArray& values,
              kelto::MacroArray& states) {
    for (const NamedAttr& named : kNamedAttrs) {
        std::optional<CCharAttrValue> value;
        const int32_t state = char_attr_record::ReadSpan(cursor, span, named.attr, readFirst, value);
        kelto::CMacroValue& valueSlot = values.Slot(std::u16string(named.name));
        kelto::CMacroValue& stateSlot = states.Slot(std::u16string(named.name));
        if (value) PutValue(cursor, named.attr, *value, valueSlot);
        if (state != char_attr_state::kMixed) stateSlot.SetLong(state);
    }
    return 1;
}

}  // namespace

int CStyleParaCursor::SetCharAttributesAtCaret(const CEditCaret& caret, const kelto::CMacroArgs& args) {
    Span span;
    return CaretSpan(*this, caret, span) ? SetOnSpan(*this, span, args) : 0;
}

int CStyleParaCursor::SetCharAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args) {
    Span span;
    return SelectRangeSpan(*this, range, span) ? SetOnSpan(*this, span, args) : 0;
}

int CStyleParaCursor::SetCharAttrsAt(const kelto::CMacroArgs& args, const CALayoutKey& key, int32_t page,
                                     int32_t paragraph, int32_t index, int32_t count) {
    if (index < 0 || count < 1 || SeekLayoutKey(key, page) == 0) return 0;
    if (paragraph < 0 || paragraph > GetTable().GetLastParaIndex() || SeekPara(paragraph) < 0) return 0;
    const Span span{0, index, plat::SaturateInt32(static_cast<int64_t>(index) + count)};
    return SetOnSpan(*this, span, args);
}

int CStyleParaCursor::CancelCharAttributesAtCaret(const CEditCaret& caret, const kelto::CMacroArgs& args) {
    Span span;
    return CaretSpan(*this, caret, span) ? CancelOnSpan(*this, span, args) : 0;
}

int CStyleParaCursor::CancelCharAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args) {
    Span span;
    return SelectRangeSpan(*this, range, span) ? CancelOnSpan(*this, span, args) : 0;
}

int CStyleParaCursor::GetCharAttributesAtCaret(const CEditCaret& caret, kelto::MacroArray& values,
                                               kelto::MacroArray& states) {
    Span span;
    return CaretSpan(*this, caret, span) ? GetOnSpan(*this, span, false, values, states) : 0;
}

int CStyleParaCursor::GetCharAttributesInRange(const CRangeUnit& range, kelto::MacroArray& values,
                                               kelto::MacroArray& states) {
    Span span;
    return SelectRangeSpan(*this, range, span) ? GetOnSpan(*this, span, ReadsFirstChar(range), values, states) : 0;
}

}  // namespace vlk
