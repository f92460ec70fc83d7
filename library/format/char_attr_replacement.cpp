#include "library/format/char_attr_replacement.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

constexpr const char16_t* kSameAsJapaneseFace = u"和文ﾌｫﾝﾄ";
constexpr int32_t kUnchangedCheck = 2;
constexpr int32_t kPointUnit = 4;

class DialogReader {
public:
    DialogReader(const CMacroValue& dialog, CMacroValue& result) : dialog_(kelto::Dereferenced(dialog)), result_(result) {
        if (dialog_.GetType() != kelto::macro_type::kArray || !dialog_.GetArray()) {
            kelto::RaiseMacroError(kelto::MacroErrorCode::kTypeMismatch);
        }
        result_.Clear();
        result_.MakeArray();
    }

    // dialog(keys...) read into `out`.
    void Read(std::initializer_list<MacroArray::Key> keys, CMacroValue& out) const {
        std::vector<CMacroValue> indices(keys.size());
        size_t k = 0;
        for (const MacroArray::Key& key : keys) {
            if (const auto* number = std::get_if<int32_t>(&key)) {
                indices[k++].SetLong(*number);
            } else {
                SetTextValue(indices[k++], std::get<std::u16string>(key));
            }
        }
        dialog_.GetArray()->Read(indices, &out);
    }
    int32_t Long(std::initializer_list<MacroArray::Key> keys) const {
        CMacroValue value;
        Read(keys, value);
        return kelto::Dereferenced(value).ToLong();
    }
    bool Flag(std::initializer_list<MacroArray::Key> keys) const {
        CMacroValue value;
        Read(keys, value);
        return kelto::Dereferenced(value).ToBool();
    }
    std::u16string Text(std::initializer_list<MacroArray::Key> keys) const {
        CMacroValue value;
        Read(keys, value);
        return TextOf(kelto::Dereferenced(value));
    }

    CMacroValue& Out(const char16_t* key) { return result_.GetArray()->Slot(MacroArray::Key{std::u16string(key)}); }
    CMacroValue& Out(const char16_t* group, const char16_t* key) {
        CMacroValue& inner = Out(group);
        if (inner.GetType() != kelto::macro_type::kArray || !inner.GetArray()) inner.MakeArray();
        return inner.GetArray()->Slot(MacroArray::Key{std::u16string(key)});
    }
    void Empty(CMacroValue& slot) { slot.Clear(); }
    void Copy(CMacroValue& slot, std::initializer_list<MacroArray::Key> keys) {
        CMacroValue value;
        Read(keys, value);
        slot.Clear();
        slot.Copy(kelto::Dereferenced(value));
    }
    void LongOrEmpty(CMacroValue& slot, bool empty, int32_t value) {
        slot.Clear();
        if (!empty) slot.SetLong(value);
    }

private:
    const CMacroValue& dialog_;
    CMacroValue& result_;
};

using K = MacroArray::Key;

K Name(const char16_t* text) { return K{std::u16string(text)}; }

void Fonts(DialogReader& dialog) {
    const std::u16string japanese =
        dialog.Text({Name(u"JapaneseFont"), Name(u"Face")}) + u"," + dialog.Text({Name(u"JapaneseFont"), Name(u"Style")});
    SetTextValue(dialog.Out(u"JapaneseFont"), japanese);
    const std::u16string latinFace = dialog.Text({Name(u"ANSIFont"), Name(u"Face")});
    SetTextValue(dialog.Out(u"ANSIFont"), latinFace == kSameAsJapaneseFace
                                              ? japanese
                                              : latinFace + u"," + dialog.Text({Name(u"ANSIFont"), Name(u"Style")}));
}

void Spacing(DialogReader& dialog, const char16_t* group) {
    if (!dialog.Flag({Name(group), Name(u"Flag")})) {
        dialog.Empty(dialog.Out(group, u"ABS"));
        dialog.Empty(dialog.Out(group, u"REL"));
        return;
    }
    dialog.Copy(dialog.Out(group, u"ABS"), {Name(group), Name(u"Value"), Name(u"ABS")});
    dialog.Copy(dialog.Out(group, u"REL"), {Name(group), Name(u"Value"), Name(u"REL")});
    dialog.Copy(dialog.Out(group, u"UNT"), {Name(group), Name(u"Value"), Name(u"UNT")});
    const bool points = kelto::Dereferenced(dialog.Out(group, u"UNT")).ToLong() == kPointUnit;
    dialog.Empty(dialog.Out(group, points ? u"ABS" : u"REL"));
}

int32_t LineKind(int32_t choice) { return choice == 17 ? 0 : choice - 1; }
int32_t PatternCode(int32_t choice) {
    if (choice >= 2 && choice <= 8) return choice + 99;
    return choice == 19 ? 0 : (choice - 8) * 10;
}
int32_t AsideDotKind(int32_t choice) { return choice == 4 ? 0 : choice - 1; }

}  // namespace

void ReplaceCharAttr(const CMacroValue& source, CMacroValue& result) {
    DialogReader dialog(source, result);
    Fonts(dialog);
    if (dialog.Flag({Name(u"CharSize"), Name(u"Flag")})) {
        dialog.Copy(dialog.Out(u"CharSize"), {Name(u"CharSize"), Name(u"Value"), Name(u"ABS")});
    } else {
        dialog.Empty(dialog.Out(u"CharSize"));
    }
    Spacing(dialog, u"CharSpace");
    Spacing(dialog, u"BaseShift");
    if (dialog.Flag({Name(u"Ratio"), Name(u"Flag")})) {
        dialog.Out(u"CharVRatio").SetLong(dialog.Long({Name(u"Ratio"), Name(u"V")}));
        dialog.Out(u"CharHRatio").SetLong(dialog.Long({Name(u"Ratio"), Name(u"H")}));
    } else {
        dialog.Empty(dialog.Out(u"CharVRatio"));
        dialog.Empty(dialog.Out(u"CharHRatio"));
    }
    int32_t shadow = 0;
    for (const char16_t* check : {u"Adjustment", u"Shadow", u"Reverse"}) {
        const int32_t value = dialog.Long({Name(check)});
        if (std::u16string_view(check) == u"Shadow") shadow = value;
        dialog.LongOrEmpty(dialog.Out(check), value == kUnchangedCheck, value);
    }
    for (const char16_t* colour : {u"CharColor", u"ShadowColor", u"DecoColor"}) {
        const bool unchanged = dialog.Flag({Name(colour), Name(u"Flag")}) ||
                               (std::u16string_view(colour) == u"ShadowColor" && shadow == kUnchangedCheck);
        if (unchanged) {
            dialog.Empty(dialog.Out(colour));
        } else {
            dialog.Copy(dialog.Out(colour), {Name(colour), Name(u"Value")});
        }
    }
    for (const char16_t* line : {u"UnderLine", u"StrikeThrough", u"UpperLine", u"CharBorder"}) {
        const int32_t choice = dialog.Long({Name(line)});
        dialog.LongOrEmpty(dialog.Out(line), choice == 1, LineKind(choice));
    }
    const int32_t pattern = dialog.Long({Name(u"PATTERN")});
    dialog.LongOrEmpty(dialog.Out(u"PATTERN"), pattern == 1, PatternCode(pattern));
    if (dialog.Flag({Name(u"Rotate"), Name(u"Flag")})) {
        dialog.Copy(dialog.Out(u"RotateAngle"), {Name(u"Rotate"), Name(u"Value")});
    } else {
        dialog.Empty(dialog.Out(u"RotateAngle"));
    }
    const int32_t dot = dialog.Long({Name(u"AsideDot")});
    dialog.LongOrEmpty(dialog.Out(u"AsideDot"), dot == 1, AsideDotKind(dot));
    const int32_t open = dialog.Long({Name(u"Open")});
    const int32_t openCode = open == 0 ? 0 : 20;
    dialog.LongOrEmpty(dialog.Out(u"OpenFaceEdge"), open == kUnchangedCheck, openCode);
    dialog.LongOrEmpty(dialog.Out(u"OpenFacePat"), open == kUnchangedCheck, openCode);
    dialog.Out(u"Mode").SetLong(dialog.Long({Name(u"Mode")}));
}

void ReplaceCharAttrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReplaceCharAttr(*args.GetItem(0), result);
}

}  // namespace klib
