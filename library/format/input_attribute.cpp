/*
 * Turns the dialog's keyed values into property writes on the input style, and into a macro
 * statement while recording. InputAttribute::Read first gathers everything into a plain struct
 * through the Dialog...At helpers, which give a default for what is missing. WriteInputStyle then
 * puts each property either as a value or, through PutSource, as a choice of where the value comes
 * from. RecordInputAttribute runs last and does its own Read, on the saved data and not on the
 * argument.
 */
#include "library/format/input_attribute.h"

#include <initializer_list>
#include <string>

#include "library/file/macro_value_reading.h"
#include "library/format/attribute_command_frame.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/format/font_size_appliers.h"
#include "library/format/selected_range_walk.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_recording.h"
#include "library/frame/macro_text_value.h"
#include "library/startup/required_calls.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

constexpr char16_t kInputAttributeDialog[] = u"入力属性";
constexpr char16_t kStandardFace[] = u"標準";
constexpr int32_t kInputAttributeRecorded = 652;
// The record's Latin face element for a Latin font that follows the Japanese one.
constexpr int32_t kInputRecordFollowsJapanese = 10;

// Mode 2 of the input style's properties and its values.
constexpr int32_t kSourceMode = 2;
// The second argument of PutSource. In WriteInputStyle the kana font is given 2 and the numeric
// font 3, while 1 stands wherever the dialog asks for the standard.
constexpr int32_t kStandardValue = 1;
constexpr int32_t kFollowJapaneseValue = 2;
constexpr int32_t kFollowRomanValue = 3;

// The dialog's adjustment choices.
constexpr int32_t kAdjustmentOn = 1;
constexpr int32_t kAdjustmentOff = 2;
constexpr int32_t kAdjustmentStandard = 3;

// The value under the keys of the dialog's values (null: none), or null when it is absent or
// empty.
const CMacroValue* DialogValueAt(const CMacroValue* values, std::initializer_list<const char16_t*> keys) {
    // Goes down one level for each key, so {CharSize, Value, ABS} takes three steps. A level that
    // is missing ends the walk with null, and the check for an empty value is made on the last
    // level alone.
    const CMacroValue* value = values;
    for (const char16_t* key : keys) {
        if (!value) return nullptr;
        value = KeyedElement(*value, key);
    }
    return value && !kelto::IsEmptyValue(*value) ? value : nullptr;
}

bool DialogFlagAt(const CMacroValue* values, std::initializer_list<const char16_t*> keys) {
    const CMacroValue* value = DialogValueAt(values, keys);
    return value && value->ToBool();
}

int32_t DialogLongAt(const CMacroValue* values, std::initializer_list<const char16_t*> keys) {
    const CMacroValue* value = DialogValueAt(values, keys);
    return value ? value->ToLong() : 0;
}

double DialogDoubleAt(const CMacroValue* values, std::initializer_list<const char16_t*> keys) {
    const CMacroValue* value = DialogValueAt(values, keys);
    return value ? value->ToDouble() : 0.0;
}

std::u16string DialogTextAt(const CMacroValue* values, std::initializer_list<const char16_t*> keys) {
    const CMacroValue* value = DialogValueAt(values, keys);
    return value ? TextOf(*value) : std::u16string();
}

// A face read under "face", the way the recorder's reading spells the key, or else "Face".
std::u16string DialogFaceAt(const CMacroValue* values, const char16_t* group) {
    // An empty value under "face" counts as absent too, so "Face" is tried next.
    return DialogValueAt(values, {group, u"face"}) ? DialogTextAt(values, {group, u"face"}) : DialogTextAt(values, {group, u"Face"});
}

// Everything the dialog says, read before anything is written.
struct InputAttribute {
    bool standardSize = false;
    double size = 0.0;  // millimetres; read only when the size is not the standard one
    // 0 when missing, which is none of the three choices, so the style's adjustment is neither
    // written nor recorded.
    int32_t adjustment = 0;
    bool ratios = false;
    int32_t vRatio = 0;
    int32_t hRatio = 0;
    // A missing face is an empty string. That differs from kStandardFace, so it takes the
    // named-font branch and not the standard one.
    std::u16string japaneseFace;
    std::u16string japaneseStyle;
    std::u16string latinFace;
    std::u16string latinStyle;
    // Matters to the record alone: a missing value is written to the host as false but leaves
    // element 9 out of the statement.
    bool cursorGiven = false;
    int32_t cursor = 0;  // a boolean read as 1 or 0

    // `recorded` changes just the lookup of the two faces, which then accept both spellings of the
    // key. Sizes and ratios are read only if their flags call for them, so a value that is not in
    // use cannot fail to convert.
    static InputAttribute Read(const CMacroValue* values, bool recorded) {
        InputAttribute read;
        read.standardSize = DialogFlagAt(values, {u"CharSize", u"Flag"});
        if (!read.standardSize) read.size = DialogDoubleAt(values, {u"CharSize", u"Value", u"ABS"});
        read.adjustment = DialogLongAt(values, {u"Adjustment"});
        read.ratios = DialogFlagAt(values, {u"Ratio", u"Flag"});
        if (read.ratios) {
            read.vRatio = DialogLongAt(values, {u"Ratio", u"V"});
            read.hRatio = DialogLongAt(values, {u"Ratio", u"H"});
        }
        read.japaneseFace = recorded ? DialogFaceAt(values, u"JapaneseFont") : DialogTextAt(values, {u"JapaneseFont", u"Face"});
        read.japaneseStyle = DialogTextAt(values, {u"JapaneseFont", u"Style"});
        read.latinFace = recorded ? DialogFaceAt(values, u"ANSIFont") : DialogTextAt(values, {u"ANSIFont", u"Face"});
        read.latinStyle = DialogTextAt(values, {u"ANSIFont", u"Style"});
        if (const CMacroValue* cursor = DialogValueAt(values, {u"Cursor"})) {
            read.cursorGiven = true;
            // A boolean is mapped by hand so that true is exactly 1, the value the recorder
            // compares with. Other types keep their number: a 2 is written to the host as true but
            // is not recorded.
            read.cursor = cursor->GetType() == kelto::macro_type::kBool ? (cursor->ToBool() ? 1 : 0) : cursor->ToLong();
        }
        return read;
    }
};

void PutValue(kelto::CDispatchPart& style, const char16_t* member, const CMacroArgSpec& value) {
    RequireMember(PutPropertyByName(style, member, value));
}

// Passes two arguments, the mode and then the value, where PutValue passes the value alone. The
// same property, such as CharSize, is written in either form.
void PutSource(kelto::CDispatchPart& style, const char16_t* member, int32_t value) {
    RequireMember(PutPropertyByName(style, member, CMacroArgSpec().SetLong(kSourceMode), CMacroArgSpec().SetLong(value)));
}

// Joins the two parts with a comma, the form the host's font properties are given here. The joined
// text is a local, so it stays alive while the property is put.
void PutFont(kelto::CDispatchPart& style, const char16_t* member, const std::u16string& face,
             const std::u16string& faceStyle) {
    const std::u16string font = face + u"," + faceStyle;
    PutValue(style, member, CMacroArgSpec().SetWide(font.c_str()));
}

void WriteInputStyle(kelto::CDispatchPart& setup, kelto::CDispatchPart& style, const InputAttribute& in) {
    if (in.standardSize) {
        PutSource(style, u"CharSize", kStandardValue);
    } else {
        PutValue(style, u"CharSize", CMacroArgSpec().SetDouble(in.size));
    }
    // Choices 1 and 2 become the values 1 and 0, and choice 3 goes back to the standard. Any other
    // number leaves the property as it is.
    if (in.adjustment == kAdjustmentOn) {
        PutValue(style, u"CharAdjustment", CMacroArgSpec().SetLong(1));
    } else if (in.adjustment == kAdjustmentOff) {
        PutValue(style, u"CharAdjustment", CMacroArgSpec().SetLong(0));
    } else if (in.adjustment == kAdjustmentStandard) {
        PutSource(style, u"CharAdjustment", kStandardValue);
    }
    // Without the ratio flag both ratios are actively set back to the standard, unlike the
    // adjustment, which can be left alone.
    if (in.ratios) {
        PutValue(style, u"CharVRatio", CMacroArgSpec().SetLong(in.vRatio));
        PutValue(style, u"CharHRatio", CMacroArgSpec().SetLong(in.hRatio));
    } else {
        PutSource(style, u"CharVRatio", kStandardValue);
        PutSource(style, u"CharHRatio", kStandardValue);
    }
    if (in.japaneseFace == kStandardFace) {
        PutSource(style, u"JapaneseFontName", kStandardValue);
    } else {
        PutFont(style, u"JapaneseFontName", in.japaneseFace, in.japaneseStyle);
    }
    PutSource(style, u"KanaFontName", kFollowJapaneseValue);
    // The numeric font follows the Roman one, so this choice decides both. With
    // kLatinFollowsJapanese the Roman font follows the Japanese one, and one face then serves all
    // four slots.
    if (in.latinFace == kStandardFace) {
        PutSource(style, u"RomanFontName", kStandardValue);
    } else if (in.latinFace == kLatinFollowsJapanese) {
        PutSource(style, u"RomanFontName", kFollowJapaneseValue);
    } else {
        PutFont(style, u"RomanFontName", in.latinFace, in.latinStyle);
    }
    PutSource(style, u"NumericFontName", kFollowRomanValue);
    // This property belongs to the edit setup and not to the style. Any cursor value other than 0
    // turns it on.
    RequireMember(PutPropertyByName(setup, u"HoldInputStyle", CMacroArgSpec().SetBool(in.cursor != 0 ? 1 : 0)));
}

// Statement 652 from the dialog's data as saved.
void RecordInputAttribute() {
    CMacroValue saved;
    GetDialogData(kInputAttributeDialog, saved);
    const InputAttribute in = InputAttribute::Read(ArrayElement(saved, 3), true);
    // Elements are added at fixed positions and a standard setting is left out, so a gap in the
    // record means the standard or nothing chosen.
    RecordElements record;
    if (in.japaneseFace != kStandardFace) record.Text(1, in.japaneseFace);
    if (in.japaneseStyle != kStandardFace) record.Text(2, in.japaneseStyle);
    // The marker 10 replaces the face name, and the Latin style in element 4 is then left out,
    // since the Japanese font decides it.
    if (in.latinFace == kLatinFollowsJapanese) {
        record.Long(3, kInputRecordFollowsJapanese);
    } else {
        if (in.latinFace != kStandardFace) record.Text(3, in.latinFace);
        if (in.latinStyle != kStandardFace) record.Text(4, in.latinStyle);
    }
    if (!in.standardSize) {
        // The saved size is in millimetres. It is converted to points first and then written as
        // text, with points as both the source and the shown unit.
        record.Text(5, ConvertUnitText(kUnitPoint, ConvertUnit(kUnitMillimetre, in.size, kUnitPoint), kUnitPoint, 0));
    }
    if (in.ratios) {
        record.Long(6, in.vRatio);
        record.Long(7, in.hRatio);
    }
    // The record holds the property's value and not the dialog's choice: choice 2 is recorded as
    // 0, and choice 3 adds no element.
    if (in.adjustment == kAdjustmentOn) record.Long(8, 1);
    if (in.adjustment == kAdjustmentOff) record.Long(8, 0);
    if (in.cursorGiven && (in.cursor == 1 || in.cursor == 0)) record.Bool(9, in.cursor == 1);
    RecordStatement(kInputAttributeRecorded, record.Array());
}

}  // namespace

void ExecuteInputAttribute(const CMacroValue& dialogData) {
    // The struct takes its texts and numbers out of this copy, so nothing in `in` points back into
    // the data once Read returns.
    CMacroValue data;
    data.Copy(kelto::Dereferenced(dialogData));
    const InputAttribute in = InputAttribute::Read(ArrayElement(data, 3), false);
    const plat::ComPtr<kelto::CDispatchPart> setup = RequireObjectProperty(*RequireGlobal(u"Document"), u"EditSetup");
    WriteInputStyle(*setup, *RequireObjectProperty(*setup, u"InputStyle"), in);
    // Comes after the writes, so a write that raises leaves no statement in the macro.
    if (IsRecording()) RecordInputAttribute();
}

void ExecuteInputAttributeProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    ExecuteInputAttribute(*args.GetItem(0));
    result.Clear();
}

}  // namespace klib
