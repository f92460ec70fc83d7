/*
 * Stands in for the macro engine with one class that serves both as the collection and as the
 * macro found in it. The engine hands out a new collection for the one accepted class name and
 * raises for others; the collection then answers an object or empty.
 */
#include "tests/library/macros/fake_macro_engine.h"

#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"

namespace klib::test {

// Shared by every collection, so the count carries over from one test to the next unless a test
// resets it.
int CFakeMacroCollection::loads = 0;

void CFakeMacroEngine::CreateObject(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    if (TextOf(*args.GetItem(0)) != u"VL.Macros.1") kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    const plat::ComPtr<kelto::CDispatchPart> collection = kelto::AdoptDispatch(new CFakeMacroCollection);
    // The local pointer gives up its reference on return, so the result has to take one of its
    // own.
    result.SetObject(collection.Get(), kelto::macro_ref::kAddRef);
}

void CFakeMacroCollection::Item(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.Clear();
    if (TextOf(*args.GetItem(0)) != u"Known") return;
    const plat::ComPtr<kelto::CDispatchPart> macro = kelto::AdoptDispatch(new CFakeMacroCollection);
    result.SetObject(macro.Get(), kelto::macro_ref::kAddRef);
}

void CFakeMacroCollection::GetFullName(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    SetTextValue(result, u"C:\\KELTO\\MACRO.MAC");
}

void CFakeMacroCollection::Load(kelto::CMacroArgs&, kelto::CMacroValue&) { ++loads; }

}  // namespace klib::test
