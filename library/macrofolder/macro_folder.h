#pragma once
// The macro folder: one object whose member table holds the 702 names of the macro-level command
// set, which the host's macro function libraries implement. A call by one of them goes, by that
// name, to the first library that knows it (the macro function library, then the old-style one),
// with copies of the arguments, as a method call and with the in-call flag set around it; only
// when neither knows the name does the folder's own member run, which returns at once and leaves
// the result empty. A call without a name goes under the name of the folder's last name lookup.
// A name outside the folder's table fails at the lookup, even when a library knows it.

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "platform/base/runtime_class.h"

namespace klib {

// The folder's dispatch part: keeps the last looked-up name and forwards calls.
class CMacroFolderPart : public kelto::CDispatchPart {
public:
    [[nodiscard]] plat::HRESULT GetIDsOfNames(std::span<const char16_t* const> names, std::span<int32_t> dispids) override;
    void InvokeByDispid(int32_t dispid, const char16_t* name, uint32_t flags, kelto::CMacroArgs& args,
                        kelto::CMacroValue& result) override;

    // The two libraries, asked in this order; the folder takes no references of its own.
    void BindLibraries(kelto::CDispatchPart* first, kelto::CDispatchPart* second) {
        first_ = first;
        second_ = second;
    }
    const std::u16string& LastLookedUpName() const { return lastName_; }

private:
    kelto::CDispatchPart* first_ = nullptr;
    kelto::CDispatchPart* second_ = nullptr;
    std::u16string lastName_;
};

class CKeltoMacroFolder : public kelto::CAutomationObject<CKeltoMacroFolder, CMacroFolderPart> {
    PLAT_DECLARE_DYNAMIC(CKeltoMacroFolder)

public:
    static const kelto::MemberTableDesc kMembers;  // generated from macro_folder.members

    // APPLICATION and PARENT: the host's application object.
    void GetApplication(kelto::CMacroArgs& args, kelto::CMacroValue& result);
};

// The folder's own member of each command name: takes the call and leaves the result as it is.
void IgnoreMacroFolderCall(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
