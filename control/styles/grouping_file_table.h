#pragma once
// The grouping file-name table: files that the document refers to by a 16-bit id, kept as a
// tree under the root entry 0 with a reference count per entry.

#include <cstdint>
#include <memory>

#include "control/core/shell/vireon_control.h"
#include "control/textstore/id_map.h"

namespace vlk {

struct CGroupingFileEntry {
    int32_t fileReference = -1;  // handle of the conversion library, -1 none
    uint16_t parentId = 0xFFFF;  // 0xFFFF for the root, 0 directly under it
    uint16_t sourceId = 0;       // the id a pasted entry had in its source document
    uint16_t flags = 0;
    uint16_t referenceCount = 0;  // entries whose parent it is
};

class CGroupingFileTable {
public:
    static constexpr uint16_t kRootId = 0;

    // A new table with its root entry. Raises a class-library exception for a null document
    // and when the root cannot be entered.
    [[nodiscard]] static std::unique_ptr<CGroupingFileTable> Create(CVireonControl* document);
    ~CGroupingFileTable();
    CGroupingFileTable(const CGroupingFileTable&) = delete;
    CGroupingFileTable& operator=(const CGroupingFileTable&) = delete;

    CVireonControl* GetDocument() const { return document_; }
    uint32_t GetCount() const { return entries_.GetCount(); }

private:
    explicit CGroupingFileTable(CVireonControl* document) : document_(document) {}

    CVireonControl* document_;
    CIdMap<CGroupingFileEntry> entries_;
};

}  // namespace vlk
