// Arbitrary paragraph attribute readings turned into the paragraph dialog's values, and arbitrary
// dialog data handed to the spacing and line-length appliers with the host's objects standing by.
// The input is a run of 6-byte edits:
//   byte 0: bits 0-1 the array edited (values, reference flags, dialog values, applier data),
//   bits 2-7 the element, from a fixed list of paths (modulo its size);
//   byte 1: the form: 0 long, 1 double (hundredths), 2 a one-unit text, 3 an empty array,
//   4 removed, else a long array of the next value's low byte elements (at most 40);
//   bytes 2-5: the value, little-endian.
// The conversion either raises a runtime error or leaves the dialog values an array holding the
// element no attribute writes; each applier either returns or raises a runtime error.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/macro_value.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_objects.h"
#include "library/format/para_attr_to_dialog.h"
#include "library/format/spacing_appliers.h"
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
MacroArray::Key I(int32_t k) { return MacroArray::Key{k}; }

const std::vector<Path>& EditedPaths() {
    static const std::vector<Path> paths = {
        {N(u"Alignment")}, {N(u"LineEndType")}, {N(u"BasePosition")}, {N(u"Indent")}, {N(u"Indent"), N(u"unit")},
        {N(u"Indent"), N(u"head")}, {N(u"Indent"), N(u"endshift")}, {N(u"Indent"), N(u"UNT")},
        {N(u"Indent"), I(1)}, {N(u"LineSpacing"), N(u"TYPE")}, {N(u"LineSpacing"), N(u"Value")},
        {N(u"LineSpacing"), N(u"Value"), N(u"UNT")}, {N(u"ParaTop")}, {N(u"ParaTop"), N(u"unit")},
        {N(u"ParaTop"), N(u"Value")}, {N(u"ParaBottom"), N(u"Value")}, {N(u"ParaSpacing"), N(u"UNT")},
        {N(u"ContentLine")}, {N(u"ChainedLine")}, {N(u"CommentLine")}, {N(u"LineLength")}, {N(u"CharSize")},
        {N(u"Tab"), N(u"unit")}, {N(u"Tab"), N(u"Value")}, {N(u"Tab"), N(u"Value"), N(u"UNT")}, {N(u"Tab"), N(u"List")},
        {I(1)}, {I(2)}, {I(3)}, {I(2), I(1)}, {I(2), I(2)}, {I(2), I(4)}, {I(2), I(5)}, {I(3), I(2)},
    };
    return paths;
}

void Edit(CMacroValue* arrays, const uint8_t* edit) {
    CMacroValue& root = arrays[edit[0] & 3];
    const Path& path = EditedPaths()[(edit[0] >> 2) % EditedPaths().size()];
    WriteEditedValue(SlotAt(root, path), edit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const khost::HostObjects objects;
    CMacroValue arrays[4];
    for (CMacroValue& array : arrays) array.MakeArray();
    arrays[2].GetArray()->Slot(N(u"Kept")).SetLong(7);
    for (size_t k = 0; k < kMostEdits && size >= fuzz_support::kDialogEditSize;
         ++k, data += fuzz_support::kDialogEditSize, size -= fuzz_support::kDialogEditSize) Edit(arrays, data);
    try {
        klib::CnvParaAttrApToDlg(arrays[2], arrays[0], arrays[1]);
        Check(arrays[2].GetType() == kelto::macro_type::kArray && arrays[2].GetArray());
        const CMacroValue* kept = arrays[2].GetArray()->Find(N(u"Kept"));
        Check(kept && kept->ToLong() == 7);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();
    }
    for (const int32_t kind : {0, 1, 2, 4, 5, 6}) {
        try {
            if (kind == 0) {
                klib::ApplyLineLengthValues(arrays[3]);
            } else {
                klib::ApplySpacingValues(arrays[3], kind);
            }
        } catch (const kelto::CMacroException&) {
            kelto::ResetMacroError();
        }
    }
    return 0;
}
