#pragma once
// IEditSetup: the automation face of the edit root object's edit settings (CEditSetup). The
// object reads and writes the settings of the edit root object it was made for; once the control
// has let that object go, a call answers nothing. It keeps the edit root object's shell alive
// with one reference.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;

class CEditSetupObject final
    : public kelto::CAutomationObject<CEditSetupObject, CLiveControlDispatchPart<CEditSetupObject>> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CEditSetupObject(CEditPublic& root);
    bool IsControlLive() const;

    // InsertMode: 1 insert, 2 overwrite, 3 a mode in which typing and the deletions at the caret
    // change nothing (the stored word is the value less one). A put outside 1-3 changes nothing;
    // a put that changes the mode places the caret again on its line.
    void GetInsertModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInsertModeProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ReplaceSelected: whether typing replaces the selected range.
    void GetReplaceSelectedProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutReplaceSelectedProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InputReference: where typed text takes its attributes from: 1 the character before the
    // caret, 2 the one at the caret, 3 neither (kept in two bits: a put keeps the value less one's
    // low two bits); a put reloads the caret's paragraph.
    void GetInputReferenceProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutInputReferenceProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // HoldInputStyle: whether the input style keeps its own size, ratios and font when the caret
    // moves.
    void GetHoldInputStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutHoldInputStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // InputStyle: a new IInputStyle object over the input style.
    void GetInputStyleProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
};

// A new IEditSetup object for the edit root object (a new reference on its dispatch part).
plat::ComPtr<kelto::CDispatchPart> MakeEditSetupDispatch(CEditPublic& root);

}  // namespace vlk
