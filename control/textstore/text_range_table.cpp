/*
 * Keeps stored text ranges in step with the edits of their text. An edit event first runs through
 * AdjustRanges, which hands the matching ranges to a rule that moves their boundaries and deletes
 * those the rule gives up; the same event then goes to the proof lists. Positions are read as they
 * were before the edit, so events must arrive once each and in the order of the edits.
 */
#include "control/textstore/text_range_table.h"

#include <algorithm>
#include <new>

#include "control/textstore/proof_item_list.h"
#include "control/textstore/text_store.h"

namespace vlk {

CTextRangeTable::~CTextRangeTable() {
    // The map holds plain pointers, so the ranges are deleted first and Clear then drops the
    // entries that still point at them.
    for (uint32_t index = 0; index < ranges_.GetCount(); ++index) delete ranges_.GetObjectAt(index);
    ranges_.Clear();
}

bool CTextRangeTable::AddRange(uint16_t storeId, int32_t a, int32_t b, uint16_t& id) {
    TextRange* range = new (std::nothrow) TextRange{storeId, std::min(a, b), std::max(a, b)};
    if (range == nullptr) return false;
    const int32_t added = ranges_.AddNew(range);
    if (added < 0) {
        delete range;
        return false;
    }
    id = static_cast<uint16_t>(added);
    return true;
}

bool CTextRangeTable::CopyEntry(uint16_t id, TextRange& range) const {
    TextRange* held = nullptr;
    if (!ranges_.Lookup(id, held)) return false;
    range = *held;
    return true;
}

bool CTextRangeTable::RemoveAndDelete(uint16_t id) {
    TextRange* held = nullptr;
    if (!ranges_.Remove(id, held)) return false;
    delete held;
    return true;
}

template <class AdjustFn>
void CTextRangeTable::AdjustRanges(uint16_t storeId, AdjustFn adjust) {
    // Walks from the last index down, so a removal cannot make it skip an entry if later ones move
    // down. With three entries it sees 2, 1, 0; an empty table ends the loop before the body.
    for (uint32_t index = ranges_.GetCount(); index-- > 0;) {
        uint16_t id = 0;
        TextRange* range = nullptr;
        static_cast<void>(ranges_.GetAt(index, id, range));  // index is below the count
        if (range->storeId != storeId || adjust(*range)) continue;
        static_cast<void>(RemoveAndDelete(id));  // the range was just read at this index
    }
}

template <class NotifyFn>
void CTextRangeTable::NotifyProofLists(NotifyFn notify) {
    if (proofItems_ != nullptr) notify(*proofItems_);
    if (proofParagraphItems_ != nullptr) notify(*proofParagraphItems_);
}

void CTextRangeTable::OnInsert(uint16_t storeId, int32_t pos, int32_t n) {
    const bool movesStart = (behaviour_ & kInsertMovesStart) != 0;
    const bool movesEnd = (behaviour_ & kInsertMovesEnd) != 0;
    AdjustRanges(storeId, [&](TextRange& range) {
        // With range 5..9 and 3 units inserted at 9, the end becomes 12 only with kInsertMovesEnd.
        // Inserted at 5, the end becomes 12 either way, and the start becomes 8 only with
        // kInsertMovesStart.
        if (pos < range.end || (pos == range.end && movesEnd)) range.end += n;
        if (pos < range.start || (pos == range.start && movesStart)) range.start += n;
        return true;
    });
    NotifyProofLists([&](IProofItemList& list) { list.OnInsert(storeId, pos, n, behaviour_ & 3u); });
}

void CTextRangeTable::OnDelete(uint16_t storeId, int32_t pos, int32_t n) {
    const int32_t end = pos + n;
    AdjustRanges(storeId, [&](TextRange& range) {
        // Deleting 4 units at 10 gives end 14: range 11..13 goes, 8..12 becomes 8..10 and 12..20
        // becomes 10..16.
        if (range.start >= pos && range.end <= end) return false;
        const bool hadContent = range.start < range.end;
        if (range.end > pos) range.end = range.end <= end ? pos : range.end - n;
        if (range.start > pos) range.start = range.start <= end ? pos : range.start - n;
        return !(hadContent && range.start >= range.end);
    });
    NotifyProofLists([&](IProofItemList& list) { list.OnDelete(storeId, pos, n); });
}

void CTextRangeTable::OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) {
    const int32_t oldEnd = pos + nOld;
    const int32_t shift = nNew - nOld;
    // Replacing 4 units at 10 by 6 gives shift 2: boundary 14 moves to 16, 12 falls back to 10,
    // and 10 stays.
    const auto moved = [&](int32_t boundary) {
        if (boundary >= oldEnd) return boundary + shift;
        return boundary > pos ? pos : boundary;
    };
    AdjustRanges(storeId, [&](TextRange& range) {
        // Taken before the boundaries move, so that a range that was already empty is kept.
        const bool hadContent = range.start < range.end;
        range.start = moved(range.start);
        range.end = moved(range.end);
        return !(hadContent && range.start >= range.end);
    });
    NotifyProofLists([&](IProofItemList& list) { list.OnReplace(storeId, pos, nOld, nNew); });
}

void CTextRangeTable::OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) {
    AdjustRanges(oldStoreId, [&](TextRange& range) {
        range.storeId = newStoreId;
        range.start += offset;
        range.end += offset;
        return true;
    });
    NotifyProofLists([&](IProofItemList& list) { list.OnAppend(oldStoreId, newStoreId, offset); });
}

void CTextRangeTable::ResetStore(uint16_t storeId) {
    AdjustRanges(storeId, [](TextRange&) { return false; });
    NotifyProofLists([&](IProofItemList& list) { list.ResetStore(storeId); });
}

void CTextRangeTable::OnStoreInsertReplayed(CTextStore& store, int32_t pos, int32_t n) {
    OnInsert(store.GetId(), pos, n);
}

void CTextRangeTable::OnStoreDeleteReplayed(CTextStore& store, int32_t pos, int32_t n) {
    OnDelete(store.GetId(), pos, n);
}

}  // namespace vlk
