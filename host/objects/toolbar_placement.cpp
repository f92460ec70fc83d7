/*
 * Gives macros a toolbar's position and colour settings and works out its width. The settings are
 * stored as given, without range checks. The width is computed on each call from the definition
 * text and the button width, so it follows a change to either.
 */
#include <algorithm>

#include "host/objects/toolbar_object.h"

namespace khost {

void CToolBarObject::GetXPos(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(xPos_); }
void CToolBarObject::PutXPos(kelto::CMacroArgs& args, kelto::CMacroValue&) { xPos_ = args.GetItem(0)->ToLong(); }
void CToolBarObject::GetYPos(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(yPos_); }
void CToolBarObject::PutYPos(kelto::CMacroArgs& args, kelto::CMacroValue&) { yPos_ = args.GetItem(0)->ToLong(); }

void CToolBarObject::GetWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    // A list has one more name than commas: "A,B,C" has two commas, so three buttons, and a button
    // width of 20 gives 60. Empty text needs its own case, or it would count as one button.
    const int32_t buttons =
        definition_.empty() ? 0 : static_cast<int32_t>(std::count(definition_.begin(), definition_.end(), u',')) + 1;
    result.SetLong(buttonWidth_ * buttons);
}

void CToolBarObject::GetAmbient(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(ambient_ ? -1 : 0); }
void CToolBarObject::PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue&) { ambient_ = args.GetItem(0)->ToBool(); }
void CToolBarObject::GetColorMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(colorMode_); }
void CToolBarObject::PutColorMode(kelto::CMacroArgs& args, kelto::CMacroValue&) { colorMode_ = args.GetItem(0)->ToLong(); }
void CToolBarObject::GetBackColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(backColor_); }
void CToolBarObject::PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue&) { backColor_ = args.GetItem(0)->ToLong(); }

}  // namespace khost
