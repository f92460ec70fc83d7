#pragma once
// Stand-ins for a file dialog's file view as the deletion of its files sees it: the view (also
// standing for its parent and for a selected entry) and its lists of files and selections.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeFileList : public kelto::CAutomationObject<CFakeFileList> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void Delete(CMacroArgs& args, CMacroValue& result);

    std::vector<std::u16string> names;
    std::vector<std::u16string> deleted;
    int32_t deleteAnswer = 0;
};

class CFakeFileView : public kelto::CAutomationObject<CFakeFileView> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetFiles(CMacroArgs& args, CMacroValue& result);
    void GetSelects(CMacroArgs& args, CMacroValue& result);
    void GetPath(CMacroArgs& args, CMacroValue& result);
    void GetState(CMacroArgs& args, CMacroValue& result);
    void GetFileName(CMacroArgs& args, CMacroValue& result);
    void GetParent(CMacroArgs& args, CMacroValue& result);
    void GetName(CMacroArgs& args, CMacroValue& result);
    void DeleteFile(CMacroArgs& args, CMacroValue& result);
    void SetFocus(CMacroArgs& args, CMacroValue& result);

    plat::ComPtr<kelto::CDispatchPart> files;
    plat::ComPtr<kelto::CDispatchPart> selects;
    plat::ComPtr<kelto::CDispatchPart> parent;
    std::u16string path;
    int32_t state = 1;
    std::u16string fileName;
    std::u16string name = u"FileList";
    int32_t ownDeletes = 0;
    int32_t focused = 0;
};

}  // namespace klib::test
