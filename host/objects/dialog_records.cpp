/*
 * Lets macros list dialog records and read or write single ones. The collection and each record
 * object it hands out share one deque through a shared_ptr, so a record object keeps the deque
 * alive and sees later writes. A record object holds a position, not a reference, and its property
 * members go through Record(), which checks that position at each access.
 */
#include "host/objects/dialog_records.h"

#include "common/runtime/macro_error.h"
#include "host/objects/host_value.h"

namespace khost {

using kelto::CMacroArgs;
using kelto::CMacroValue;

void CDialogRecordsObject::Item(CMacroArgs& args, CMacroValue& result) {
    const int64_t position = kelto::Dereferenced(*args.GetItem(0)).ToLong();
    // With 3 records, 1 to 3 pass and become indexes 0 to 2, while 0 and 4 raise.
    if (position < 1 || position > static_cast<int64_t>(records_->size())) {
        kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    }
    const auto record = kelto::AdoptDispatch(new CDialogRecordObject(records_, static_cast<size_t>(position - 1)));
    result.SetObject(record.Get(), kelto::macro_ref::kAddRef);
}

void CDialogRecordsObject::GetCount(CMacroArgs&, CMacroValue& result) {
    result.SetLong(static_cast<int32_t>(records_->size()));
}

void CDialogRecordsObject::Add(CMacroArgs& args, CMacroValue&) {
    if (records_->size() >= kMaxDialogRecords) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    // The right side of an assignment is evaluated first, so a title that raises leaves no blank
    // record behind.
    records_->emplace_back().title = ArgumentText(args, 0);
}

DialogRecord& CDialogRecordObject::Record() const {
    if (index_ >= records_->size()) kelto::RaiseMacroError(kelto::MacroErrorCode::kInvalidCall);
    return (*records_)[index_];
}

void CDialogRecordObject::GetTitle(CMacroArgs&, CMacroValue& result) { SetResultText(result, Record().title); }
void CDialogRecordObject::PutTitle(CMacroArgs& args, CMacroValue&) { Record().title = ArgumentText(args, 0); }
void CDialogRecordObject::GetData(CMacroArgs&, CMacroValue& result) { result.Copy(Record().data); }
void CDialogRecordObject::PutData(CMacroArgs& args, CMacroValue&) {
    DialogRecord& record = Record();
    record.data.Clear();
    record.data.Copy(kelto::Dereferenced(*args.GetPutValue()));
}

}  // namespace khost
