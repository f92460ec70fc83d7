// Arbitrary selection attributes written into the character attribute dialog's data, and the
// dialog's data turned back into attributes. The dialog starts from its start values, the value
// array with every attribute 0 and the reference array uniform but for a mixed font; the input is
// a run of 6-byte edits:
//   byte 0: the array (modulo 3: the dialog, the values, the references) and the element, from
//   a fixed list of paths (the rest divided by 3, modulo the list's size);
//   byte 1: the form: 0 long, 1 double (hundredths), 2 a one-unit text, 3 an empty array,
//   4 empty, else a long array of the next value's low byte elements (at most 40);
//   bytes 2-5: the value, little-endian.
// Whatever the data, each conversion either raises a runtime error or ends with the dialog and
// the result keyed arrays of names.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/attr_dialog_start.h"
#include "library/format/char_attr_replacement.h"
#include "library/format/char_attr_to_dialog.h"
#include "fuzz/support/dialog_value_edits.h"
#include "library/frame/macro_text_value.h"

namespace {

using kelto::CMacroValue;
using kelto::MacroArray;
using Path = fuzz_support::ValuePath;
using fuzz_support::SlotAt;
using fuzz_support::WriteEditedValue;

constexpr size_t kMostEdits = 64;

void Check(bool condition) {
    if (!condition) std::abort();
}

MacroArray::Key N(const char16_t* text) { return MacroArray::Key{std::u16string(text)}; }

constexpr const char16_t* kAttributes[] = {
    u"Font",      u"Italic",     u"Bold",        u"CharSize",    u"CharVRatio",    u"CharHRatio",
    u"CharColor", u"ShadowColor", u"DecoColor",  u"RotateAngle", u"AsideDot",      u"Adjustment",
    u"Reverse",   u"Shadow",     u"OpenEdge",    u"UnderLine",   u"StrikeThrough", u"UpperLine",
    u"CharBorder", u"PATTERN",   u"CharSpace",   u"BaseShift",
};

const std::vector<Path>& AttributePaths() {
    static const std::vector<Path> paths = [] {
        std::vector<Path> made;
        for (const char16_t* key : kAttributes) made.push_back({N(key)});
        for (const char16_t* group : {u"CharSpace", u"BaseShift"}) {
            made.push_back({N(group), N(u"unit")});
            made.push_back({N(group), N(u"Value")});
        }
        return made;
    }();
    return paths;
}

const std::vector<Path>& DialogPaths() {
    static const std::vector<Path> paths = {
        {N(u"JapaneseFont")}, {N(u"JapaneseFont"), N(u"Face")}, {N(u"ANSIFont"), N(u"Face")},
        {N(u"ANSIFont"), N(u"Style")}, {N(u"CharSize")}, {N(u"CharSize"), N(u"Flag")},
        {N(u"CharSize"), N(u"Value")}, {N(u"CharSpace"), N(u"Flag")}, {N(u"CharSpace"), N(u"Value"), N(u"UNT")},
        {N(u"BaseShift"), N(u"Value")}, {N(u"Ratio"), N(u"Flag")}, {N(u"Ratio"), N(u"V")}, {N(u"ShadowColor")},
        {N(u"ShadowColor"), N(u"Flag")}, {N(u"Rotate"), N(u"Flag")}, {N(u"AsideDot")}, {N(u"Shadow")},
        {N(u"Open")}, {N(u"UnderLine")}, {N(u"PATTERN")}, {N(u"Mode")},
    };
    return paths;
}

void Edit(CMacroValue (&arrays)[3], const uint8_t* edit) {
    const size_t which = edit[0] % 3;
    const std::vector<Path>& paths = which == 0 ? DialogPaths() : AttributePaths();
    const Path& path = paths[(edit[0] / 3) % paths.size()];
    WriteEditedValue(SlotAt(arrays[which], path), edit);
}

// A keyed array whose keys are names.
void CheckNamed(const CMacroValue& array) {
    Check(array.GetType() == kelto::macro_type::kArray && array.GetArray());
    array.GetArray()->ForEach(
        [](const MacroArray::Key& key, const CMacroValue&) { Check(std::holds_alternative<std::u16string>(key)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMacroValue arrays[3];
    klib::InitDlgCharAttr(arrays[0]);
    for (const Path& path : AttributePaths()) {
        SlotAt(arrays[1], path).SetLong(0);
        SlotAt(arrays[2], {path.front()}).SetLong(path.front() == N(u"Font") ? 1 : 0);
    }
    for (size_t k = 0; k < kMostEdits && size >= fuzz_support::kDialogEditSize;
         ++k, data += fuzz_support::kDialogEditSize, size -= fuzz_support::kDialogEditSize) Edit(arrays, data);
    try {
        klib::CnvCharAttrApToDlg(arrays[0], arrays[1], arrays[2]);
        CheckNamed(arrays[0]);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    CMacroValue result;
    try {
        klib::ReplaceCharAttr(arrays[0], result);
        CheckNamed(result);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    return 0;
}
