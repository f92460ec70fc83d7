/*
 * Presents the items of an index entry collection to the index-table scan. The constructor takes
 * the list of items and their page modes once, so later changes to the setup do not show here. The
 * entries only refer to the items, which must outlive the table, and adding pages or marking use
 * writes straight through to them.
 */
#include "control/automation/document/index_page_table.h"

#include "control/automation/formats/index_entries.h"
#include "control/automation/formats/index_table_setup.h"

namespace vlk {

CIndexPageTable::CIndexPageTable(CIndexEntries& entries) {
    IndexTableSettings settings;
    if (CIndexTableSetup* setup = entries.GetIndexTableSetup()) settings = setup->Settings();
    for (int32_t i = 0, n = entries.GetCount(); i < n; ++i) {
        CIndexEntry* item = entries.GetItemAt(i);
        // A missing item is left out, so positions here can differ from those in the collection.
        if (item == nullptr) continue;
        // A sub-entry takes its level's word; an entry that went takes the main level's.
        const size_t level = item->GetLevel() == 2 ? 1 : 0;
        entries_.emplace_back(*item, settings.words[level].pageNumbers);
    }
}

IIndexPageEntry* CIndexPageTable::EntryAt(int32_t index) {
    // The pointer stays good for the table's life, as entries_ does not change after construction.
    return index >= 0 && static_cast<size_t>(index) < entries_.size() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

IIndexPageEntry* CIndexPageTable::FindNumber(int32_t number) {
    for (CEntry& entry : entries_) {
        if (entry.Number() == number) return &entry;
    }
    return nullptr;
}

int32_t CIndexPageTable::CEntry::Number() const { return item_.Number(); }
std::u16string CIndexPageTable::CEntry::SearchText() { return item_.GetString(); }
void CIndexPageTable::CEntry::ResetPages() { item_.ClearPageNumbers(); }
void CIndexPageTable::CEntry::AddPage(int32_t page) { item_.AddPageNumber(page); }
void CIndexPageTable::CEntry::MarkUsed() { item_.MarkUsed(); }

}  // namespace vlk
