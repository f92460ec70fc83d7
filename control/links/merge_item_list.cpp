/*
 * Steps the shown record through a ring from 0 to the record count, where 0 means no record is
 * selected. Records are fetched at the first move that needs them. A failed fetch also counts as
 * fetched, so later moves stay at 0 without retrying until FetchFromSource or SetDataSource is
 * called.
 */
#include "control/links/merge_item_list.h"

#include "control/links/merge_file_source.h"

namespace vlk {

CMergeItemList::CMergeItemList(CVireonControl* control) : control_(control) {}

// Defined here because destroying fileSource_ needs the complete CMergeFileSource, which the
// header only declares.
CMergeItemList::~CMergeItemList() = default;

void CMergeItemList::SetDataSource(IMergeDataSource* source) {
    source_ = source;
    fetchFlags_ = 0;
    recordCount_ = 0;
    currentNumber_ = 0;
}

void CMergeItemList::FetchFromSource() {
    int32_t count = 0;
    const bool read = source_ != nullptr && source_->ReadRecords(count) && count >= 0;
    fetchFlags_ = (fetchFlags_ & ~kFetchStateMask) | (read ? kFetched : kFetchFailed);
    recordCount_ = read ? count : 0;
    currentNumber_ = 0;
}

void CMergeItemList::FetchOnce() {
    if (!HasFetched()) FetchFromSource();
}

void CMergeItemList::JumpToRecord(int32_t n) {
    if (n < 0 || n == currentNumber_) return;
    FetchOnce();
    if (n <= recordCount_) currentNumber_ = n;
}

void CMergeItemList::NextRecord() {
    FetchOnce();
    currentNumber_ = currentNumber_ >= recordCount_ ? 0 : currentNumber_ + 1;
}

void CMergeItemList::PreviousRecord() {
    if (currentNumber_ <= 0) {
        FetchOnce();
        currentNumber_ = recordCount_;
    } else {
        --currentNumber_;
    }
}

}  // namespace vlk
