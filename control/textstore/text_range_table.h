#pragma once
// The document's table of unnamed text ranges {text store, start, end} that parts of the
// control register while they work (transfers and pastes, range operations, the proofreading
// interface). The text stores report every change of a text to it, and the ranges of that
// text follow; the table also passes the changes on to the proofreading interface's item
// lists when it holds them. It owns its ranges.

#include <cstdint>

#include "control/textstore/id_map.h"
#include "control/textstore/store_id_observer.h"

namespace vlk {

class IProofItemList;

struct TextRange {
    uint16_t storeId = 0;
    int32_t start = 0;
    int32_t end = 0;  // start <= end
};

class CTextRangeTable final : public CStoreIdObserver<CTextRangeTable> {
public:
    // Behaviour bits: an insertion exactly at a range's start moves the start, at its end
    // moves the end.
    static constexpr uint32_t kInsertMovesStart = 1u << 0;
    static constexpr uint32_t kInsertMovesEnd = 1u << 1;

    CTextRangeTable() = default;
    ~CTextRangeTable();
    CTextRangeTable(const CTextRangeTable&) = delete;
    CTextRangeTable& operator=(const CTextRangeTable&) = delete;

    uint32_t GetCount() const { return ranges_.GetCount(); }
    uint32_t GetBehaviour() const { return behaviour_; }
    void SetBehaviour(uint32_t behaviour) { behaviour_ = behaviour; }
    // The proofreading interface's lists; either may be null.
    void SetProofItemLists(IProofItemList* items, IProofItemList* paragraphItems) {
        proofItems_ = items;
        proofParagraphItems_ = paragraphItems;
    }

    // A new range {min(a, b), max(a, b)} under the smallest free identifier.
    [[nodiscard]] bool AddRange(uint16_t storeId, int32_t a, int32_t b, uint16_t& id);
    [[nodiscard]] bool CopyEntry(uint16_t id, TextRange& range) const;
    [[nodiscard]] bool RemoveAndDelete(uint16_t id);

    // Changes of text storeId.
    void OnInsert(uint16_t storeId, int32_t pos, int32_t n);
    // A range lying wholly inside the deleted part is removed, and so is a range that the
    // deletion empties; the other boundaries inside the part move to pos, those after it back.
    void OnDelete(uint16_t storeId, int32_t pos, int32_t n);
    // Boundaries at or after pos + nOld move by nNew - nOld, those inside move to pos; a range
    // that the replacement empties is removed.
    void OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew);
    // The ranges of the appended text now lie in the text it was appended to, after offset.
    void OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset);
    // The text was emptied: its ranges go.
    void ResetStore(uint16_t storeId);

    // The table hears the same as a dependent of the document's store table (CStoreIdObserver);
    // the replayed insertions and deletions move the ranges as the edits do.
    void OnStoreInsertReplayed(CTextStore& store, int32_t pos, int32_t n) override;
    void OnStoreDeleteReplayed(CTextStore& store, int32_t pos, int32_t n) override;

private:
    // Calls adjust(range) for every range of the store and removes those for which it answers
    // false.
    template <class AdjustFn>
    void AdjustRanges(uint16_t storeId, AdjustFn adjust);
    template <class NotifyFn>
    void NotifyProofLists(NotifyFn notify);

    CIdMap<TextRange> ranges_;
    uint32_t behaviour_ = 0;
    IProofItemList* proofItems_ = nullptr;
    IProofItemList* proofParagraphItems_ = nullptr;
};

}  // namespace vlk
