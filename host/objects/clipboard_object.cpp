#include "host/objects/clipboard_object.h"

#include <cstdint>

#include "platform/win/clipboard.h"

namespace khost {

void CClipboardObject::GetFormats(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(kelto::AdoptDispatch(new CClipboardFormatsObject).Get(), kelto::macro_ref::kAddRef);
}

void CClipboardFormatsObject::GetCount(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(plat::win::GetClipboardFormats().size()));
}

}  // namespace khost
