#pragma once
// The host's templates of the library's message dialogs, "MsgBox" (an icon label "Label1", the
// line labels "Static1"-"Static4", the buttons "CommandButton1"-"CommandButton6") and "MsgCfm"
// (the line labels and "Timer1"), as Dialogs.Add makes them: each Add a new dialog at the given
// place and size. Its controls keep what is put into them; each has the macros ("Macros") its
// click runs, read from a stored object of the system project. DoModal prints the dialog as it
// would show (caption, size and place, each visible line and button with its place) and answers
// the script's queued ANSWERDIALOG for the dialog's name: the 1-based button pressed, when that
// button's click macro was read (a press on a button without one does nothing, and the user then
// closes the dialog); without an answer the user closes it (0). "MsgCfm" closes by its timer and
// answers 0.

#include <cstdint>
#include <map>
#include <string>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/stored_macros_object.h"

namespace khost {

class CMessageDialogControl : public kelto::CAutomationObject<CMessageDialogControl> {
public:
    static const kelto::MemberTableDesc kMembers;

    CMessageDialogControl();

    void GetVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutVisible(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidth(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHeight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetDefault(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutDefault(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTabStop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTabStop(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetTabIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutTabIndex(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInterval(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void SetFocus(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMacros(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Whether the click macro was read into the control's macros.
    bool HasClickMacro() const { return storedMacros_->IsLoaded(); }

    bool visible = true;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::u16string caption;
    bool isDefault = false;
    bool tabStop = false;
    int32_t tabIndex = 0;
    int32_t interval = 0;
    bool focused = false;

private:
    plat::ComPtr<kelto::CDispatchPart> macros_;
    CStoredMacrosObject* storedMacros_ = nullptr;  // owned through macros_
};

class CMessageDialogObject : public kelto::CAutomationObject<CMessageDialogObject> {
public:
    static const kelto::MemberTableDesc kMembers;

    CMessageDialogObject(std::u16string name, int32_t left, int32_t top, int32_t width, int32_t height);
    // Whether Dialogs.Add makes a message dialog for that name.
    static bool IsMessageDialogName(std::u16string_view name);

    void GetName(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCaption(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpId(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpFile(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHelpCmd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHelpCmd(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetCanClose(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutCanClose(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Controls(name): the control of the template; the invalid-call error for another name.
    void Controls(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void DoModal(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    std::u16string name_;
    int32_t left_;
    int32_t top_;
    int32_t width_;
    int32_t height_;
    std::u16string caption_;
    int32_t helpId_ = 0;
    std::u16string helpFile_;
    int32_t helpCmd_ = 0;
    bool canClose_ = true;
    struct HeldControl {
        plat::ComPtr<kelto::CDispatchPart> part;
        CMessageDialogControl* control = nullptr;  // owned through part
    };
    std::map<std::u16string, HeldControl> controls_;
};

}  // namespace khost
