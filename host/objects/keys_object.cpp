#include "host/objects/keys_object.h"

namespace khost {

void CKeysObject::GetMode(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(mode_); }

void CKeysObject::PutMode(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    mode_ = kelto::Dereferenced(*args.GetPutValue()).ToLong();
}

}  // namespace khost
