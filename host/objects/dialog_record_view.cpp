// A dialog control as a record view: its records and the message shown instead of them.
#include "host/objects/dialog_control_object.h"
#include "host/objects/host_value.h"

namespace khost {

using kelto::CMacroArgs;
using kelto::CMacroValue;

void CDialogControlObject::GetRecords(CMacroArgs&, CMacroValue& result) {
    const auto records = kelto::AdoptDispatch(new CDialogRecordsObject(records_));
    result.SetObject(records.Get(), kelto::macro_ref::kAddRef);
}
void CDialogControlObject::GetVirtualNoEntry(CMacroArgs&, CMacroValue& result) { result.SetBool(virtualNoEntry_ ? 1 : 0); }
void CDialogControlObject::PutVirtualNoEntry(CMacroArgs& args, CMacroValue&) {
    virtualNoEntry_ = kelto::Dereferenced(*args.GetPutValue()).ToBool();
}
void CDialogControlObject::GetNoEntryMessage(CMacroArgs&, CMacroValue& result) { SetResultText(result, noEntryMessage_); }
void CDialogControlObject::PutNoEntryMessage(CMacroArgs& args, CMacroValue&) { noEntryMessage_ = ArgumentText(args, 0); }

}  // namespace khost
