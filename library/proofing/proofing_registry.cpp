/*
 * Wraps the registry procedures so that callers read a key into an array and write one back. A
 * read repairs the key at most once, a write filters its elements into a fresh array, and a merge
 * changes its target in place. The values belong to the callers; nothing is kept here between
 * calls.
 */
#include "library/proofing/proofing_registry.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

void ReadOnce(const std::u16string& path, const char16_t* repair, CMacroValue& values) {
    CallProcedure(u"READREGDATABYSPRDATA", &values, CMacroArgSpec().SetWide(path.c_str()), CMacroArgSpec().SetWide(repair));
}

}  // namespace

void ReadProofingKey(std::u16string_view path, const char16_t* repair, ProofingKeyForm form, CMacroValue& values) {
    const std::u16string key(path);
    ReadOnce(key, repair, values);
    if (HasProofingKeyForm(form, values)) return;
    CallProcedure(repair, nullptr, CMacroArgSpec().SetWide(key.c_str()));
    ReadOnce(key, repair, values);
    // The form is not tested again, so a repair that does not help cannot loop. Callers may rely
    // on an array, not on its elements.
    if (values.GetType() != kelto::macro_type::kArray) {
        values.Clear();
        values.MakeArray();
    }
}

void WriteProofingKey(std::u16string_view path, const CMacroValue& values) {
    CMacroValue stored;
    stored.MakeArray();
    // Values that are not an array are written as an array without elements.
    if (values.GetType() == kelto::macro_type::kArray) {
        values.GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& element) {
            if (!kelto::IsEmptyValue(element)) stored.GetArray()->Slot(key).Copy(element);
        });
    }
    const std::u16string key(path);
    CallProcedure(u"WRITEREGDATABYSPRDATA", nullptr, CMacroArgSpec().SetWide(key.c_str()),
                  CMacroArgSpec().SetArray(stored.GetArray()));
}

void MergeProofingArray(CMacroValue& target, const CMacroValue& source) {
    if (target.GetType() != kelto::macro_type::kArray) {
        target.Clear();
        target.MakeArray();
    }
    // ArraySrcOR receives both values by reference, so it gets a copy and the caller's source
    // stays as it was.
    CMacroValue addition;
    addition.Copy(source);
    CallProcedure(u"ArraySrcOR", nullptr, CMacroArgSpec().SetValueRef(&target), CMacroArgSpec().SetValueRef(&addition));
}

}  // namespace klib
