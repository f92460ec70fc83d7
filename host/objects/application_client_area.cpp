/*
 * Reports the frame's left top as the client origin and the Width last put, 0 until then, as the
 * client width.
 */
#include "common/macro_args.h"
#include "common/macro_value.h"
#include "host/objects/application_object.h"

namespace khost {

void CApplicationObject::GetClientLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CApplicationObject::GetClientTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(0); }
void CApplicationObject::GetClientWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(width_); }

}  // namespace khost
