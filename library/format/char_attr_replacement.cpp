/*
 * Translates the data of the character attribute dialog into attribute values, where an empty
 * element means that the attribute is to be left alone. ReplaceCharAttr goes through the
 * attributes in turn, reading from the source and writing to the result through one
 * DialogDataReader. Fonts and Spacing handle the groups made of several elements, and the small
 * code functions turn list choices into attribute codes. The sense of a group's flag differs: for
 * sizes, spacing, ratio and rotation a set flag means that the value applies, for colours that it
 * does not.
 */
#include "library/format/char_attr_replacement.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "library/format/dialog_data_reader.h"
#include "library/format/dialogs/dialog_units.h"
#include "library/frame/macro_text_value.h"
#include "platform/util/saturate.h"

namespace klib {
namespace {

using kelto::CMacroValue;

// Compared with the Latin face exactly; it says that the Latin font follows the Japanese one.
constexpr const char16_t* kSameAsJapaneseFace = u"和文ﾌｫﾝﾄ";
constexpr int32_t kUnchangedCheck = 2;

// The caller works out the value even when the slot is to stay empty, so a code computed for an
// unchanged choice is simply dropped.
void LongOrEmpty(CMacroValue& slot, bool empty, int32_t value) {
    slot.Clear();
    if (!empty) slot.SetLong(value);
}

void Fonts(DialogDataReader& dialog) {
    const auto font = [&](const char16_t* group) {
        return dialog.Text({DialogName(group), DialogName(u"Face")}) + u"," +
               dialog.Text({DialogName(group), DialogName(u"Style")});
    };
    const std::u16string japanese = font(u"JapaneseFont");
    SetTextValue(dialog.Out(u"JapaneseFont"), japanese);
    const std::u16string latinFace = dialog.Text({DialogName(u"ANSIFont"), DialogName(u"Face")});
    // When the Latin font follows, it gets the whole Japanese text, face and style, and the Latin
    // style is not read.
    SetTextValue(dialog.Out(u"ANSIFont"), latinFace == kSameAsJapaneseFace ? japanese : font(u"ANSIFont"));
}

// With the flag off both amounts are emptied and UNT is not written. With it on both are copied
// first, then the one that does not fit the unit is emptied, so a relative unit leaves REL and
// another leaves ABS.
void Spacing(DialogDataReader& dialog, const char16_t* group) {
    if (!dialog.Flag(group)) {
        dialog.Out(group, u"ABS").Clear();
        dialog.Out(group, u"REL").Clear();
        return;
    }
    dialog.Read({DialogName(group), DialogName(u"Value"), DialogName(u"ABS")}, dialog.Out(group, u"ABS"));
    dialog.Read({DialogName(group), DialogName(u"Value"), DialogName(u"REL")}, dialog.Out(group, u"REL"));
    dialog.Read({DialogName(group), DialogName(u"Value"), DialogName(u"UNT")}, dialog.Out(group, u"UNT"));
    // Reads back the unit just copied to the result, so this must come after the three reads.
    const bool relative = kelto::Dereferenced(dialog.Out(group, u"UNT")).ToLong() == kUnitRelative;
    dialog.Out(group, relative ? u"ABS" : u"REL").Clear();
}

// Choices outside the dialog's lists give codes held within a long.
int32_t LineKind(int32_t choice) { return choice == 17 ? 0 : plat::SaturateInt32(int64_t{choice} - 1); }
// Choice 2 gives 101 and choice 12 gives (12 - 8) x 10 = 40. The 64-bit arithmetic keeps extreme
// choices from overflowing before they are saturated. Choice 1 would give -70, which the caller
// drops.
int32_t PatternCode(int32_t choice) {
    if (choice >= 2 && choice <= 8) return choice + 99;
    return choice == 19 ? 0 : plat::SaturateInt32((int64_t{choice} - 8) * 10);
}
int32_t AsideDotKind(int32_t choice) { return choice == 4 ? 0 : plat::SaturateInt32(int64_t{choice} - 1); }

}  // namespace

void ReplaceCharAttr(const CMacroValue& source, CMacroValue& result) {
    DialogDataReader dialog(source, result);
    Fonts(dialog);
    if (dialog.Flag(u"CharSize")) {
        dialog.Read({DialogName(u"CharSize"), DialogName(u"Value"), DialogName(u"ABS")}, dialog.Out(u"CharSize"));
    } else {
        dialog.Out(u"CharSize").Clear();
    }
    Spacing(dialog, u"CharSpace");
    Spacing(dialog, u"BaseShift");
    // One flag covers both ratios: they are set together or emptied together.
    if (dialog.Flag(u"Ratio")) {
        dialog.Out(u"CharVRatio").SetLong(dialog.Long({DialogName(u"Ratio"), DialogName(u"V")}));
        dialog.Out(u"CharHRatio").SetLong(dialog.Long({DialogName(u"Ratio"), DialogName(u"H")}));
    } else {
        dialog.Out(u"CharVRatio").Clear();
        dialog.Out(u"CharHRatio").Clear();
    }
    int32_t shadow = 0;
    for (const char16_t* check : {u"Adjustment", u"Shadow", u"Reverse"}) {
        const int32_t value = dialog.Long({DialogName(check)});
        // Kept for the colours below: an unchanged shadow leaves the shadow colour empty whatever
        // that colour's own flag says. The check boxes therefore have to be read first.
        if (std::u16string_view(check) == u"Shadow") shadow = value;
        LongOrEmpty(dialog.Out(check), value == kUnchangedCheck, value);
    }
    for (const char16_t* colour : {u"CharColor", u"ShadowColor", u"DecoColor"}) {
        const bool unchanged = dialog.Flag(colour) ||
                               (std::u16string_view(colour) == u"ShadowColor" && shadow == kUnchangedCheck);
        if (unchanged) {
            dialog.Out(colour).Clear();
        } else {
            dialog.Read({DialogName(colour), DialogName(u"Value")}, dialog.Out(colour));
        }
    }
    for (const char16_t* line : {u"UnderLine", u"StrikeThrough", u"UpperLine", u"CharBorder"}) {
        const int32_t choice = dialog.Long({DialogName(line)});
        LongOrEmpty(dialog.Out(line), choice == 1, LineKind(choice));
    }
    const int32_t pattern = dialog.Long({DialogName(u"PATTERN")});
    LongOrEmpty(dialog.Out(u"PATTERN"), pattern == 1, PatternCode(pattern));
    if (dialog.Flag(u"Rotate")) {
        dialog.Read({DialogName(u"Rotate"), DialogName(u"Value")}, dialog.Out(u"RotateAngle"));
    } else {
        dialog.Out(u"RotateAngle").Clear();
    }
    const int32_t dot = dialog.Long({DialogName(u"AsideDot")});
    LongOrEmpty(dialog.Out(u"AsideDot"), dot == 1, AsideDotKind(dot));
    const int32_t open = dialog.Long({DialogName(u"Open")});
    // An open face that is on gives 20 for both the edge and the pattern, off gives 0 for both;
    // for the unchanged state the 20 is dropped below.
    const int32_t openCode = open == 0 ? 0 : 20;
    LongOrEmpty(dialog.Out(u"OpenFaceEdge"), open == kUnchangedCheck, openCode);
    LongOrEmpty(dialog.Out(u"OpenFacePat"), open == kUnchangedCheck, openCode);
    dialog.Out(u"Mode").SetLong(dialog.Long({DialogName(u"Mode")}));
}

void ReplaceCharAttrProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    ReplaceCharAttr(*args.GetItem(0), result);
}

}  // namespace klib
