// IFrameUnit's handlers over the caret's frame unit.

#include "control/automation/edit/frame_unit_object.h"

#include "control/automation/edit/frame_steps.h"
#include "control/automation/edit/frame_unit.h"
#include "control/automation/edit/mode_object.h"
#include "control/editing/edit_public.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

CFrameUnitObject::CFrameUnitObject(CEditPublic& root) : root_(root), rootReference_(root.GetDispatch()) {}

bool CFrameUnitObject::IsControlLive() const { return root_.IsControlLive(); }

// Looked up anew on each call and not cached, because the caret's unit can be deleted between two
// calls, and even within Reflect, Resize, Zoom or Duplicate.
CFrameUnit* CFrameUnitObject::Unit() const { return CurrentModeObject<CFrameUnit>(root_); }

void CFrameUnitObject::GetApplicationProp(CMacroArgs&, CMacroValue&) {}

void CFrameUnitObject::GetParentProp(CMacroArgs&, CMacroValue&) {}

void CFrameUnitObject::GetActiveCornerProp(CMacroArgs&, CMacroValue& result) {
    const CFrameUnit* unit = Unit();
    if (unit == nullptr) return;
    // With no unit, or when the active handle has no number, the result stays as the caller passed
    // it in.
    if (const std::optional<int32_t> corner = unit->ActiveCorner()) result.SetLong(*corner);
}

void CFrameUnitObject::PutActiveCornerProp(CMacroArgs& args, CMacroValue&) {
    // The refusal of a value outside 1-8 is dropped, so a script notices it only by reading the
    // property back.
    if (CFrameUnit* unit = Unit()) static_cast<void>(unit->SetActiveCorner(args.GetPutValue()->ToLong()));
}

void CFrameUnitObject::CallReflect(CMacroArgs& args, CMacroValue& result) {
    CFrameUnit* unit = Unit();
    // The null test comes first, so without a unit the argument is not read. The unit must not be
    // used after the call, which may have deleted it.
    result.SetBool(unit != nullptr && unit->Reflect(args.GetItem(0)->ToLong()) ? 1 : 0);
}

void CFrameUnitObject::CallResize(CMacroArgs& args, CMacroValue& result) {
    CFrameUnit* unit = Unit();
    // Width and height go in as the script gives them; the unit does the scaling, so 12.5 becomes
    // 1250 layout units.
    const bool resized = unit != nullptr && unit->Resize(args.GetItem(0)->ToDouble(), args.GetItem(1)->ToDouble(),
                                                         args.GetItem(2)->ToBool());
    result.SetBool(resized ? 1 : 0);
}

void CFrameUnitObject::CallZoom(CMacroArgs& args, CMacroValue& result) {
    CFrameUnit* unit = Unit();
    const bool zoomed = unit != nullptr && unit->Zoom(args.GetItem(0)->ToLong(), args.GetItem(1)->ToLong(),
                                                      args.GetItem(2)->ToBool());
    result.SetBool(zoomed ? 1 : 0);
}

void CFrameUnitObject::CallStart(CMacroArgs&, CMacroValue& result) {
    CFrameUnit* unit = Unit();
    // False also when an operation was already running, so it does not mean that none is running.
    result.SetBool(unit != nullptr && unit->StartAtCaret() ? 1 : 0);
}

void CFrameUnitObject::CallDuplicate(CMacroArgs&, CMacroValue& result) {
    CFrameUnit* unit = Unit();
    result.SetBool(unit != nullptr && unit->Duplicate() ? 1 : 0);
}

// Answers without looking for a unit, so it is True even while the caret holds none.
void CFrameUnitObject::CallDelete(CMacroArgs&, CMacroValue& result) { result.SetBool(1); }

void CFrameUnitObject::Step(CMacroArgs& args, int32_t direction) {
    // The count is passed on unchecked; StepPoint ignores anything outside 1 to 3.
    if (CFrameUnit* unit = Unit()) unit->StepPoint(direction, args.GetItem(0)->ToLong());
}

void CFrameUnitObject::CallRight(CMacroArgs& args, CMacroValue&) { Step(args, kFrameRight); }

void CFrameUnitObject::CallLeft(CMacroArgs& args, CMacroValue&) { Step(args, kFrameLeft); }

void CFrameUnitObject::CallUp(CMacroArgs& args, CMacroValue&) { Step(args, kFrameUp); }

void CFrameUnitObject::CallDown(CMacroArgs& args, CMacroValue&) { Step(args, kFrameDown); }

plat::ComPtr<kelto::CDispatchPart> MakeFrameUnitDispatch(CEditPublic& root) {
    return kelto::AdoptDispatch(new CFrameUnitObject(root));
}

}  // namespace vlk
