#include "control/styles/grouping_file_table.h"

#include "platform/base/exceptions.h"

namespace vlk {

std::unique_ptr<CGroupingFileTable> CGroupingFileTable::Create(CVireonControl* document) {
    if (document == nullptr) throw plat::CException();
    std::unique_ptr<CGroupingFileTable> table(new CGroupingFileTable(document));
    auto root = std::make_unique<CGroupingFileEntry>();
    if (!table->entries_.AddWithId(kRootId, root.get())) throw plat::CMemoryException();
    root.release();
    return table;
}

CGroupingFileTable::~CGroupingFileTable() {
    for (uint32_t index = 0; index < entries_.GetCount(); ++index) delete entries_.GetObjectAt(index);
    entries_.Clear();
}

}  // namespace vlk
