// IRectangleUnit's handlers over the caret's rectangle unit.

#include "control/automation/edit/rect_unit_object.h"

#include "control/automation/edit/mode_object.h"
#include "control/automation/edit/rect_unit.h"
#include "control/editing/edit_public.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// Forwards automation calls on the rectangle's size and edges to the unit that is current at that
// moment. Unit looks it up through the edit root each time and nothing is cached, so handlers test
// for null before using it. Without a unit the getters leave their result untouched, while
// CallReflect still writes False.
CRectUnitObject::CRectUnitObject(CEditPublic& root) : root_(root), rootReference_(root.GetDispatch()) {}

bool CRectUnitObject::IsControlLive() const { return root_.IsControlLive(); }

CRectUnit* CRectUnitObject::Unit() const { return CurrentModeObject<CRectUnit>(root_); }

void CRectUnitObject::GetApplicationProp(CMacroArgs&, CMacroValue&) {}

void CRectUnitObject::GetParentProp(CMacroArgs&, CMacroValue&) {}

void CRectUnitObject::GetWidthProp(CMacroArgs&, CMacroValue& result) {
    if (const CRectUnit* unit = Unit()) result.SetLong(unit->GetWidth());
}

void CRectUnitObject::PutWidthProp(CMacroArgs& args, CMacroValue&) {
    // The outcome of PutWidth is dropped, so a script learns the width in force only by reading it
    // back.
    if (CRectUnit* unit = Unit()) static_cast<void>(unit->PutWidth(args.GetPutValue()->ToLong()));
}

void CRectUnitObject::GetRelWidthProp(CMacroArgs&, CMacroValue& result) {
    const CRectUnit* unit = Unit();
    if (unit == nullptr) return;
    // The test is on the optional, not on the number, so a stored 0.0 is still delivered.
    if (const std::optional<double> value = unit->GetRelWidth()) result.SetDouble(*value);
}

void CRectUnitObject::PutRelWidthProp(CMacroArgs& args, CMacroValue&) {
    if (CRectUnit* unit = Unit()) static_cast<void>(unit->PutRelWidth(args.GetPutValue()->ToDouble()));
}

void CRectUnitObject::GetAbsWidthProp(CMacroArgs&, CMacroValue& result) {
    const CRectUnit* unit = Unit();
    if (unit == nullptr) return;
    if (const std::optional<double> value = unit->GetAbsWidth()) result.SetDouble(*value);
}

void CRectUnitObject::PutAbsWidthProp(CMacroArgs& args, CMacroValue&) {
    if (CRectUnit* unit = Unit()) static_cast<void>(unit->PutAbsWidth(args.GetPutValue()->ToDouble()));
}

void CRectUnitObject::GetMinWidthProp(CMacroArgs&, CMacroValue& result) {
    if (const CRectUnit* unit = Unit()) result.SetLong(unit->GetMinWidth());
}

void CRectUnitObject::GetHeightProp(CMacroArgs&, CMacroValue& result) {
    if (const CRectUnit* unit = Unit()) result.SetLong(unit->GetHeight());
}

void CRectUnitObject::CallReflect(CMacroArgs&, CMacroValue& result) {
    CRectUnit* unit = Unit();
    // Only an answer of exactly 1 counts as True; Reflect passes some handler results through
    // unchanged, and any other value reads as False.
    result.SetBool(unit != nullptr && unit->Reflect() == 1 ? 1 : 0);
}

void CRectUnitObject::CallDelete(CMacroArgs&, CMacroValue&) {
    // The unit is not touched after this call, since the mode ends with it.
    if (CRectUnit* unit = Unit()) unit->Delete();
}

void CRectUnitObject::CallXvlDelete(CMacroArgs&, CMacroValue&) {
    if (CRectUnit* unit = Unit()) unit->DeleteToEnd();
}

void CRectUnitObject::CallRight(CMacroArgs& args, CMacroValue&) {
    // Both directions share Step, and the flag tells them apart: true here, false in CallLeft.
    if (CRectUnit* unit = Unit()) unit->Step(true, args.GetItem(0)->ToLong());
}

void CRectUnitObject::CallLeft(CMacroArgs& args, CMacroValue&) {
    if (CRectUnit* unit = Unit()) unit->Step(false, args.GetItem(0)->ToLong());
}

plat::ComPtr<kelto::CDispatchPart> MakeRectUnitDispatch(CEditPublic& root) {
    // The new object goes straight to AdoptDispatch, and no other pointer to it is kept here.
    return kelto::AdoptDispatch(new CRectUnitObject(root));
}

}  // namespace vlk
