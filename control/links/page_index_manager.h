#pragma once
// The document's page index: the index entries that page-index fields (kind 17) mark in the text,
// each with a word, an optional reading used for sorting, and a level (main entry or sub-entry of
// a main entry). List 1 holds the document's entries in list order; list 2 the entries imported
// from an index source text file. The manager sorts a list by reading (index_reading_order.h),
// reads and writes the stream "PageIndexLink" and its copy form, resolves pasted entries, and
// reads and writes the index text file (code page 932, one entry a line: tabs for the level, the
// word, a comma and the reading).
//
// Entries are held in list order in memory; the entry numbers that the fields carry are unique in
// their list and only grow (1-0x7FFF) until the document is emptied.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/links/link_chain_journal.h"
#include "platform/storage/storage.h"

namespace vlk {

struct PageIndexEntry {
    // Units kept of a word or a reading.
    static constexpr size_t kMaxUnits = 64;

    int32_t pos = -1;  // the field's position at its last update
    int32_t number = 0;
    std::u16string reading;
    std::u16string word;
    int32_t parent = 0;  // the number of the main entry of a sub-entry; 0 for a main entry
    uint16_t level = 1;  // 1 main entry, 2 sub-entry
    int32_t marked = 0;
    uint16_t pageValue = 0;

    // The sort key: the reading when there is one, else the word.
    std::u16string_view Key() const { return reading.empty() ? std::u16string_view(word) : std::u16string_view(reading); }
};

// Where the pagination laid out the field of an entry: its page (from 0) and text position.
struct PageIndexPlacement {
    int32_t number = 0;
    int32_t page = 0;
    int32_t position = 0;
};

class CPageIndexManager : public ILinkChainOwner {
public:
    static constexpr char kStreamName[] = "PageIndexLink";
    // The kind of the fields that mark the entries in the text.
    static constexpr uint16_t kFieldKind = 17;
    static constexpr int32_t kMaxNumber = 0x7FFF;
    static constexpr int16_t kDocumentList = 1;
    static constexpr int16_t kSourceList = 2;
    // Sort keys.
    static constexpr int16_t kAscending = 1;
    static constexpr int16_t kDescending = 2;
    // Flag of ResolvePasted: the paste goes into the document the entries came from.
    static constexpr uint32_t kPasteIntoSource = 0x1;

    CPageIndexManager() { NoteListChange(); }
    virtual ~CPageIndexManager() = default;
    CPageIndexManager(const CPageIndexManager&) = delete;
    CPageIndexManager& operator=(const CPageIndexManager&) = delete;

    [[nodiscard]] int32_t Init(CVireonControl* control);
    void Reset();

    // ---- undo ----
    // Journals each entry added to or removed from a list into the document's link-table
    // journal (null: nothing is journaled).
    void BindUndo(CLinkTableJournal* journal) { listJournal_.Bind(journal, this); }
    // The lists keep no chain state: their changes are journaled as snapshots.
    // An added entry goes again; a removed one comes back to its place with its sub-entries.
    [[nodiscard]] bool ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) override;
    CVireonControl* GetControl() const { return control_; }

    // ---- Entries ----
    // Appends an entry to the current list (its number as given): 1, 0 when the list is full.
    int32_t AddEntry(const PageIndexEntry& entry);
    // The field of entry `number` went: the entry goes from the document's list and its
    // sub-entries become main entries.
    int32_t RemoveEntry(int32_t number);
    const PageIndexEntry* FindEntry(int32_t number, int16_t list) const;
    // The field of `number` was updated: its entry in the document's list takes its position,
    // page value and word.
    int32_t UpdateFromField(int32_t pos, int32_t number, std::u16string_view word, uint16_t pageValue);
    // The pagination laid out the fields of entries of the document's list: each takes its
    // field's position and page (the last placement of a number counts). One walk of the list;
    // memory shortage raises std::bad_alloc with nothing changed.
    void NoteEntryPages(std::span<const PageIndexPlacement> placed);
    // The next free number of the current list; 0 when the numbers ran out.
    int32_t NextNumber() const;
    int32_t Count(int16_t list) const { return static_cast<int32_t>(List(list).size()); }
    const std::vector<PageIndexEntry>& Entries(int16_t list) const { return List(list); }
    int16_t GetCurrentList() const { return list_; }
    // The list the list-neutral operations work on: 1 the document's, any other value the index
    // source's.
    void SetCurrentList(int16_t list);
    // Empties the source list (journaled as a whole).
    void ClearSourceList();
    bool IsDirty() const { return dirty_ != 0; }
    // A stamp that every change of a list's entries or order, or of the current list, replaces by
    // one no manager had before: equal stamps mean the lists are as they were.
    uint64_t ChangeStamp() const { return changeStamp_; }

    // ---- Sorting ----
    void SetSortKey(int16_t key) { sortKey_ = key; }
    // Class order 1-6; other values are refused (false).
    [[nodiscard]] bool SetClassOrder(int16_t order);
    // Sorts the current list (stable: equal entries keep their order) and puts every sub-entry
    // behind its main entry.
    void Sort();

    // ---- Persistence ----
    // "PageIndexLink"; removed when list 1 is empty. 1, -1, -3, -7.
    [[nodiscard]] int32_t SaveLinks(plat::IStorage* storage) const;
    [[nodiscard]] int32_t LoadLinks(plat::IStream* stream);
    // Appends a stream's entries to list 1: 1, -21, -2, -7.
    [[nodiscard]] int32_t LoadLinkBytes(std::span<const uint8_t> bytes);
    std::vector<uint8_t> LinkBytes(bool markedOnly) const;

    // ---- Copy and paste ----
    void MarkForCopy(int32_t number);
    [[nodiscard]] int32_t SaveMarked(plat::IStorage* storage);
    // Clears the marks of a copy that was not saved.
    void ClearMarks();
    [[nodiscard]] int32_t ReadPastedBytes(std::span<const uint8_t> bytes);
    void ClearPasted();
    // The number a pasted field of old number gets, its entry appended to list 1; -1 when none.
    int32_t ResolvePasted(int32_t oldNumber, uint32_t flags);

    // ---- Index text files ----
    // The entries of list 1, sorted, as index text (code page 932, CR LF).
    std::vector<uint8_t> IndexText();
    // Reads index text into list 2 (which becomes the current list); 1, -2 for text that does not
    // convert.
    [[nodiscard]] int32_t ReadIndexText(std::span<const uint8_t> bytes);

    // ---- The index file ----
    // The file of the index text the document refers to: at most kMaxFileName units, a longer
    // name cut there; empty for none.
    static constexpr size_t kMaxFileName = 512;
    void SetFileName(std::u16string_view name) { fileName_ = name.substr(0, kMaxFileName); }
    const std::u16string& FileName() const { return fileName_; }
    // The index file's section of the document's "ReferenceFiles" element: written only when a
    // file name is set and the file can be opened now.
    bool HasReferencedFile() const;
    // The file's reference record (file_references.h): 1; -3 when no reference can be made of
    // the name or a write fails.
    [[nodiscard]] int32_t SaveFileSection(plat::IStream* stream) const;
    // Reads a reference record, whose path becomes the file name: 1; -2 for bad data.
    [[nodiscard]] int32_t LoadFileSection(plat::IStream* stream);

private:
    std::vector<PageIndexEntry>& List(int16_t list) { return list == kSourceList ? sourceEntries_ : entries_; }
    const std::vector<PageIndexEntry>& List(int16_t list) const {
        return list == kSourceList ? sourceEntries_ : entries_;
    }
    int32_t& LastNumber() { return list_ == kSourceList ? lastSourceNumber_ : lastNumber_; }
    // Removes the entry of `number` from the list; its sub-entries there become main entries.
    int32_t EraseEntry(int16_t list, int32_t number);
    // Journal that the entry of `number` was added to the list.
    void JournalAdded(int16_t list, int32_t number);
    [[nodiscard]] bool RestoreRemoved(std::span<const uint8_t> bytes);
    // Journal the whole list as it is (its entries, its last number and which list is current),
    // before a sort or an import changes it.
    void JournalWholeList(int16_t list);
    [[nodiscard]] bool RestoreWholeList(std::span<const uint8_t> bytes);

    // A new change stamp.
    void NoteListChange();

    static constexpr uint32_t kListCode = undo_code::kPageIndexListChange;

    CVireonControl* control_ = nullptr;
    CLinkChainJournal listJournal_;
    std::vector<PageIndexEntry> entries_;
    std::vector<PageIndexEntry> sourceEntries_;
    int32_t lastNumber_ = 0;
    int32_t lastSourceNumber_ = 0;
    int16_t list_ = kDocumentList;
    int32_t dirty_ = 0;
    std::vector<PageIndexEntry> pasted_;
    std::vector<std::pair<int32_t, int32_t>> numberMap_;  // old number, new number of the last paste
    int16_t sortKey_ = kAscending;
    int16_t classOrder_ = 1;
    std::u16string fileName_;
    uint64_t changeStamp_ = 0;
};

}  // namespace vlk
