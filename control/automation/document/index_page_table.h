#pragma once
// The document's index entries as the index-table scans see them (control/find
// index_table_scanner.h): the items of the entries of the current list, each with the page mode
// of its level's index word (the index table setup's PageNumbers), its page numbers and its
// enabled flag as the used mark.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/editing/index_table_settings.h"
#include "control/find/index_table_scanner.h"

namespace vlk {

class CIndexEntries;
class CIndexEntry;

class CIndexPageTable final : public IIndexPageTable {
public:
    // Over the collection's items as they stand; the page modes from its index table setup (the
    // initial settings when it has none).
    explicit CIndexPageTable(CIndexEntries& entries);

    int32_t Count() override { return static_cast<int32_t>(entries_.size()); }
    IIndexPageEntry* EntryAt(int32_t index) override;
    IIndexPageEntry* FindNumber(int32_t number) override;

private:
    class CEntry final : public IIndexPageEntry {
    public:
        CEntry(CIndexEntry& item, int32_t pageMode) : item_(item), pageMode_(pageMode) {}
        int32_t Number() const;
        std::u16string SearchText() override;
        int32_t PageMode() override { return pageMode_; }
        void ResetPages() override;
        void AddPage(int32_t page) override;
        void MarkUsed() override;

    private:
        CIndexEntry& item_;
        int32_t pageMode_;
    };

    std::vector<CEntry> entries_;
};

}  // namespace vlk
