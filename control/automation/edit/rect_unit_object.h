#pragma once
// IRectangleUnit: the automation face of the rectangle unit of control function mode 13. The
// object works on the rectangle unit the caret holds at the time of each call; while the caret
// holds none (the mode was left) and once the control has let the edit root object go, a call
// answers nothing. It keeps the edit root object's shell alive with one reference.

#include <cstdint>

#include "common/dispatch/automation_object.h"
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "control/core/shell/live_control.h"
#include "platform/com/unknown.h"

namespace vlk {

class CEditPublic;
class CRectUnit;

class CRectUnitObject final : public kelto::CAutomationObject<CRectUnitObject, CLiveControlDispatchPart<CRectUnitObject>> {
public:
    static const kelto::MemberTableDesc kMembers;

    explicit CRectUnitObject(CEditPublic& root);
    bool IsControlLive() const;

    // Application and Parent: the common handlers have no application object here (empty).
    void GetApplicationProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetParentProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Width (get, put clamped), RelWidth and AbsWidth (get: empty while the other setting is in
    // force; put: that setting, the width set from it), MinWidth, Height. A put answers nothing.
    void GetWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetRelWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutRelWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetAbsWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void PutAbsWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetMinWidthProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void GetHeightProp(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Reflect: the kind's field handler applies the width; False while the document has no
    // handler for the kind.
    void CallReflect(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Delete and xvlDelete end the mode (xvlDelete with the caret past the rectangle).
    void CallDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallXvlDelete(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    // Right and Left: the first argument 1 or 2 steps the far edge (CRectUnit::Step); no result.
    void CallRight(kelto::CMacroArgs& args, kelto::CMacroValue& result);
    void CallLeft(kelto::CMacroArgs& args, kelto::CMacroValue& result);

private:
    CRectUnit* Unit() const;

    CEditPublic& root_;
    plat::ComPtr<kelto::CDispatchPart> rootReference_;
};

// A new IRectangleUnit object for the edit root object (a new reference on its dispatch part).
plat::ComPtr<kelto::CDispatchPart> MakeRectUnitDispatch(CEditPublic& root);

}  // namespace vlk
