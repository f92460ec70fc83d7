#include "host/objects/application_object.h"

namespace khost {
namespace {

int32_t PutClientValue(kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetPutValue()).ToLong(); }

}  // namespace

void CApplicationObject::GetClientLeft(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(clientLeft_); }
void CApplicationObject::PutClientLeft(kelto::CMacroArgs& args, kelto::CMacroValue&) { clientLeft_ = PutClientValue(args); }
void CApplicationObject::GetClientTop(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(clientTop_); }
void CApplicationObject::PutClientTop(kelto::CMacroArgs& args, kelto::CMacroValue&) { clientTop_ = PutClientValue(args); }
void CApplicationObject::GetClientWidth(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(clientWidth_); }
void CApplicationObject::PutClientWidth(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    clientWidth_ = PutClientValue(args);
}

}  // namespace khost
