#pragma once
// The control's own automation object that a value holds, found through its dispatch part.

#include "common/dispatch/dispatch_part.h"
#include "common/macro_value.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace vlk {

// The object of class T that the value holds; null for any other value. The value keeps the
// object alive.
template <class T>
T* AutomationObjectOf(const kelto::CMacroValue& value) {
    if (!kelto::IsObjectValue(value, 2)) return nullptr;
    plat::IUnknown* object = value.GetObject();
    kelto::CDispatchPart* part = nullptr;
    if (object == nullptr ||
        plat::Failed(object->QueryInterface(kelto::IID_IMacroDispatch, reinterpret_cast<void**>(&part))) || !part) {
        return nullptr;
    }
    const plat::ComPtr<kelto::CDispatchPart> held = plat::ComPtr<kelto::CDispatchPart>::Attach(part);
    return dynamic_cast<T*>(kelto::GetOuterObject(*held));
}

}  // namespace vlk
