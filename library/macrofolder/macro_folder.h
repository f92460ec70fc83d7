#pragma once
// The macro folder: one object whose member table holds the 702 names of the macro-level command
// set, which the host's macro function libraries implement. A call by one of them goes, by name
// and with copies of its arguments, to the first library that knows the name (the macro library,
// then the old-style function library), with the library's in-call flag set around it; only
// when neither knows it does the folder's own member run, which returns at once and leaves the
// result empty. A call by DISPID alone goes under the name of the folder's last name lookup.
// Nothing hands the folder out yet (GETKELTOMACROFOLDER raises the runtime's not-implemented
// error): the libraries are bound by whoever makes it.

#include <span>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

class CKeltoMacroFolderPart : public kelto::CDispatchPart {
public:
    [[nodiscard]] plat::HRESULT GetIDsOfNames(std::span<const char16_t* const> names,
                                              std::span<int32_t> dispids) override;
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override;

private:
    std::u16string lastName_;
};

class CKeltoMacroFolder : public kelto::CAutomationObject<CKeltoMacroFolder, CKeltoMacroFolderPart> {
    PLAT_DECLARE_DYNAMIC(CKeltoMacroFolder)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from macro_folder.members

    // The two function libraries calls are forwarded to, in the order they are asked; either may
    // be null. The folder holds a reference to each.
    void BindLibraries(plat::ComPtr<kelto::CDispatchPart> first, plat::ComPtr<kelto::CDispatchPart> second);
    // The library that knows the name, with its DISPID; false when neither does.
    bool FindLibrary(const char16_t* name, kelto::CDispatchPart*& library, int32_t& dispid) const;

    // APPLICATION and PARENT: the host's application object.
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    plat::ComPtr<kelto::CDispatchPart> libraries_[2];
};

// The folder's own member of each command name: takes the call and leaves the result as it is.
void IgnoreMacroFolderCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
