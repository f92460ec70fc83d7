/*
 * Hands a call on the folder to one of two bound libraries, chosen by asking them in turn for the
 * DISPID of the called name. GetIDsOfNames leaves the looked-up name in the part, and
 * InvokeByDispid falls back on it when a call brings no name. An empty or unknown name goes to the
 * base class with the caller's own arguments. BindLibraries has to come first for any call to be
 * forwarded.
 */
#include "library/macrofolder/macro_folder.h"

#include "library/frame/document_object_call.h"
#include "library/frame/global_object_access.h"

namespace klib {
namespace {

constexpr uint32_t kMacroFolderMethodCall = 1;

// The library's in-call flag is set while a library runs, and cleared however the call ends.
class CMacroFolderInCall {
public:
    CMacroFolderInCall() { SetInDocumentObjectCall(true); }
    ~CMacroFolderInCall() { SetInDocumentObjectCall(false); }
    CMacroFolderInCall(const CMacroFolderInCall&) = delete;
    CMacroFolderInCall& operator=(const CMacroFolderInCall&) = delete;
};

}  // namespace

PLAT_IMPLEMENT_DYNAMIC(CKeltoMacroFolder, plat::CCmdTarget)

plat::HRESULT CKeltoMacroFolderPart::GetIDsOfNames(std::span<const char16_t* const> names,
                                                   std::span<int32_t> dispids) {
    // The first entry is the member; those after it are argument names by the IDispatch
    // convention. It is kept even when the base lookup then fails.
    if (!names.empty() && names[0]) lastName_ = names[0];
    return kelto::CDispatchPart::GetIDsOfNames(names, dispids);
}

void CKeltoMacroFolderPart::InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags,
                                           kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // A local copy keeps the text passed to the library valid if a nested lookup replaces
    // lastName_ during the call.
    const std::u16string callName = name ? std::u16string(name) : lastName_;
    auto& folder = *static_cast<const CKeltoMacroFolder*>(GetOuterObject());
    kelto::CDispatchPart* library = nullptr;
    int32_t libraryDispid = kelto::kDispidUnknown;
    if (callName.empty() || !folder.FindLibrary(callName.c_str(), library, libraryDispid)) {
        kelto::CDispatchPart::InvokeByDispid(dispid, name, flags, args, result);
        return;
    }
    // The library works on copies: what it changes in its arguments does not reach the caller.
    kelto::CMacroArgs copies(args.GetCount());
    for (uint16_t index = 0; index < args.GetCount(); ++index) copies.GetItemAt(index)->Copy(*args.GetItem(index));
    // If the library raises, the copy into `result` is skipped and the caller's value stays as it
    // was.
    kelto::CMacroValue answer;
    {
        const CMacroFolderInCall inCall;
        library->InvokeByDispid(libraryDispid, callName.c_str(), kMacroFolderMethodCall, copies, answer);
    }
    result.Copy(answer);
}

void CKeltoMacroFolder::BindLibraries(plat::ComPtr<kelto::CDispatchPart> first,
                                      plat::ComPtr<kelto::CDispatchPart> second) {
    libraries_[0] = std::move(first);
    libraries_[1] = std::move(second);
}

bool CKeltoMacroFolder::FindLibrary(const char16_t* name, kelto::CDispatchPart*& library, int32_t& dispid) const {
    for (const plat::ComPtr<kelto::CDispatchPart>& candidate : libraries_) {
        if (!candidate) continue;
        // The outputs are written on a hit alone, so after false they keep the caller's values.
        const int32_t found = candidate->GetDispidOfName(name);
        if (found != kelto::kDispidUnknown) {
            library = candidate.Get();
            dispid = found;
            return true;
        }
    }
    return false;
}

void CKeltoMacroFolder::GetApplication(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetObject(PeekApplication(), kelto::macro_ref::kAddRef);
}

void IgnoreMacroFolderCall(kelto::CMacroArgs&, kelto::CMacroValue&) {}

}  // namespace klib
