#include "library/macrofolder/macro_folder.h"

#include "library/frame/document_object_call.h"
#include "library/frame/global_object_access.h"

namespace klib {

PLAT_IMPLEMENT_DYNAMIC(CKeltoMacroFolder, plat::CCmdTarget)

void CKeltoMacroFolder::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(PeekApplication(), kelto::macro_ref::kAddRef);
}

plat::HRESULT CMacroFolderPart::GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> dispids) {
    if (!names.empty() && names[0]) lastName_ = names[0];
    return CDispatchPart::GetIDsOfNames(names, dispids);
}

void CMacroFolderPart::InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                                      kelto::CMacroValue& result) {
    const uint16_t count = args.GetCount();
    kelto::CMacroArgs copies(count);
    // Private copies of the values, references followed: what the library changes stays there.
    for (uint16_t i = 0; i < count; ++i) copies.GetItemAt(i)->Copy(kelto::Dereferenced(*args.GetItem(i)));
    const std::u16string callName = name ? std::u16string(name) : lastName_;
    kelto::CMacroValue scratch;
    bool forwarded = false;
    for (kelto::CDispatchPart* library : {first_, second_}) {
        if (!library) continue;
        const int32_t libraryDispid = library->GetDispidOfName(callName.c_str());
        if (libraryDispid == kelto::kDispidUnknown) continue;
        SetInDocumentObjectCall(true);
        try {
            library->InvokeByDispid(libraryDispid, callName.c_str(), 1, copies, scratch);
        } catch (...) {
            SetInDocumentObjectCall(false);
            throw;
        }
        SetInDocumentObjectCall(false);
        forwarded = true;
        break;
    }
    if (!forwarded) CDispatchPart::InvokeByDispid(dispid, name, flags, copies, scratch);
    result.Clear();
    result.Copy(scratch);
}

void IgnoreMacroFolderCall(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace klib
