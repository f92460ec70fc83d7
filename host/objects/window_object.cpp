#include "host/objects/window_object.h"

#include "common/dispatch/global_objects.h"
#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"
#include "host/objects/windows_collection.h"

namespace khost {

void CWindowObject::GetCaption(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, caption_); }

void CWindowObject::PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue&) { caption_ = ArgumentText(args, 0); }

void CWindowObject::GetIndex(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(index_); }

void CWindowObject::GetWindowHandle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(Handle()); }

void CWindowObject::GetDocument(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(document_.Get(), kelto::macro_ref::kAddRef);
}

void CWindowObject::GetRunEmbedded(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

void CWindowObject::GetFormatInitialized(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(formatInitialized_);
}

void CWindowObject::PutFormatInitialized(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    formatInitialized_ = args.GetItem(0)->ToLong();
}

void CWindowObject::GetQuitType(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(quitType_); }

void CWindowObject::PutQuitType(kelto::CMacroArgs& args, kelto::CMacroValue&) { quitType_ = args.GetItem(0)->ToLong(); }

void CWindowObject::Close(kelto::CMacroArgs&, kelto::CMacroValue&) {
    const auto windows = kelto::LookupGlobalObject(u"Windows");
    auto* collection = windows ? dynamic_cast<CWindowsCollection*>(kelto::GetOuterObject(*windows)) : nullptr;
    if (collection == nullptr || !collection->CloseWindow(DispatchPart())) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
}

}  // namespace khost
