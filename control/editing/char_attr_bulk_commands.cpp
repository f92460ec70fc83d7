// The bulk character attribute commands of the style cursor (see style_para_cursor.h): many
// attributes set or removed in one pass over the text, and all attributes read at once.

#include <array>
#include <optional>
#include <string>

#include "common/macro_args.h"
#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "control/editing/char_attr_apply.h"
#include "control/editing/char_attr_change.h"
#include "control/editing/char_attr_records.h"
#include "control/editing/char_font_settings.h"
#include "control/editing/char_attr_spans.h"
#include "control/editing/style_para_cursor.h"
#include "control/textstore/char_size_units.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

using namespace char_attr_span;
using A = ECharAttrCommand;

// The names GetCharAttribute gives its 26 elements, with their attributes.
struct NamedAttr {
    // Used as the key in the value array and in the state array alike, so the two can be matched
    // by name.
    std::u16string_view name;
    A attr;
};
// GetOnSpan fills its arrays in this order. The style format has no entry and so is not reported,
// and the four font slots share the single Font entry.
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

// SetCharAttribute's arguments read whole before any change, so that a conversion error leaves
// the text as it was; a value the record cannot hold refuses the call. A font argument that does
// not decode (the dialogs' "変更しない" among them) leaves its slot as it is.
int SetOnSpan(CStyleParaCursor& cursor, const Span& span, const kelto::CMacroArgs& args) {
    // Everything is gathered into one change record first and the text is walked once at the end,
    // so each early return of 0 comes before any character record is written.
    CCharAttrChange change;
    std::array<bool, kCharFontSlots> fontArgs{};
    // The returned width flag is not needed, because the span was already chosen by the caller.
    static_cast<void>(char_attr_change::UnpackSetCharAttribute(args, change, fontArgs));
    for (size_t i = 0; i < CCharAttrChange::kAttrCount; ++i) {
        const auto attr = static_cast<A>(i);
        // Fonts are not in the change yet at this point, so this tests the plain values only. One
        // value that does not fit drops the whole call, including the attributes that would have
        // fitted.
        if (change.Sets(attr) && !char_attr_record::Fits(attr, change.Value(attr))) return 0;
    }
    CFontTable* table = char_font_setting::DocumentFontTable(cursor);
    for (int32_t slot = 0; slot < kCharFontSlots; ++slot) {
        if (!fontArgs[static_cast<size_t>(slot)]) continue;
        // The font arguments lie side by side in slot order, so slot 2 reads argument
        // kFirstFontArg + 2, which is RomanFont.
        const char_font_setting::Decoded font = char_font_setting::DecodeFontArg(
            table, *args.GetItem(char_attr_change::kFirstFontArg + static_cast<uint32_t>(slot)), slot);
        if (font.kind == font_setting::kInvalid) continue;
        // Unlike an argument that does not decode, a decoded font that cannot be put into the
        // change fails the call.
        if (!char_font_setting::SetFontInChange(table, slot, font, change)) return 0;
    }
    // A call that gave nothing to set counts as done, and the text is not walked.
    if (!change.Any()) return 1;
    return char_attr_apply::ApplyChangeToSpan(cursor, span, change);
}

// No fit test is needed as in SetOnSpan, since cancel flags carry no values. A call whose
// arguments are all empty or false succeeds without touching the text.
int CancelOnSpan(CStyleParaCursor& cursor, const Span& span, const kelto::CMacroArgs& args) {
    CCharAttrCancel cancel;
    static_cast<void>(char_attr_change::UnpackCancelCharAttribute(args, cancel));
    if (!cancel.Any()) return 1;
    return char_attr_apply::CancelInSpan(cursor, span, cancel);
}

// A relative spacing (1024ths of the size) in percent: tenths of a percent, truncated, then
// divided by 10 with the dropped digit rounding half away from zero.
int32_t RelativeSpacePercent(int32_t stored) {
    // The product is formed in 64 bits because a stored value above about 2.1 million times 1000
    // would overflow 32. Ten percent is stored as 102, which gives 99 tenths here, then whole 9
    // and dropped 9, and so reads back as 10.
    const int64_t tenths = static_cast<int64_t>(stored) * 1000 / 1024;
    const int64_t whole = tenths / 10;
    // The remainder takes the sign of tenths, which is why the two directions are tested apart: a
    // stored -102 gives -99, then -9 and -9, and ends at -10.
    const int64_t dropped = tenths % 10;
    if (dropped >= 5) return static_cast<int32_t>(whole + 1);
    if (dropped <= -5) return static_cast<int32_t>(whole - 1);
    return static_cast<int32_t>(whole);
}

// Turns a stored value back into the form a macro passes to SetCharAttribute, undoing the unit
// conversions and negations made when the argument was read.
void PutValue(CStyleParaCursor& cursor, A attr, const CCharAttrValue& value, kelto::CMacroValue& out) {
    switch (attr) {
        case A::kCharSize: out.SetDouble(char_units::ToPoints(value.value)); return;
        case A::kCharSpace:
        case A::kBaseShift: {
            // Spacing and shift can be absolute or relative, so a bare number would be ambiguous;
            // they come back as an array holding the unit beside the value. The array has to be
            // made before GetArray is used.
            out.MakeArray();
            out.GetArray()->Slot(std::u16string(u"unit")).SetLong(value.unit);
            kelto::CMacroValue& amount = out.GetArray()->Slot(std::u16string(u"value"));
            if (value.unit == 1) {
                // Absolute: points; the shift is kept negated.
                const double points = char_units::ToPoints(value.value);
                amount.SetDouble(attr == A::kBaseShift ? -points : points);
            } else if (attr == A::kCharSpace) {
                amount.SetLong(RelativeSpacePercent(value.value));
            } else {
                // A relative shift reads back as it was set (it is kept negated).
                amount.SetLong(plat::SaturateInt32(-static_cast<int64_t>(value.value)));
            }
            return;
        }
        case A::kFont:
            char_font_setting::FontIdToValue(char_font_setting::DocumentFontTable(cursor),
                                             static_cast<int16_t>(value.value), out);
            return;
        // The remaining attributes are handed over as the plain numbers they are stored as, on/off
        // ones included.
        default: out.SetLong(value.value); return;
    }
}

// Reads the span once per named attribute and changes nothing in the text. It returns 1 even when
// no attribute gave a value; the states tell the caller what was found.
int GetOnSpan(CStyleParaCursor& cursor, const Span& span, bool readFirst, kelto::MacroArray& values,
              kelto::MacroArray& states) {
    for (const NamedAttr& named : kNamedAttrs) {
        std::optional<CCharAttrValue> value;
        const int32_t state = char_attr_record::ReadSpan(cursor, span, named.attr, readFirst, value);
        // Both slots are fetched before the result is looked at, so every name is present in both
        // arrays. Without a value the value slot is left unfilled, and a mixed state leaves the
        // state slot unfilled.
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
    // Without a span the result is 0 and the arguments are not even read.
    return CaretSpan(*this, caret, span) ? SetOnSpan(*this, span, args) : 0;
}

int CStyleParaCursor::SetCharAttributesInRange(const CRangeUnit& range, const kelto::CMacroArgs& args) {
    Span span;
    return SelectRangeSpan(*this, range, span) ? SetOnSpan(*this, span, args) : 0;
}

int CStyleParaCursor::SetCharAttrsAt(const kelto::CMacroArgs& args, const CALayoutKey& key, int32_t page,
                                     int32_t paragraph, int32_t index, int32_t count) {
    // The numbers are checked before the cursor is moved. The layout key comes before the
    // paragraph because the table asked for the paragraph next is reached through the cursor.
    if (index < 0 || count < 1 || SeekLayoutKey(key, page) == 0) return 0;
    if (paragraph < 0 || GetTable().EnsurePara(paragraph) == 0 || SeekPara(paragraph) < 0) return 0;
    // The end is exclusive: index 5 with count 3 gives 5 to 8 and covers 5, 6 and 7. A sum beyond
    // 32 bits is held at the maximum, and the apply step cuts the span at the end of the text.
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
    // Reading takes its span from CaretReadSpan, not from the CaretSpan used for setting and
    // cancelling, so do not assume that both cover the same text. On failure the two arrays are
    // left untouched.
    return CaretReadSpan(*this, caret, span) ? GetOnSpan(*this, span, false, values, states) : 0;
}

int CStyleParaCursor::GetCharAttributesInRange(const CRangeUnit& range, kelto::MacroArray& values,
                                               kelto::MacroArray& states) {
    Span span;
    // Only a range can ask for the first-character reading; the caret variant passes false.
    return SelectRangeSpan(*this, range, span) ? GetOnSpan(*this, span, ReadsFirstChar(range), values, states) : 0;
}

}  // namespace vlk
