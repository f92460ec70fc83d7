/*
 * Keeps a progress meter's four settings as plain fields, so each property reads back what was
 * last put, after conversion to a number or a yes-or-no value. Nothing is drawn, and no setting
 * affects another.
 */
#include "host/objects/meter_control_object.h"

namespace khost {
namespace {

const kelto::CMacroValue& Put(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()); }

}  // namespace

void CMeterControlObject::GetAppearance(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(appearance_); }
void CMeterControlObject::PutAppearance(kelto::CMacroArgs& args, kelto::CMacroValue&) { appearance_ = Put(args).ToLong(); }
void CMeterControlObject::GetBorderStyle(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(borderStyle_); }
void CMeterControlObject::PutBorderStyle(kelto::CMacroArgs& args, kelto::CMacroValue&) { borderStyle_ = Put(args).ToLong(); }
void CMeterControlObject::GetDrawPercentage(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetBool(drawPercentage_ ? 1 : 0);
}
void CMeterControlObject::PutDrawPercentage(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    drawPercentage_ = Put(args).ToBool();
}
void CMeterControlObject::GetValue(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(value_); }
// The value is not checked against a range, so 150 or -1 is kept and read back as it is.
void CMeterControlObject::PutValue(kelto::CMacroArgs& args, kelto::CMacroValue&) { value_ = Put(args).ToLong(); }

}  // namespace khost
