/*
 * Keeps the three paste values as plain longs that the puts overwrite and the gets return, with
 * times also handed to the control.
 */
#include "control/automation/document/paste_setup.h"

#include "control/core/shell/vireon_control.h"

namespace vlk {

void CPasteSetup::GetTimes(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(times_); }
void CPasteSetup::PutTimes(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    times_ = args.GetPutValue()->ToLong();
    // The member is set first, so after the control is gone a put still changes what GetTimes
    // returns.
    if (control_.IsLive()) control_.Get().SetPasteTimes(times_);
}
void CPasteSetup::GetDirection(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(direction_); }
void CPasteSetup::PutDirection(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    direction_ = args.GetPutValue()->ToLong();
}
void CPasteSetup::GetOverWrite(kelto::CMacroArgs&, kelto::CMacroValue& result) { result.SetLong(overWrite_); }
void CPasteSetup::PutOverWrite(kelto::CMacroArgs& args, kelto::CMacroValue&) {
    overWrite_ = args.GetPutValue()->ToLong();
}

}  // namespace vlk
