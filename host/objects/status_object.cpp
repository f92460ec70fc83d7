#include "host/objects/status_object.h"

#include "host/objects/host_value.h"

namespace khost {

void CStatusObject::GetKeyAssign(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(keyAssign_); }

void CStatusObject::PutKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    keyAssign_ = args.GetItem(0)->ToLong();
}

void CStatusObject::SetKeyAssign(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t previous = keyAssign_;
    keyAssign_ = args.GetItem(0)->ToLong();
    result.SetLong(previous);
}

void CStatusObject::GetGuidance(kelto::CMacroArgs&, kelto::CMacroValue& result) { SetResultText(result, guidance_); }

void CStatusObject::PutGuidance(kelto::CMacroArgs& args, kelto::CMacroValue&) { guidance_ = ArgumentText(args, 0); }

}  // namespace khost
