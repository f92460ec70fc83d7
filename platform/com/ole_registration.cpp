/*
 * Looks a class up in the process's class registry and turns one field of its description into the
 * answer; the output argument is written only on success.
 */
#include "platform/com/ole_registration.h"

namespace plat {

HRESULT OleRegGetUserType(const CLSID& clsid, int32_t form, std::u16string& out) {
    // Checked before the lookup, so form 4 gives E_INVALIDARG even for a class that is not
    // registered.
    if (form < static_cast<int32_t>(UserClassType::kFull) || form > static_cast<int32_t>(UserClassType::kAppName)) {
        return E_INVALIDARG;
    }
    ClassDescription description;
    const HRESULT found = TheClassRegistry().GetDescription(clsid, description);
    if (Failed(found)) return found;
    if (description.userType.empty()) return REGDB_E_READREGDB;
    out = std::move(description.userType);
    return S_OK;
}

HRESULT OleRegGetMiscStatus(const CLSID& clsid, uint32_t, uint32_t& out) {
    ClassDescription description;
    const HRESULT found = TheClassRegistry().GetDescription(clsid, description);
    if (Succeeded(found)) out = description.miscStatus;
    return found;
}

HRESULT OleGetAutoConvert(const CLSID& clsid, CLSID* newClass) {
    if (newClass == nullptr) return E_POINTER;
    ClassDescription description;
    const HRESULT found = TheClassRegistry().GetDescription(clsid, description);
    // An unregistered class is reported as such; any other lookup failure falls through and reads
    // as a missing key, just like a null conversion target.
    if (found == REGDB_E_CLASSNOTREG) return found;
    if (Failed(found) || description.autoConvertTo == GUID_NULL) return REGDB_E_KEYMISSING;
    *newClass = description.autoConvertTo;
    return S_OK;
}

}  // namespace plat
