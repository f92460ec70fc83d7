#pragma once
// A stand-in file dialog for the registration of the folder its file view shows: its name and
// the one control it has, "FileView".

#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CFakeFolderDialog : public kelto::CAutomationObject<CFakeFolderDialog> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Controls("FileView"): the view; any other name gives nothing.
    void GetControls(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::u16string name = u"FileOpen";
    plat::ComPtr<kelto::CDispatchPart> fileView;
};

}  // namespace klib::test
