#pragma once
// A stand-in for what the file-find dialogs reach of the host: one object that is its
// "Projects" (holding the tool's project once it is opened), the tool's project and its
// elements, the system project, "Dialogs", "Registry" (which knows no setup folder) and the
// application (its `Path` "/opt/kelto/"); and the procedures they call by name. Every call
// they make is noted, in order, in the log.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib::test {

using kelto::CMacroArgs;
using kelto::CMacroValue;

class CFakeFindHost : public kelto::CAutomationObject<CFakeFindHost> {
public:
    static const kelto::MemberTableDesc kMembers;

    void Item(CMacroArgs& args, CMacroValue& result);
    void GetCount(CMacroArgs& args, CMacroValue& result);
    void GetName(CMacroArgs& args, CMacroValue& result);
    // Open(path, mode): noted "open PATH MODE"; the tool's project is then open.
    void Open(CMacroArgs& args, CMacroValue& result);
    void GetElements(CMacroArgs& args, CMacroValue& result);
    void Get(CMacroArgs& args, CMacroValue& result);
    void GetSystemCurrent(CMacroArgs& args, CMacroValue& result);
    // LoadLibrary(name, library): "library NAME".
    void LoadLibrary(CMacroArgs& args, CMacroValue& result);
    // Close(): "close"; the project is no longer open.
    void Close(CMacroArgs& args, CMacroValue& result);
    // Add(name, project, x, y, ..., style): "dialog NAME PROJECT X Y STYLE", "-" for a missing one.
    void Add(CMacroArgs& args, CMacroValue& result);
    void VlRegGetString(CMacroArgs& args, CMacroValue& result);
    void GetPath(CMacroArgs& args, CMacroValue& result);

    bool projectOpen = false;
};

class CFakeFindProcedures : public kelto::CAutomationObject<CFakeFindProcedures> {
public:
    static const kelto::MemberTableDesc kMembers;
};

// "help NAME KIND", "restore NAME", "begin", "end".
void SetHelpFile(CMacroArgs& args, CMacroValue& result);
void RestoreHelpFile(CMacroArgs& args, CMacroValue& result);
void BeginOperation(CMacroArgs& args, CMacroValue& result);
void EndOperation(CMacroArgs& args, CMacroValue& result);
// The saved places of FindPlaces(); a screen of 1024 by 768.
void GetRegDialogPos(CMacroArgs& args, CMacroValue& result);
void ScreenWidth(CMacroArgs& args, CMacroValue& result);
void ScreenHeight(CMacroArgs& args, CMacroValue& result);

std::vector<std::u16string>& FindLog();
std::map<std::u16string, std::array<int32_t, 4>>& FindPlaces();

}  // namespace klib::test
