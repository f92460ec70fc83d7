#pragma once
// The document's view of its print-merge data source: the data file, one item per column of the
// data, and the record the document shows (0 to the record count). Made on request by
// CreateMergeItemList.

#include <cstdint>
#include <memory>

#include "control/core/shell/vireon_control.h"

namespace vlk {

// Where a merge list reads its records from.
class IMergeDataSource {
public:
    virtual ~IMergeDataSource() = default;
    // Reads the records again: their number, or false when they cannot be read.
    [[nodiscard]] virtual bool ReadRecords(int32_t& count) = 0;
};

class CMergeItemList {
public:
    // A new list starts with this many items, all without name and value.
    static constexpr int32_t kInitialItemCount = 9;
    // Fetch-state flags: none is set before the first fetch.
    static constexpr uint32_t kFetched = 0x10;
    static constexpr uint32_t kFetchFailed = 0x40;
    static constexpr uint32_t kFetchStateMask = 0xF0;

    CMergeItemList(const CMergeItemList&) = delete;
    CMergeItemList& operator=(const CMergeItemList&) = delete;

    // Makes the list of a document.
    [[nodiscard]] static std::unique_ptr<CMergeItemList> CreateMergeItemList(CVireonControl* control) {
        return std::unique_ptr<CMergeItemList>(new CMergeItemList(control));
    }

    CVireonControl* GetControl() const { return control_; }
    int32_t GetItemCount() const { return itemCount_; }

    // The data source (not owned; null: none). Changing it forgets the fetch state.
    void SetDataSource(IMergeDataSource* source);
    IMergeDataSource* GetDataSource() const { return source_; }
    uint32_t GetFetchFlags() const { return fetchFlags_; }
    bool HasFetched() const { return (fetchFlags_ & kFetchStateMask) != 0; }
    // The number of records read from the source.
    int32_t GetRecordCount() const { return recordCount_; }
    // The record shown: 0 to the record count.
    int32_t GetCurrentNumber() const { return currentNumber_; }

    // Reads the records from the source again and shows record 0: sets kFetched, or kFetchFailed
    // (no records) when there is no source or it cannot be read.
    void FetchFromSource();
    // Shows record n; nothing when n is negative or already shown. Fetches first when nothing
    // was fetched; n above the record count is then ignored.
    void JumpToRecord(int32_t n);
    // The next record (fetching first when nothing was fetched); after the record count, 0.
    void NextRecord();
    // The previous record; before 0 (fetching first when nothing was fetched), the record count.
    void PreviousRecord();

private:
    explicit CMergeItemList(CVireonControl* control) : control_(control) {}
    void FetchOnce();

    CVireonControl* control_;
    int32_t itemCount_ = kInitialItemCount;
    IMergeDataSource* source_ = nullptr;
    uint32_t fetchFlags_ = 0;
    int32_t recordCount_ = 0;
    int32_t currentNumber_ = 0;
};

}  // namespace vlk
