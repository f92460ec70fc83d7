/*
 * Holds a single macro array for the whole library, filled and read through copies, so that
 * separate procedure calls can share values.
 */
#include "library/file/filer_global_store.h"

#include <string>

#include "common/runtime/macro_array.h"
#include "library/file/macro_value_reading.h"

namespace klib {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

CMacroValue& Store() {
    static CMacroValue store;
    // The array is made again whenever it is absent, so the store can be used right after
    // ClearFilerGlobalStore.
    if (store.GetType() != kelto::macro_type::kArray || !store.GetArray()) store.MakeArray();
    return store;
}

MacroArray::Key KeyOf(const CMacroValue& key) {
    const CMacroValue& given = Dereferenced(key);
    // The key is dereferenced first, so a variable holding a text selects the same slot as the
    // text itself.
    if (IsTextValue(given)) return MacroArray::Key{TextOf(given)};
    return MacroArray::Key{given.ToLong()};
}

}  // namespace

void StoreFilerGlobal(const CMacroValue& key, const CMacroValue& value) {
    CMacroValue& slot = Store().GetArray()->Slot(KeyOf(key));
    slot.Clear();
    slot.Copy(Dereferenced(value));
}

void FetchFilerGlobal(const CMacroValue& key, CMacroValue& out) {
    out.Clear();
    // An unknown key leaves the output empty, as cleared above.
    if (const CMacroValue* found = Store().GetArray()->Find(KeyOf(key))) out.Copy(*found);
}

void ClearFilerGlobalStore() { Store().Clear(); }

void FilerSetGlobalProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    StoreFilerGlobal(*args.GetItem(0), *args.GetItem(1));
}

void FilerGetGlobalProcedure(kelto::CMacroArgs& args, CMacroValue& result) {
    FetchFilerGlobal(*args.GetItem(0), result);
}

}  // namespace klib
