// Arbitrary paragraph dialog data turned into SetParaAttribute's arguments. The dialog starts
// from its start values; the input is a run of 6-byte edits:
//   byte 0: the element to set, from a fixed list of the dialog's paths (modulo its size);
//   byte 1: the form: 0 long, 1 double (hundredths), 2 a one-unit text, 3 an empty array,
//   4 empty, else a long array of the next value's low byte elements (at most 40);
//   bytes 2-5: the value, little-endian.
// Whatever the data, the conversion either raises a runtime error or gives an array whose keys
// are argument positions 1 to 25.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/format/attr_dialog_start.h"
#include "library/format/para_dialog_conversion.h"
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

const std::vector<Path>& DialogPaths() {
    static const std::vector<Path> paths = {
        {N(u"Alignment")}, {N(u"LineEndType")}, {N(u"BasePosition")}, {N(u"Content")}, {N(u"ChainedLine")},
        {N(u"CommentLine")}, {N(u"Indent")}, {N(u"Indent"), N(u"Flag")}, {N(u"Indent"), N(u"UNT")},
        {N(u"Indent"), MacroArray::Key{1}, N(u"REL")}, {N(u"Indent"), MacroArray::Key{2}, N(u"ABS")},
        {N(u"LineSpacing"), N(u"Flag")}, {N(u"LineSpacing"), N(u"Value")},
        {N(u"LineSpacing"), N(u"Value"), N(u"TYPE")}, {N(u"LineSpacing"), N(u"Value"), N(u"UNT")},
        {N(u"ParaSpacing"), N(u"Flag")}, {N(u"ParaSpacing"), N(u"UNT")}, {N(u"ParaSpacing"), MacroArray::Key{1}},
        {N(u"LineLength"), N(u"Flag")}, {N(u"LineLength"), N(u"Value")}, {N(u"CharSize"), N(u"Flag")},
        {N(u"CharSize"), N(u"Value"), N(u"ABS")}, {N(u"Tab"), N(u"Flag")}, {N(u"Tab"), N(u"Value"), N(u"UNT")},
        {N(u"Tab"), N(u"List"), N(u"REL")}, {N(u"Tab"), N(u"List"), N(u"ABS")}, {N(u"Tab"), N(u"List")},
    };
    return paths;
}

void Edit(CMacroValue& dialog, const uint8_t* edit) {
    const Path& path = DialogPaths()[edit[0] % DialogPaths().size()];
    WriteEditedValue(SlotAt(dialog, path), edit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMacroValue dialog;
    klib::InitDlgParaAttr(dialog);
    for (size_t k = 0; k < kMostEdits && size >= fuzz_support::kDialogEditSize;
         ++k, data += fuzz_support::kDialogEditSize, size -= fuzz_support::kDialogEditSize) Edit(dialog, data);
    CMacroValue result;
    try {
        klib::ReplaceParaAttrList(dialog, result);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
        return 0;
    }
    Check(result.GetType() == kelto::macro_type::kArray && result.GetArray());
    result.GetArray()->ForEach([](const MacroArray::Key& key, const CMacroValue&) {
        const auto* position = std::get_if<int32_t>(&key);
        Check(position && *position >= 1 && *position <= 25);
    });
    return 0;
}
