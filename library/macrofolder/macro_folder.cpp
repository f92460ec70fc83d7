#include "library/macrofolder/macro_folder.h"

#include "library/frame/global_object_access.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeltoMacroFolder, plat::CCmdTarget)

void CKeltoMacroFolder::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(PeekApplication(), kelto::macro_ref::kAddRef);
}

void IgnoreMacroFolderCall(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace klib
