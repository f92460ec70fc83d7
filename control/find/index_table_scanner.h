#pragma once
// The pages of the document's index entries, collected by searching a text (IDocument
// xvlCreateIndexEntryTable, xvlCreateIndexStringTable). The entry table is the index entries
// the body text marks: each index-entry item found marks its entry used and, when the entry's
// page mode is asked for, gives it the page of the item's paragraph. The string table searches
// the text for each entry's word instead. The entries live in the document's index entry table,
// which the automation layer hands in through IIndexPageTable.

#include <cstdint>
#include <functional>
#include <string>

namespace vlk {

class CEditPublic;
class CSearchOperation;

// One entry of the index entry table as the scans use it.
class IIndexPageEntry {
public:
    // The word searched for by the string table.
    virtual std::u16string SearchText() = 0;
    // The entry's page mode, counted from 1: bit (mode - 1) of a scan's page-mode mask asks for
    // its pages.
    virtual int32_t PageMode() = 0;
    virtual void ResetPages() = 0;
    // A page already listed is not added again.
    virtual void AddPage(int32_t page) = 0;
    virtual void MarkUsed() = 0;

protected:
    ~IIndexPageEntry() = default;
};

class IIndexPageTable {
public:
    virtual int32_t Count() = 0;
    // The entry at index (from 0); null outside the table.
    virtual IIndexPageEntry* EntryAt(int32_t index) = 0;
    // The entry of the number (the one named "IndexEntry" and the number, or with an empty name
    // for 0); null when none has it.
    virtual IIndexPageEntry* FindNumber(int32_t number) = 0;

protected:
    ~IIndexPageTable() = default;
};

class CIndexTableScanner {
public:
    CIndexTableScanner(CEditPublic& root, CSearchOperation& search) : root_(root), search_(search) {}

    // Every index-entry item of the body text, from its start: its entry (by the number in the
    // item's data) marked used and, when bit (page mode - 1) of pageModes is set, its pages
    // reset to the item's page + pageOffset (none when that is negative). The number of items
    // found; -1 when the caret is in no text, an item names no entry, or a search fails (the
    // pages already added stay).
    int32_t CreateEntryTable(IIndexPageTable& table, int32_t pageOffset, int32_t pageModes);
    // For every entry in order: its pages reset, its word searched from the start of the caret's
    // text; with its page-mode bit set every occurrence adds its page + pageOffset (when not
    // negative) and marks it used, without it one occurrence only marks it used. The sum of the
    // occurrences counted; -1 when the caret is in no text or a search fails.
    int32_t CreateStringTable(IIndexPageTable& table, int32_t pageOffset, int32_t pageModes);

private:
    // The page number of the paragraph that holds charIndex in the text; -1 when it has none.
    int32_t PageOf(uint16_t textId, int32_t charIndex);
    // Every hit of the text in the text of the id from its start, in order, each handed to
    // `hit` (which answers false to stop): 1 when the walk reached the end, 0 when `hit` stopped
    // it, -1 when a search failed.
    int32_t ForEachHit(const std::u16string& text, int32_t useExpression, uint16_t textId,
                       const std::function<bool(int32_t start)>& hit);

    CEditPublic& root_;
    CSearchOperation& search_;
};

}  // namespace vlk
