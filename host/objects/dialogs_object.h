#pragma once
// The host's open dialogs ("Dialogs"): dialogs added and removed by name, found by name or by
// 1-based position, and the switch that tells them a help command operates them
// (CheckHcmdDlg), and the dialogs' macros read from the system project. A headless dialog is only its name and caption (a dialog control object of
// kind "Dialog"): it shows nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace khost {

class CDialogsObject : public kelto::CAutomationObject<CDialogsObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CDialogsObject();

    void Item(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // The open dialogs in the order they were opened.
    void NewEnum(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCount(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Add(name, six optional arguments): the dialog of that name, made when it is not open; an
    // empty name raises the invalid-call error. The message dialogs "MsgBox" and "MsgCfm" are
    // made new at each Add (name, missing, left, top, width, height, flag) and are not kept.
    void Add(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Remove(name): the dialog closes; the invalid-call error when none of that name is open.
    void Remove(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCheckHcmdDlg(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCheckHcmdDlg(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    kelto::CDispatchPart* Find(std::u16string_view name) const;

    std::vector<plat::ComPtr<kelto::CDispatchPart>> dialogs_;
    bool checkHcmdDlg_ = false;
    plat::ComPtr<kelto::CDispatchPart> macros_;
};

}  // namespace khost
