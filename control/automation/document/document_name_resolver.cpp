/*
 * Answers questions about an object given in place of a file name; no state is kept between calls,
 * and a macro exception from the property read comes back as false.
 */
#include "control/automation/document/document_name_resolver.h"

#include <string>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/runtime/macro_error.h"
#include "control/fileio/file_results.h"
#include "platform/convlib/conversion_library.h"

namespace vlk {

// Declines every object without looking at it and leaves the handle unwritten.
bool CDocumentNameResolver::InnerDocumentHandle(plat::IUnknown*, int32_t&) { return false; }

bool CDocumentNameResolver::ReadProperty(plat::IUnknown* object, std::u16string_view name, kelto::CMacroValue& value) {
    if (object == nullptr) return false;
    kelto::CDispatchPart* part = nullptr;
    if (plat::Failed(object->QueryInterface(kelto::IID_IMacroDispatch, reinterpret_cast<void**>(&part))) || !part) {
        return false;
    }
    // Takes over the reference QueryInterface handed out, so each return below releases it.
    const plat::ComPtr<kelto::CDispatchPart> held = plat::ComPtr<kelto::CDispatchPart>::Attach(part);
    const std::u16string member(name);
    const int32_t dispid = held->GetDispidOfName(member.c_str());
    if (dispid == kelto::kDispidUnknown) return false;
    kelto::CMacroArgs none(0);
    try {
        // The flag accepts a property or a method without arguments, hence the empty argument
        // list.
        held->InvokeByDispid(dispid, member.c_str(), kelto::invoke_flag::kMethodOrGet, none, value);
    } catch (const kelto::CMacroException&) {
        kelto::ResetMacroError();  // a property that fails to read is no property to go by
        return false;
    }
    return true;
}

uint16_t CDocumentNameResolver::FullPathOfHandle(int32_t handle, std::u16string& path) {
    // Any failure of the library becomes kFileNotFound, whatever its cause.
    return plat::Failed(plat::TheConversionLibrary().GetFullPath(handle, path)) ? file_result::kFileNotFound
                                                                                : file_result::kOk;
}

}  // namespace vlk
