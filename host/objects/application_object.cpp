#include "host/objects/application_object.h"

#include "host/objects/host_value.h"

namespace khost {

void CApplicationObject::GetName(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, u"kelto"); }

void CApplicationObject::GetStatusBar(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(statusBar_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetWindows(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(windows_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetWorkPlace(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(workPlace_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::GetCommandSet(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(commandSet_.Get(), kelto::macro_ref::kAddRef);
}

void CApplicationObject::IsStationaryManager(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(0); }

}  // namespace khost
