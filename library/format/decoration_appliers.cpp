/*
 * Applies the decoration dialogs' data to the selected character styles. Each function reads the
 * data once, finds a table row by the name in it where several attributes share the function, and
 * hands the range walk two callbacks: one changes a style, the other fills the record. The row
 * supplies argument positions and the statement number, so the same code serves lines, borders,
 * patterns, rotation and colours. A name without a row raises an invalid call before a range is
 * touched.
 */
#include "library/format/decoration_appliers.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/file/macro_value_reading.h"
#include "library/format/char_style_arguments.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using StyleObject = kelto::CDispatchPart;

constexpr int32_t kLastShading = 100;
constexpr int32_t kDotKindRecordedAsNone = 3;

// Mode 2 with true puts the property back to its standard setting, which is how the line
// attributes are cancelled.
void PutWithStandardMode(StyleObject& style, const char16_t* property) {
    RequireMember(PutPropertyByName(style, property, CMacroArgSpec().SetLong(2), CMacroArgSpec().SetBool(true)));
}

void ApplyOnOff(const CMacroValue& data, const char16_t* property, int32_t command) {
    // The flag means "off": set, it puts the property false and records 0; clear, it puts true and
    // records 1.
    const bool on = !DialogDataValues(data).Flag(3);
    ApplyToEverySelectedStyle(
        [&](StyleObject& style) { RequireMember(PutPropertyByName(style, property, CMacroArgSpec().SetBool(on))); },
        command, [&](RecordElements& record) { record.Long(2, on ? 1 : 0); });
}

// `kindArgument` and `colourArgument` are positions in SetCharAttribute's list, while
// `cancelProperty` is a member of the style. Rotation is the one row whose colour goes to the
// character colour.
struct LineRow {
    std::u16string_view name;
    const char16_t* cancelProperty;
    int kindArgument;
    int colourArgument;
    int32_t command;
};
constexpr std::u16string_view kPatternName = u"塗潰し";
constexpr std::u16string_view kRotationName = u"回転角";
constexpr LineRow kLineRows[] = {
    {u"UpperLine", u"UpperLine", set_arg::kUpperLine, set_arg::kDecoColor, 614},
    {u"Underline", u"UnderLine", set_arg::kUnderLine, set_arg::kDecoColor, 828},
    {u"取消Line", u"StrikeThrough", set_arg::kStrikeThrough, set_arg::kDecoColor, 1721},
    {u"文字囲", u"CharBorder", set_arg::kCharBorder, set_arg::kDecoColor, 794},
    {kPatternName, u"Pattern", set_arg::kPattern, set_arg::kDecoColor, 815},
    {kRotationName, u"RotateAngle", set_arg::kRotate, set_arg::kCharColor, 821},
};

struct ColourRow {
    std::u16string_view name;
    // The list only refers to its numbers. They last as long as the program because the table is a
    // constant at namespace scope; a row filled in at run time would be left pointing at numbers
    // already gone.
    std::initializer_list<int> cancelArguments;
    int valueArgument;
    int32_t command;
};
constexpr std::u16string_view kAsideDotName = u"傍点";
// The positions listed in a row are cleared together, so cancelling open face or reverse also
// drops the character colour that setting them writes.
const ColourRow kColourRows[] = {
    {u"中抜き", {cancel_arg::kCharColor, cancel_arg::kOpenFaceEdge, cancel_arg::kOpenFacePattern}, set_arg::kCharColor,
     813},
    {u"反転", {cancel_arg::kCharColor, cancel_arg::kReverse}, set_arg::kCharColor, 819},
    {u"影文字", {cancel_arg::kShadow, cancel_arg::kShadowColor}, set_arg::kShadowColor, 612},
    {u"文字色", {cancel_arg::kCharColor}, set_arg::kCharColor, 798},
    {kAsideDotName, {cancel_arg::kAsideDot}, set_arg::kAsideDot, 606},
};

template <typename Row, size_t N>
const Row* RowNamed(const Row (&rows)[N], std::u16string_view name) {
    // The match is exact, including case: "Underline" is the data's name, though the property in
    // the same row is "UnderLine".
    for (const Row& row : rows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// The line record's kind: the pattern's shading and rotation go to element 4 under 100.
void RecordLineKind(RecordElements& record, std::u16string_view name, int32_t kind) {
    // A pattern of 40 records 100 in element 1 and 40 in element 4; a pattern of 103 is past the
    // shadings and records 3 in element 1 alone. Rotation 90 records 100 and 90. Other lines put
    // their kind in element 1 unchanged.
    int64_t first = kind;
    int32_t fourth = -1;
    if (name == kRotationName || (name == kPatternName && kind <= kLastShading)) {
        first = kLastShading;
        fourth = kind;
    } else if (name == kPatternName) {
        first = int64_t{kind} - kLastShading;
    }
    record.Long(1, first);
    if (fourth >= 0) record.Long(4, fourth);
}

}  // namespace

void ApplyBoldAttribute(const CMacroValue& data) { ApplyOnOff(data, u"Bold", 792); }

void ApplyItalicAttribute(const CMacroValue& data) { ApplyOnOff(data, u"Italic", 823); }

void ApplyLineAttribute(const CMacroValue& data) {
    const DialogDataValues values(data);
    const std::u16string name = values.Name();
    const LineRow* row = RowNamed(kLineRows, name);
    if (!row) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const CMacroValue* kindValue = values.Value(1);
    // A missing kind counts as 0, whereas a missing colour stays null and is neither put nor
    // recorded.
    const int32_t kind = kindValue ? kindValue->ToLong() : 0;
    const CMacroValue* colour = values.Value(2);
    const bool decoMode = values.Flag(3);
    const bool cancel = values.Flag(4);
    ApplyToEverySelectedStyle(
        [&](StyleObject& style) {
            if (cancel) {
                PutWithStandardMode(style, row->cancelProperty);
                // Setting a rotation writes its colour to the character colour, so cancelling has
                // to reset that too.
                if (name == kRotationName) PutWithStandardMode(style, u"CharColor");
                return;
            }
            StyleArguments(kSetCharArguments)
                .Long(row->kindArgument, kind)
                .LongIfGiven(row->colourArgument, colour)
                .Bool(set_arg::kDecoMode, decoMode)
                .Call(style, u"SetCharAttribute");
        },
        row->command,
        [&](RecordElements& record) {
            // A cancel records element 3 as 0 and nothing else; otherwise that element is 2 with
            // the decoration mode and 1 without it.
            if (cancel) {
                record.Long(3, 0);
                return;
            }
            RecordLineKind(record, name, kind);
            if (colour) record.Text(2, ColourText(colour->ToLong()));
            record.Long(3, decoMode ? 2 : 1);
        });
}

void ApplyColorAttribute(const CMacroValue& data) {
    const DialogDataValues values(data);
    const std::u16string name = values.Name();
    const ColourRow* row = RowNamed(kColourRows, name);
    if (!row) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    const CMacroValue* value = values.Value(1);
    const bool decoMode = values.Flag(3);
    const bool cancel = values.Flag(4);
    // Aside dots share this function although their value is a dot kind and not a colour, so the
    // record treats them differently.
    const bool asideDots = name == kAsideDotName;
    ApplyToEverySelectedStyle(
        [&](StyleObject& style) {
            if (cancel) {
                // All of the row's positions go into a single call, so an attribute and its colour
                // are cancelled together.
                StyleArguments arguments(cancel_arg::kDecorationCount);
                for (const int position : row->cancelArguments) arguments.Bool(position, true);
                arguments.Call(style, u"CancelCharAttribute");
                return;
            }
            StyleArguments arguments(kSetCharArguments);
            arguments.LongIfGiven(row->valueArgument, value).Bool(set_arg::kDecoMode, decoMode);
            // The value fills only the row's colour position here, so these three must also put
            // the argument that turns the attribute on. Character colour and aside dots need
            // nothing more than the value.
            if (name == u"中抜き") {
                arguments.Long(set_arg::kOpenFaceEdge, kOpenFaceEdgeWidth).Long(set_arg::kOpenFacePattern, kOpenFaceFill);
            } else if (name == u"反転") {
                arguments.Bool(set_arg::kReverse, true);
            } else if (name == u"影文字") {
                arguments.Bool(set_arg::kShadow, true);
            }
            arguments.Call(style, u"SetCharAttribute");
        },
        row->command,
        [&](RecordElements& record) {
            // The decoration mode is recorded in element 3 for aside dots and in element 2 for the
            // colours.
            const int32_t modeElement = asideDots ? 3 : 2;
            // Recorded even on a cancel when the data holds a value, unlike the line record above.
            if (value) {
                const int32_t given = value->ToLong();
                if (!asideDots) {
                    record.Text(1, ColourText(given));
                } else {
                    // Dot kind 3 is recorded as 0; the others keep their number, so 2 stays 2. The
                    // style itself still receives the 3.
                    record.Long(1, given == kDotKindRecordedAsNone ? 0 : given);
                }
            }
            record.Long(modeElement, cancel ? 0 : decoMode ? 2 : 1);
        });
}

}  // namespace klib
