#pragma once
// The document's "ReferenceFiles" stream: the files the print-merge list and the page index refer
// to. Big-endian: the signature "Rfrc", the version "V.01", then sections {16-bit number, data}
// ended by 0xFFFF: 0 the merge list's data source, 1 the page index's index file, 2 the merge
// list's calc option (the data are the tables' own records).

#include <cstdint>

#include "control/fileio/doc_element_info.h"
#include "platform/storage/storage.h"

namespace vlk {

class CMergeItemList;
class CPageIndexManager;

inline constexpr char kReferenceFilesStreamName[] = "ReferenceFiles";

// Writes the sections there are: the data source when the merge list has one, the index file
// when the page index refers to one that can be opened, the calc option when the merge list has
// one (either table may be null). With none, an older stream is removed (1). Otherwise 1, the
// mapped creation result, -3 for a failed write, or a section writer's code; the stream is
// removed again on failure.
[[nodiscard]] int32_t SaveReferenceFiles(const CMergeItemList* merge, const CPageIndexManager* index,
                                         const CDocElementInfo& info, plat::IStorage* storage);

// The tables a load makes when their section is there.
class IReferenceFileTables {
public:
    virtual ~IReferenceFileTables() = default;
    // Null when the table cannot be made.
    virtual CMergeItemList* MergeItems() = 0;
    virtual CPageIndexManager* PageIndex() = 0;
};

// Reads the sections until a number other than 0, 1 and 2, each into its table (made on
// demand), then lets the merge list probe the data file it read. 1 also when the stream is
// absent; -20 when it cannot be opened; -21 for a wrong signature or version; -7 when a table
// cannot be made; -2 for short or bad data, or a section reader's code.
[[nodiscard]] int32_t LoadReferenceFiles(IReferenceFileTables& tables, plat::IStorage* storage);

}  // namespace vlk
