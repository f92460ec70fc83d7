#pragma once
// IFrameUnit: the automation face of the frame unit of control function modes 3 and 6, which the
// frame selection's operation starters hand out. The object works on the frame unit the caret
// holds at the time of each call; while the caret holds none (the mode was left) and once the
// control has let the edit root object go, a call answers nothing. It keeps the edit root
// object's shell alive with one reference.

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CFrameUnit;

class CFrameUnitObject final : public kelto::CAutomationObject<CFrameUnitObject, CLiveControlDispatchPart<CFrameUnitObject>> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CFrameUnitObject(CEditPublic& root);
    bool IsControlLive() const;

    // Application and Parent answer nothing.
    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // ActiveCorner: the active handle's number 1-8; a put of 1-8 makes that handle active (the
    // running operation keeps its own), another value changes nothing.
    void GetActiveCornerProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutActiveCornerProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Reflect (Mode), Resize (Width, Height, Symmetry), Zoom (xZoom, yZoom, Symmetry), Start:
    // the frame unit's steps; False without a frame unit.
    void CallReflect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallResize(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallZoom(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallStart(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Duplicate: completes the operation as a copy (the duplicate's copies, or a copy of the
    // moved frames); False without a frame unit or when the copies were refused.
    void CallDuplicate(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete: True, and nothing is deleted.
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Right, Left, Up, Down (Count, Unit): the frame point steps (Count 1 a fine step, 2 or 3 a
    // grid step); Unit is not read; no result.
    void CallRight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallUp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallDown(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CFrameUnit* Unit() const;
    void Step(kelto::CMacroArgs& args, int32_t direction);

    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
};

// A new IFrameUnit object for the edit root object (a new reference on its dispatch part).
plat::ComPtr<kelto::CDispatchPart> MakeFrameUnitDispatch(CEditPublic& root);

}  // namespace vlk
