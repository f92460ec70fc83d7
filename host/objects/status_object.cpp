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

void CStatusObject::GetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    result.SetLong(grayedOut_.count(args.GetItem(0)->ToLong()) != 0 ? 1 : 0);
}

void CStatusObject::SetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    grayedOut_.insert(args.GetItem(0)->ToLong());
}

void CStatusObject::ResetGrayoutQueue(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    grayedOut_.erase(args.GetItem(0)->ToLong());
}

}  // namespace khost
