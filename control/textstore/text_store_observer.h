#pragma once
// The change notices of the text stores. A store that belongs to the document's store table
// tells every change of its text to the tables that keep positions in texts, through this one
// interface, in the fixed order of TextStoreDependent. The document model registers each of
// those tables on the store table (CDocTextStores::SetDependent) when it makes or is given it;
// the text store names none of them.
//
// Each notice has an empty default, so a dependent overrides the ones it follows:
//   marks            inserted, deleted, replaced, cleared, appended (the marks replay their own
//                    journal records, so they take no replay notice)
//   ranges           the same, and the replayed insertions and deletions
//   ruled-line grid  inserted, deleted, replaced, cleared, appended
//   abstract ranges  of the body only: inserted, deleting, replaced, insertion replayed
//   cell contents    inserted, deleted, replaced (each marks the cells stale)
//   layout           the replayed insertions, deletions and overwrites (an edit tells the layout
//                    itself)

#include <cstddef>
#include <cstdint>

namespace vlk {

class CTextStore;

// The dependents of the store table, in the order every notice reaches them; one observer a
// slot. Display, panes and search take slots after these when they come.
enum class TextStoreDependent : uint8_t {
    kMarks,           // the mark table (CTextPositionTable)
    kRanges,          // the range table (CTextRangeTable)
    kRuledLineGrid,   // the ruled-line manager (CKeisenManager)
    kAbstractRanges,  // the abstract ranges (CAbstractRangeTable)
    kCellContents,    // the ruled-line cell contents (CKeisenCellContents)
    kLayout,          // the page layout's follower of replays (CAReplayedTextEdits)
};
inline constexpr std::size_t kTextStoreDependentCount = 6;

class ITextStoreObserver {
public:
    // After n elements were inserted at pos.
    virtual void OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) {}
    // Before n elements at pos are deleted, by an edit or by the undo of an insertion, and
    // before the deletion is journaled (so that an undo puts the text back first).
    virtual void OnStoreTextDeleting(CTextStore& store, int32_t pos, int32_t n) {}
    // After n elements at pos were deleted.
    virtual void OnStoreTextDeleted(CTextStore& store, int32_t pos, int32_t n) {}
    // After nOld elements at pos were replaced by nNew.
    virtual void OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) {}
    // The store was emptied without a journal (cleared, reset, or being destroyed: then only
    // its identifier may be read): whatever lay in it goes.
    virtual void OnStoreCleared(CTextStore& store) {}
    // The text of store `sourceId` was appended to this store at `offset`: what lay in the
    // source now lies here.
    virtual void OnStoreAppended(CTextStore& store, uint16_t sourceId, int32_t offset) {}
    // An undo or redo put n elements back at pos, or took n elements at pos out.
    virtual void OnStoreInsertReplayed(CTextStore& store, int32_t pos, int32_t n) {}
    virtual void OnStoreDeleteReplayed(CTextStore& store, int32_t pos, int32_t n) {}
    // An undo or redo wrote n elements or their attributes back at pos; no position moved.
    virtual void OnStoreOverwriteReplayed(CTextStore& store, int32_t pos, int32_t n) {}

protected:
    ~ITextStoreObserver() = default;
};

}  // namespace vlk
