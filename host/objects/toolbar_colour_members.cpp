/*
 * Gives macros access to three toolbar settings, a flag and two numbers: a put converts the value
 * and stores it in its field, and the matching get answers from that field.
 */
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/toolbar_object.h"

namespace khost {

// -1 is automation's True, so a set flag reads back as -1, not 1.
void CToolBarObject::GetAmbient(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetBool(ambient_ ? -1 : 0); }
void CToolBarObject::PutAmbient(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    ambient_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}
void CToolBarObject::GetColorMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(colorMode_); }
void CToolBarObject::PutColorMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    colorMode_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}
void CToolBarObject::GetBackColor(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(backColor_); }
void CToolBarObject::PutBackColor(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    backColor_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

}  // namespace khost
