/*
 * Keeps a toolbar's position and works out its width from its controls. The setters take the
 * assigned value through GetPutValue and dereference it before converting it to a number.
 */
#include <cstdint>

#include "common/macro_args.h"
#include "common/macro_value.h"
#include "common/dispatch/automation_object.h"
#include "host/objects/toolbar_control_object.h"
#include "host/objects/toolbar_object.h"

namespace khost {

void CToolBarObject::GetXPos(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(xPos_); }
void CToolBarObject::PutXPos(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    xPos_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CToolBarObject::GetYPos(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(yPos_); }
void CToolBarObject::PutYPos(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    yPos_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

// Counts the command names the controls report now, not those in the definition text: three at a
// button width of 20 give 60. No controls, or a button width still at 0, gives 0.
void CToolBarObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    const auto& controls = dynamic_cast<CToolBarControlsObject&>(*kelto::GetOuterObject(*controls_));
    result.SetLong(static_cast<int32_t>(controls.CommandNames().size()) * buttonWidth_);
}

}  // namespace khost
