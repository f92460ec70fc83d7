/*
 * Fills the data array of the character attribute dialog from attribute values read elsewhere. For
 * each attribute the references tell whether the value is uniform (0) or mixed, and the values
 * give the setting itself. AttributeConversion turns uniform settings into dialog choices and
 * mixed ones into the dialog's unchanged state. It writes straight into the caller's array group
 * by group, so an error part way leaves the groups already converted in place.
 */
#include "library/format/char_attr_to_dialog.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/dialog_data_reader.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/format/dialogs/font_information.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/procedure_call.h"
#include "platform/util/saturate.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Keys = std::initializer_list<DialogKey>;

constexpr char16_t kUnchangedText[] = u"不変";
constexpr char16_t kFollowsJapanese[] = u"和文ﾌｫﾝﾄ";
constexpr char16_t kBoldItalicStyle[] = u"太字 斜体";
constexpr char16_t kItalicStyle[] = u"斜体";
constexpr char16_t kBoldStyle[] = u"太字";
// The first entry of the dialog's lists, used for mixed values and for dot kinds the list does not
// have.
constexpr int32_t kMixedChoice = 1;
// The third state of a check box, neither on (1) nor off (0).
constexpr int32_t kMixedCheck = 2;
constexpr int32_t kNoLineChoice = 17;
constexpr int32_t kNoPatternChoice = 19;

// Turns mixed keys into the index values that the array's Read and Store take: numbers become
// longs, names become text. The order of the keys is the order of the dimensions.
std::vector<CMacroValue> IndexValues(Keys keys) {
    std::vector<CMacroValue> indices(keys.size());
    size_t k = 0;
    for (const DialogKey& key : keys) {
        if (const auto* number = std::get_if<int32_t>(&key)) {
            indices[k++].SetLong(*number);
        } else {
            SetTextValue(indices[k++], std::get<std::u16string>(key));
        }
    }
    return indices;
}

// array(keys) into `out` as the runtime reads it (a reference followed): a missing element raises.
void ReadElementAt(const CMacroValue& array, Keys keys, CMacroValue& out) {
    const CMacroValue& resolved = kelto::Dereferenced(array);
    // Anything but an allocated array is a type mismatch, so the read below has an array to work
    // on.
    if (resolved.GetType() != kelto::macro_type::kArray || !resolved.GetArray()) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    }
    CMacroValue read;
    resolved.GetArray()->Read(IndexValues(keys), &read);
    // Cleared only after the read has succeeded, so a missing element leaves the output as it was.
    out.Clear();
    out.Copy(kelto::Dereferenced(read));
}

int32_t ElementLong(const CMacroValue& array, Keys keys) {
    CMacroValue value;
    ReadElementAt(array, keys, value);
    return value.ToLong();
}

double ElementDouble(const CMacroValue& array, Keys keys) {
    CMacroValue value;
    ReadElementAt(array, keys, value);
    return value.ToDouble();
}

std::u16string ElementText(const CMacroValue& array, Keys keys) {
    CMacroValue value;
    ReadElementAt(array, keys, value);
    return TextOf(value);
}

// Runs a guarded read: an error is reported and gives `fallback`.
template <typename Read, typename T>
T ReadGuarded(Read&& read, T fallback) {
    // Meant for optional data: a missing element or a value that cannot be converted becomes the
    // fallback instead of ending the conversion.
    try {
        return read();
    } catch (const kelto::CMacroException& error) {
        // Work not built yet must still reach the caller, so this one error is not turned into the
        // fallback.
        if (error.GetError().code == kelto::MacroErrorCode::kNotImplemented) throw;
        // The error has been dealt with here, so the runtime's error state is cleared before going
        // on.
        kelto::ResetMacroError();
        return fallback;
    }
}

// Holds references to the three arguments, so it must not outlive them. The dialog is both read
// and written: Spacing looks at the unit already stored there.
class AttributeConversion {
public:
    AttributeConversion(CMacroValue& dialog, const CMacroValue& values, const CMacroValue& references)
        : dialog_(dialog), values_(values), references_(references) {
        // Checked once here so that Store can use the array without testing it again.
        if (dialog_.GetType() != kelto::macro_type::kArray || !dialog_.GetArray()) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
        }
    }

    void Run() {
        Fonts();
        CharSize();
        Spacing(u"CharSpace");
        Spacing(u"BaseShift");
        Ratio();
        Colours();
        Rotation();
        AsideDot();
        CheckBoxes();
        Lines();
        Pattern();
    }

private:
    // True only for an entry that is present, not empty and 0. An empty entry is tested separately
    // so that it is not taken for 0, and a missing or unreadable one counts as mixed.
    bool Uniform(const char16_t* key) const {
        return ReadGuarded(
            [&] {
                CMacroValue entry;
                ReadElementAt(references_, {DialogName(key)}, entry);
                return !kelto::IsEmptyValue(entry) && entry.ToLong() == 0;
            },
            false);
    }
    // Not guarded: a missing value raises an error, unlike a missing reference entry. Callers that
    // can do without the value wrap it in ReadGuarded.
    int32_t LongValue(const char16_t* key) const { return ElementLong(values_, {DialogName(key)}); }

    void Store(Keys keys, const CMacroValue& value) { dialog_.GetArray()->Store(IndexValues(keys), value); }
    void StoreLong(Keys keys, int32_t number) {
        CMacroValue value;
        value.SetLong(number);
        Store(keys, value);
    }
    void StoreDouble(Keys keys, double number) {
        CMacroValue value;
        value.SetDouble(number);
        Store(keys, value);
    }
    void StoreText(Keys keys, const std::u16string& text) {
        CMacroValue value;
        SetTextValue(value, text);
        Store(keys, value);
    }
    void StoreFont(const char16_t* group, const std::u16string& face, const std::u16string& style) {
        StoreText({DialogName(group), DialogName(u"Face")}, face);
        StoreText({DialogName(group), DialogName(u"Style")}, style);
    }

    // A failed call, an empty answer and an index of 0 all mean that the list does not have the
    // face.
    static bool HasFont(kelto::CDispatchPart& fonts, const std::u16string& face) {
        CMacroValue answer;
        if (!CallMethodByName(fonts, u"GetFontIndex", &answer, CMacroArgSpec().SetWide(face.c_str()))) return false;
        const CMacroValue& resolved = kelto::Dereferenced(answer);
        return !kelto::IsEmptyValue(resolved) && resolved.ToBool();
    }

    void Fonts() {
        if (!Uniform(u"Font")) {
            MixedFonts();
            return;
        }
        CMacroValue split;
        const std::u16string font = ElementText(values_, {DialogName(u"Font")});
        // Splits the font text into its face (element 1) and style (element 2). Either part may be
        // missing; part then gives an empty text, and an empty style is shown as unchanged.
        CallProcedure(u"DLGSEPARATEFONT", &split, CMacroArgSpec().SetWide(font.c_str()));
        const auto part = [&](int32_t k) {
            return ReadGuarded([&] { return ElementText(split, {DialogKey{k}}); }, std::u16string());
        };
        const std::u16string face = part(1);
        std::u16string style = part(2);
        if (style.empty()) style = kUnchangedText;
        // The Japanese list is asked first, so a face found in both lists is treated as Japanese
        // and the Latin font is set to follow it. A face found only in the Latin list leaves the
        // Japanese font unchanged, and one found in neither leaves both unchanged.
        if (HasFont(JapaneseFontInfo(), face)) {
            StoreFont(u"JapaneseFont", face, style);
            StoreFont(u"ANSIFont", kFollowsJapanese, kFollowsJapanese);
        } else if (HasFont(AlphabetFontInfo(), face)) {
            StoreFont(u"JapaneseFont", kUnchangedText, kUnchangedText);
            StoreFont(u"ANSIFont", face, style);
        } else {
            StoreFont(u"JapaneseFont", kUnchangedText, kUnchangedText);
            StoreFont(u"ANSIFont", kUnchangedText, kUnchangedText);
        }
    }

    // The faces differ, yet a style common to the ranges can still be shown. A style appears only
    // when it is uniform and on: with italic on throughout and bold mixed, the italic style is
    // chosen. Uniformly plain text gives the unchanged entry, as mixed text does.
    void MixedFonts() {
        const bool italicUniform = Uniform(u"Italic");
        const bool italic = ReadGuarded([&] { return LongValue(u"Italic") != 0; }, false);
        const bool boldUniform = Uniform(u"Bold");
        const bool bold = ReadGuarded([&] { return LongValue(u"Bold") != 0; }, false);
        const bool italicOn = italicUniform && italic;
        const bool boldOn = boldUniform && bold;
        const char16_t* style = italicOn && boldOn ? kBoldItalicStyle
                                : italicOn         ? kItalicStyle
                                : boldOn           ? kBoldStyle
                                                   : kUnchangedText;
        StoreFont(u"JapaneseFont", kUnchangedText, style);
        StoreFont(u"ANSIFont", kUnchangedText, style);
    }

    void CharSize() {
        // The flag tells whether the size applies. The size is written even when it is mixed, so
        // the values must hold a number in either case.
        StoreLong({DialogName(u"CharSize"), DialogName(u"Flag")}, Uniform(u"CharSize") ? 1 : 0);
        StoreDouble({DialogName(u"CharSize"), DialogName(u"Value"), DialogName(u"ABS")},
                    ElementDouble(values_, {DialogName(u"CharSize")}));
    }

    void Spacing(const char16_t* group) {
        StoreLong({DialogName(group), DialogName(u"Flag")}, Uniform(group) ? 1 : 0);
        const int32_t unit = ElementLong(values_, {DialogName(group), DialogName(u"unit")});
        const double amount = ElementDouble(values_, {DialogName(group), DialogName(u"Value")});
        // The keys behind this list live as long as the variable because it is initialised
        // directly from braces. Assigning a new list to it later would leave it pointing at keys
        // that are gone.
        const Keys unitKeys = {DialogName(group), DialogName(u"Value"), DialogName(u"UNT")};
        if (unit != 0) {
            // A unit other than 0 means an absolute amount. The dialog may still say relative from
            // before, so that is replaced by millimetres; an absolute unit already chosen there
            // stays. The dialog must already hold a unit, or this read raises an error.
            if (ElementLong(dialog_, unitKeys) == kUnitRelative) StoreLong(unitKeys, kUnitMillimetre);
            StoreDouble({DialogName(group), DialogName(u"Value"), DialogName(u"ABS")}, amount);
        } else {
            // Unit 0 is a relative amount. The ABS element keeps its old content, and the unit
            // tells which of the two counts.
            StoreLong(unitKeys, kUnitRelative);
            StoreDouble({DialogName(group), DialogName(u"Value"), DialogName(u"REL")}, amount);
        }
    }

    void Ratio() {
        const bool vertical = Uniform(u"CharVRatio");
        const bool horizontal = Uniform(u"CharHRatio");
        // The dialog has one flag for both ratios, so a single mixed one marks the pair as mixed.
        StoreLong({DialogName(u"Ratio"), DialogName(u"Flag")}, vertical && horizontal ? 1 : 0);
        StoreDouble({DialogName(u"Ratio"), DialogName(u"V")}, LongValue(u"CharVRatio"));
        StoreDouble({DialogName(u"Ratio"), DialogName(u"H")}, LongValue(u"CharHRatio"));
    }

    void Colours() {
        for (const char16_t* colour : {u"CharColor", u"ShadowColor", u"DecoColor"}) {
            CMacroValue mixed;
            // The sense is the reverse of the other groups, and the type is Boolean: true marks a
            // mixed colour. This agrees with ReplaceCharAttr, which empties a colour whose flag is
            // set.
            mixed.SetBool(Uniform(colour) ? 0 : 1);
            Store({DialogName(colour), DialogName(u"Flag")}, mixed);
            StoreLong({DialogName(colour), DialogName(u"Value")}, LongValue(colour));
        }
    }

    void Rotation() {
        StoreLong({DialogName(u"Rotate"), DialogName(u"Flag")}, Uniform(u"RotateAngle") ? 1 : 0);
        StoreDouble({DialogName(u"Rotate"), DialogName(u"Value")}, LongValue(u"RotateAngle"));
    }

    void AsideDot() {
        int32_t choice = kMixedChoice;
        if (Uniform(u"AsideDot")) {
            const int32_t kind = LongValue(u"AsideDot");
            // No dots (0) is choice 4, kinds 1 and 2 are choices 2 and 3. This undoes
            // AsideDotKind, which takes 4 back to 0 and 2 back to 1.
            choice = kind == 0 ? 4 : kind == 1 ? 2 : kind == 2 ? 3 : kMixedChoice;
        }
        StoreLong({DialogName(u"AsideDot")}, choice);
    }

    void CheckBoxes() {
        // Attribute name first, dialog element second; they differ only for the open face, which
        // is read as OpenEdge and stored as Open.
        const std::pair<const char16_t*, const char16_t*> boxes[] = {
            {u"Adjustment", u"Adjustment"}, {u"Reverse", u"Reverse"}, {u"Shadow", u"Shadow"}, {u"OpenEdge", u"Open"}};
        for (const auto& [attribute, element] : boxes) {
            const int32_t box = Uniform(attribute) ? (LongValue(attribute) != 0 ? 1 : 0) : kMixedCheck;
            StoreLong({DialogName(element)}, box);
        }
    }

    void Lines() {
        for (const char16_t* line : {u"UnderLine", u"StrikeThrough", u"UpperLine", u"CharBorder"}) {
            int32_t choice = kMixedChoice;
            if (Uniform(line)) {
                const int32_t kind = LongValue(line);
                // Kind 3 becomes choice 4, and no line becomes 17, the reverse of LineKind. The
                // sum is made in 64 bits so that the largest long is held instead of overflowing.
                choice = kind == 0 ? kNoLineChoice : plat::SaturateInt32(int64_t{kind} + 1);
            }
            StoreLong({DialogName(line)}, choice);
        }
    }

    void Pattern() {
        int32_t choice = kMixedChoice;
        if (Uniform(u"PATTERN")) {
            const int32_t code = LongValue(u"PATTERN");
            // The reverse of PatternCode: 101 gives 2, 107 gives 8, and 40 gives 40 / 10 + 8 = 12.
            // Zero is tested first, since the last formula would turn it into 8, the choice for
            // code 107.
            choice = code == 0 ? kNoPatternChoice : code > 100 ? code - 99 : code / 10 + 8;
        }
        StoreLong({DialogName(u"PATTERN")}, choice);
    }

    CMacroValue& dialog_;
    const CMacroValue& values_;
    const CMacroValue& references_;
};

}  // namespace

void CnvCharAttrApToDlg(CMacroValue& dialog, const CMacroValue& values, const CMacroValue& references) {
    // Follows a reference to the array it stands for, so the conversion changes the caller's own
    // array.
    AttributeConversion(kelto::Dereferenced(dialog), values, references).Run();
}

void CnvCharAttrApToDlgProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    // The dialog argument is converted where it is, so that a caller's array passed by reference
    // changes; without one the type-mismatch error is raised.
    CMacroValue* dialog = args.GetItemAt(0);
    // The position may hold no argument, which gives a null pointer here; it must be tested before
    // it is dereferenced below.
    if (!dialog) kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
    CnvCharAttrApToDlg(*dialog, *args.GetItem(1), *args.GetItem(2));
}

}  // namespace klib
