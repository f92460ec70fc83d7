#pragma once
// The document's view of its print-merge data source: the data file, one item per column of the
// data, and the record the document shows (0 to the record count). Made on request by
// CreateMergeItemList.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "platform/storage/storage.h"

namespace vlk {

class CMergeFileSource;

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
    // Source kinds of a data file.
    static constexpr int32_t kPlainKind = 1;          // records of plain fields
    static constexpr int32_t kNamedColumnsKind = 2;   // a table whose columns have names
    static constexpr int32_t kChosenFormatKind = 4;   // text read as comma-separated, as the caller chose

    ~CMergeItemList();
    CMergeItemList(const CMergeItemList&) = delete;
    CMergeItemList& operator=(const CMergeItemList&) = delete;

    // Makes the list of a document.
    [[nodiscard]] static std::unique_ptr<CMergeItemList> CreateMergeItemList(CVireonControl* control) {
        return std::unique_ptr<CMergeItemList>(new CMergeItemList(control));
    }

    CVireonControl* GetControl() const { return control_; }
    int32_t GetItemCount() const { return itemCount_; }

    // Exactly max(count, 1) items, without names or values.
    void SetItemCount(int32_t count);
    // The name of item `number` (1-based): its own, else "項目" and the number in full-width
    // digits; empty for a number out of range.
    std::u16string GetItemName(int32_t number) const;
    // What item `number` shows: with no record selected, its name; with one, the field of that
    // number of the record read from the data file (empty when the record has fewer fields, or
    // the source is not a data file).
    std::u16string GetItemValue(int32_t number) const;
    // Takes a data file for the merge (format non-zero: the comma-separated reading of a text
    // file; count: the item count asked for): 1, or 0 when the file cannot be opened or
    // identified or does not suit the format (the list is left as it was). A table with named
    // columns gives its column count and names to the items. The file becomes the data source.
    [[nodiscard]] int32_t SetSource(std::u16string_view fileName, std::u16string_view password, int32_t format,
                                    int32_t count);
    // Forgets the data file: no source, no source kind.
    void DropSource();
    // The data file's path; empty when none was taken.
    const std::u16string& GetSourcePath() const;
    // The source kind of the data file: 1 plain, 2 a table with named columns, 4 the format the
    // caller chose; 0 without a data file.
    int32_t GetSourceKind() const { return sourceKind_; }

    // The spreadsheet range of the merge data.
    void SetCalcOption(std::u16string_view rangeName, std::u16string_view range, int32_t title);
    const std::u16string& GetCalcRangeName() const { return calcRangeName_; }
    const std::u16string& GetCalcRange() const { return calcRange_; }
    int32_t GetCalcTitle() const { return calcTitle_; }
    bool HasCalcOption() const { return !calcRangeName_.empty() || !calcRange_.empty(); }

    // ---- The list's records of the document's "ReferenceFiles" element (merge_item_records.cpp) ----
    // The data-source record: "Mdms", "V.01", the data file's persisted reference
    // (file_references.h), 1 when the source kind is kChosenFormatKind else 0, the item count.
    // 1; -3 without a data file, when its path makes no reference, or when a write fails.
    [[nodiscard]] int32_t SaveSourceRecord(plat::IStream* stream) const;
    // Reads that record: 1, -2 short or bad data (an item count above 0x7FFF too), -21 wrong
    // tags. The stored file becomes the data source without being opened: kChosenFormatKind or
    // kPlainKind by the stored flag, the stored item count with the default names; its records
    // are read when first asked for.
    [[nodiscard]] int32_t LoadSourceRecord(plat::IStream* stream);
    // Once the element is read: a loaded data file that can be opened now is taken again as
    // SetSource takes it (its kind and column names, with the calc option read after it); one
    // that cannot stays as loaded.
    void ProbeLoadedSource();
    // The calc-option record ("Mdms", "V.01", the range name, the range, the title flag); empty
    // when there is no calc option.
    std::vector<uint8_t> CalcOptionRecord() const;
    // Writes CalcOptionRecord(): 1, or -3 when a write fails.
    [[nodiscard]] int32_t SaveCalcOptionRecord(plat::IStream* stream) const;
    // Reads that record: 1, -21 wrong tags, -2 short data; a record that ends before its first
    // length sets nothing.
    [[nodiscard]] int32_t LoadCalcOptionRecord(plat::IStream* stream);
    [[nodiscard]] int32_t LoadCalcOptionRecord(std::span<const uint8_t> bytes);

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
    explicit CMergeItemList(CVireonControl* control);
    void FetchOnce();

    CVireonControl* control_;
    int32_t itemCount_ = kInitialItemCount;
    std::vector<std::u16string> itemNames_;  // per item; empty: the default name
    std::u16string calcRangeName_;
    std::u16string calcRange_;
    int32_t calcTitle_ = 0;
    IMergeDataSource* source_ = nullptr;
    std::unique_ptr<CMergeFileSource> fileSource_;  // the data file taken by SetSource
    int32_t sourceKind_ = 0;
    uint32_t fetchFlags_ = 0;
    int32_t recordCount_ = 0;
    int32_t currentNumber_ = 0;
};

}  // namespace vlk
