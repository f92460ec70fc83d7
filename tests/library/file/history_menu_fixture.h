#pragma once
// Stand-ins for the File menu of a host menu bar as the recent-file list rebuilds it: items with
// a name, their own submenu and a Delete that takes them out of their collection, a collection
// whose Item takes an index or a name (an unknown name raises), and the procedure the rebuild
// calls to list the history again.

#include <cstdint>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

class CFakeHistoryMenus;

class CFakeHistoryMenuItem : public kelto::CAutomationObject<CFakeHistoryMenuItem> {
public:
    static const kelto::MemberTableDesc kMembers;

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMenus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void Delete(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    std::u16string name;
    CFakeHistoryMenus* owner = nullptr;
    plat::ComPtr<kelto::CDispatchPart> menus;
};

class CFakeHistoryMenus : public kelto::CAutomationObject<CFakeHistoryMenus> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);

    CFakeHistoryMenuItem& Add(std::u16string name);
    std::vector<std::u16string> Names() const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
};

// KELTOCREATEFILELIST: counts its calls.
void CountCreateFileList(kelto::CMacroArgs& args, kelto::CMacroValue& result);
int32_t& CreateFileListCalls();

class CFakeHistoryProcedures : public kelto::CAutomationObject<CFakeHistoryProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

}  // namespace klib::test
