#pragma once
// A merge-data file as the print-merge list's data source: its records read through the merge
// data reader (control/mergedata), kept until the next read, with the converted pair of an
// address book or calculation table that a probe kept for the reads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/links/merge_item_list.h"
#include "control/mergedata/merge_source_reads.h"

namespace vlk {

class CMergeFileSource final : public IMergeDataSource {
public:
    // commaMode: the caller chose the comma-separated reading of a text file; fieldCount the
    // record length asked for (0: none).
    CMergeFileSource(std::u16string path, std::u16string password, bool commaMode, uint32_t fieldCount,
                     MergeTableOptions options, MergeConvertedPair pair);
    ~CMergeFileSource() override;
    CMergeFileSource(const CMergeFileSource&) = delete;
    CMergeFileSource& operator=(const CMergeFileSource&) = delete;

    // Reads every record of the file again: false when the file cannot be opened or read.
    [[nodiscard]] bool ReadRecords(int32_t& count) override;
    // The fields of record `index` (0-based) separated by kFieldSeparator; nullopt when absent.
    std::optional<std::u16string_view> Record(int32_t index) const { return store_.Record(index); }
    const std::u16string& Path() const { return path_; }
    // The record length the last read used.
    uint32_t FieldCount() const { return fieldCount_; }

private:
    bool ReadAll(int32_t& count);

    std::u16string path_;
    std::u16string password_;
    bool commaMode_;
    uint32_t fieldCount_;
    MergeTableOptions options_;
    MergeConvertedPair pair_;
    CMergeRecordStore store_;
};

// What attaching a file as merge data found: the list's source kind (1 plain, 2 a table with
// named columns, 4 the format the caller chose), the item count and the column names.
struct MergeFileProbe {
    int32_t sourceKind = 0;
    int32_t itemCount = 0;
    std::vector<std::u16string> names;
    std::unique_ptr<CMergeFileSource> source;
};

// Opens the file at path and decides whether it can serve as merge data (format 4: the caller
// chose the comma-separated reading of a text file; count: the item count asked for): nullopt
// when it cannot be opened or identified or does not suit the format.
std::optional<MergeFileProbe> ProbeMergeFile(std::u16string_view path, std::u16string_view password, int32_t format,
                                             int32_t count, const MergeTableOptions& options);

}  // namespace vlk
