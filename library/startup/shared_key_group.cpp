/*
 * Reads and writes a settings key as a whole and keeps a copy of the last values for later merges.
 * A read replaces that copy with what the key holds; a merge starts from the copy and never looks
 * at the key.
 */
#include "library/startup/shared_key_group.h"

#include "common/runtime/macro_array.h"
#include "library/frame/procedure_call.h"
#include "library/startup/registry_settings.h"

namespace klib {
namespace {

bool HoldsValues(const kelto::CMacroValue* values) {
    return values && values->GetType() == kelto::macro_type::kArray && values->GetArray()->Count() != 0;
}

}  // namespace

void CSharedKeyGroup::Read(kelto::CMacroValue& values) {
    kelto::CMacroValue keyArray;
    ReadKeyArray(key_, writeDefaults_, keyArray);
    // A key that was never written reads as no values: it gets the defaults like a broken one.
    if (!HoldsValues(KeyValuesOf(keyArray, key_))) {
        writeDefaults_(key_);
        ReadKeyArray(key_, writeDefaults_, keyArray);
    }
    values.Clear();
    if (const kelto::CMacroValue* read = KeyValuesOf(keyArray, key_);
        read && read->GetType() == kelto::macro_type::kArray) {
        values.Copy(*read);
    } else {
        // Callers get an array even when the second read still finds none.
        values.MakeArray();
    }
    cache_.Clear();
    cache_.Copy(values);
}

void CSharedKeyGroup::Merge(const kelto::CMacroValue& given) {
    kelto::CMacroValue addition;
    addition.Copy(given);
    kelto::CMacroValue merged;
    if (cache_.GetType() == kelto::macro_type::kArray) {
        merged.Copy(cache_);
    } else {
        merged.MakeArray();
    }
    // The host procedure merges into `merged` through the reference, so both arguments are local
    // copies and the cache and the caller's value stay untouched.
    CallProcedure(u"ArraySrcOR", nullptr, kelto::CMacroArgSpec().SetValueRef(&merged),
                  kelto::CMacroArgSpec().SetValueRef(&addition));
    // The cache changes before the key is written, so it holds the merged values even if the write
    // raises.
    cache_.Clear();
    cache_.Copy(merged);
    WriteKeyValues(key_, merged);
}

}  // namespace klib
