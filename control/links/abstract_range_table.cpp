/*
 * Keeps keyed groups of text ranges in step with edits of the body text and makes adding and
 * removing a range undoable. Lookups are binary searches, so whatever inserts a range must keep
 * its group ordered by start. Additions and removals pass through InsertRange and RemoveRange,
 * which adjust the cached index and write a journal record; ReplayUndoRecord reads such a record
 * and calls the opposite one. Store notifications for the body end in TextInserted or TextDeleted,
 * which shift bounds without journaling and journal only the ranges that vanish.
 */
#include "control/links/abstract_range_table.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr uint16_t kPayloadSize = 32;
// The payload follows three 16-bit words: key, operation and payload size.
constexpr uint32_t kPayloadOffset = 6;

bool IsBody(const CTextStore& store) {
    return store.GetId() == CDocTextStores::kBodyStoreId;
}

// The first range that starts after pos (the ranges are ordered by start).
std::vector<AbstractRange>::const_iterator FirstStartingAfter(const std::vector<AbstractRange>& ranges, int32_t pos) {
    // Ranges that start exactly at pos are passed over: with starts 5, 10 and 10, position 10
    // gives the end and position 7 gives the first 10.
    return std::upper_bound(ranges.begin(), ranges.end(), pos,
                            [](int32_t at, const AbstractRange& range) { return at < range.start; });
}

// The index of the range with the last start at or before pos when it holds pos, else -1.
int32_t IndexHolding(const std::vector<AbstractRange>& ranges, int32_t pos) {
    // Only the range just in front of that point is examined. With 2..4 and 8..9, position 3 gives
    // 0 and position 6 gives -1. An empty range is never found, because its end lies before its
    // start.
    const auto after = FirstStartingAfter(ranges, pos);
    if (after == ranges.begin() || std::prev(after)->end < pos) return -1;
    return static_cast<int32_t>(after - ranges.begin()) - 1;
}

}  // namespace

CUndoJournal* CAbstractRangeTable::UndoJournal() const {
    return control_ != nullptr ? control_->GetUndoJournal() : nullptr;
}

const CAbstractRangeGroup* CAbstractRangeTable::FindGroup(int16_t key) const {
    const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const auto& group) { return group.key == key; });
    return found == groups_.end() ? nullptr : &*found;
}

CAbstractRangeGroup* CAbstractRangeTable::GetGroup(int16_t key) {
    // The const search is shared; the cast is valid because this method is not const and the
    // groups belong to the table.
    if (const CAbstractRangeGroup* group = FindGroup(key)) return const_cast<CAbstractRangeGroup*>(group);
    try {
        // Appending may move the groups, so a group pointer obtained earlier must not be used
        // after this.
        groups_.push_back({key, {}});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return &groups_.back();
}

int32_t CAbstractRangeTable::AddRange(int32_t start, int32_t end, int16_t key) {
    CAbstractRangeGroup* group = GetGroup(key);
    if (group == nullptr) return 0;
    auto& ranges = group->ranges;
    // Overwriting in place keeps the order: the new start is at or after the old one and before
    // the next range's. With 10..20 present, adding 15..30 leaves 15..30 at the same index, so the
    // cached index also stays right.
    if (const int32_t containing = IndexHolding(ranges, start); containing >= 0) {
        ranges[static_cast<size_t>(containing)] = {start, end};
        return 1;
    }
    // Reached also when an empty range has the same start: with 10..9 present, 10..12 goes in
    // behind it.
    const auto after = FirstStartingAfter(ranges, start);
    try {
        // When memory runs out the exception comes before the cached index and the journal are
        // touched.
        InsertRange(*group, static_cast<size_t>(after - ranges.begin()), {start, end});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

const AbstractRange* CAbstractRangeTable::GetRange(int32_t index, int16_t key) const {
    const CAbstractRangeGroup* group = FindGroup(key);
    // The sign is tested first because the cast would make a negative index huge. This also lets
    // callers pass the -1 of FindRange straight in. The returned pointer refers into the group and
    // lasts only until its ranges change.
    if (group == nullptr || index < 0 || static_cast<size_t>(index) >= group->ranges.size()) return nullptr;
    return &group->ranges[static_cast<size_t>(index)];
}

int32_t CAbstractRangeTable::RangeCount(int16_t key) const {
    const CAbstractRangeGroup* group = FindGroup(key);
    return group == nullptr ? 0 : static_cast<int32_t>(group->ranges.size());
}

bool CAbstractRangeTable::Contains(int32_t pos, int16_t key) {
    auto* group = const_cast<CAbstractRangeGroup*>(FindGroup(key));
    if (group == nullptr) return false;
    const auto& ranges = group->ranges;
    // InsertRange and RemoveRange keep this index within the vector, so it is used without a
    // bounds check.
    if (group->cached >= 0) {
        const AbstractRange& cached = ranges[static_cast<size_t>(group->cached)];
        if (cached.start <= pos && pos <= cached.end) return true;
    }
    const int32_t index = IndexHolding(ranges, pos);
    // A miss leaves the cached index alone, so a later question about the same range is still
    // answered quickly.
    if (index < 0) return false;
    group->cached = index;
    return true;
}

int32_t CAbstractRangeTable::FindRange(int32_t pos, int16_t key) const {
    const CAbstractRangeGroup* group = FindGroup(key);
    if (group == nullptr) return -1;
    return IndexHolding(group->ranges, pos);
}

bool CAbstractRangeTable::IsRangeStart(int32_t pos, int16_t key) const {
    const AbstractRange* range = GetRange(FindRange(pos, key), key);
    return range != nullptr && range->start == pos;
}

int32_t CAbstractRangeTable::RemoveRanges(int16_t key, int32_t index) {
    if (groups_.empty()) return -1;
    const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const auto& group) { return group.key == key; });
    if (found == groups_.end()) return 0;
    CAbstractRangeGroup& group = *found;
    // Removing a single range keeps the group even when that was its last one, so the answer is
    // then 1 and not -1.
    if (index != -1) {
        if (index < 0 || static_cast<size_t>(index) >= group.ranges.size()) return 0;
        RemoveRange(group, static_cast<size_t>(index));
        return 1;
    }
    while (!group.ranges.empty()) RemoveRange(group, group.ranges.size() - 1);
    // The iterator is still valid: the removals changed the group's ranges but not the list of
    // groups.
    groups_.erase(found);
    return groups_.empty() ? -1 : 1;
}

bool CAbstractRangeTable::HasAnyRange() const {
    return std::any_of(groups_.begin(), groups_.end(), [](const auto& group) { return !group.ranges.empty(); });
}

void CAbstractRangeTable::InsertRange(CAbstractRangeGroup& group, size_t index, const AbstractRange& range) {
    group.ranges.insert(group.ranges.begin() + static_cast<std::ptrdiff_t>(index), range);
    // A range inserted at or in front of the cached one pushes it back: cached 3 and index 3 give
    // 4. The value -1 is below every index and stays.
    if (group.cached >= static_cast<int32_t>(index)) ++group.cached;
    Journal(kAdded, group.key, index, range);
}

void CAbstractRangeTable::RemoveRange(CAbstractRangeGroup& group, size_t index) {
    // Copied first, because the erase destroys the element and the journal needs its bounds
    // afterwards.
    const AbstractRange range = group.ranges[index];
    group.ranges.erase(group.ranges.begin() + static_cast<std::ptrdiff_t>(index));
    const auto removed = static_cast<int32_t>(index);
    if (group.cached == removed) {
        group.cached = -1;
    } else if (group.cached > removed) {
        --group.cached;
    }
    Journal(kRemoved, group.key, index, range);
}

void CAbstractRangeTable::Journal(Operation operation, int16_t key, size_t index, const AbstractRange& range) {
    CUndoJournal* journal = UndoJournal();
    if (journal == nullptr) return;
    // Zeroed so that the bytes no field fills are defined. The fields are little-endian, unlike
    // the big-endian stream.
    uint8_t record[kRecordSize] = {};
    const auto keyWord = static_cast<uint16_t>(key);
    plat::StoreLittle<uint16_t>(record, keyWord);
    plat::StoreLittle<uint16_t>(record + 2, operation);
    plat::StoreLittle<uint16_t>(record + 4, kPayloadSize);
    uint8_t* payload = record + kPayloadOffset;
    // Replay takes the key from here, not from the first word of the record.
    plat::StoreLittle<uint16_t>(payload + 2, keyWord);
    // All 32 bits of the index: a group may hold more ranges than 16 bits can name.
    plat::StoreLittle<uint32_t>(payload + 4, static_cast<uint32_t>(index));
    plat::StoreLittle<uint32_t>(payload + 8, static_cast<uint32_t>(range.start));
    plat::StoreLittle<uint32_t>(payload + 12, static_cast<uint32_t>(range.end));
    // a failed write clears the journal, which is all the table can do
    static_cast<void>(journal->AddRecord(kCodeRangeChange, record, sizeof record));
}

void CAbstractRangeTable::TextInserted(int32_t pos, int32_t n) {
    for (CAbstractRangeGroup& group : groups_) {
        for (AbstractRange& range : group.ranges) {
            // Needs its own case, because the end of an empty range lies before pos and would not
            // move: 10..9 with 3 units inserted at 10 becomes 10..12.
            if (range.end == range.start - 1 && range.start == pos) {
                range.end += n;  // the insertion fills an empty range
            } else if (range.end >= pos) {
                // Text inserted at the start joins the range, text right behind the end does not.
                // For 10..20 and 5 units, position 10 gives 10..25, position 8 gives 15..25 and
                // position 21 changes nothing.
                if (pos < range.start) range.start += n;
                range.end += n;
            }
        }
    }
}

void CAbstractRangeTable::TextDeleted(int32_t pos, int32_t n) {
    const int32_t last = pos + n - 1;
    for (CAbstractRangeGroup& group : groups_) {
        // The index advances only when the range stays, since after a removal the next range
        // slides into its place.
        for (size_t index = 0; index < group.ranges.size();) {
            AbstractRange& range = group.ranges[index];
            if (range.end < pos) {
                ++index;
                continue;
            }
            bool removed = false;
            if (pos >= range.start) {
                // The cut begins inside the range, and only the part up to its end counts: 10..20
                // with 15..30 deleted loses 6 units and becomes 10..14. It can run empty only when
                // the cut starts at its first unit.
                range.end -= std::min(last, range.end) - pos + 1;
                removed = pos == range.start && range.end < range.start;
            } else if (last < range.start) {
                range.start -= n;
                range.end -= n;
            } else if (last >= range.end) {
                // The deletion starts before the range and covers it to the end.
                removed = true;
            } else {
                // Only the front is lost, and what is left moves up to the cut: 10..20 with 8..12
                // deleted becomes 8..15, the 8 units that were 13..20.
                range.start = pos;
                range.end -= n;
            }
            if (removed) {
                RemoveRange(group, index);
            } else {
                ++index;
            }
        }
    }
}

bool CAbstractRangeTable::ReplayUndoRecord(CUndoJournal& journal, uint32_t code) {
    uint8_t record[kRecordSize];
    // The code is tested first, so the data of a foreign record is not popped.
    if (code != kCodeRangeChange || journal.PopRecordData(record, sizeof record) != sizeof record) return false;
    // A record with another payload size is used up and ignored, and the replay still counts as
    // done.
    if (plat::LoadLittle<uint16_t>(record + 4) != kPayloadSize) return true;
    const uint8_t* payload = record + kPayloadOffset;
    const auto key = plat::LoadLittle<int16_t>(payload + 2);
    const size_t index = plat::LoadLittle<uint32_t>(payload + 4);
    const AbstractRange range{plat::LoadLittle<int32_t>(payload + 8), plat::LoadLittle<int32_t>(payload + 12)};
    // Makes the group again when it was erased along with its ranges.
    CAbstractRangeGroup* group = GetGroup(key);
    if (group == nullptr) return false;
    if (plat::LoadLittle<uint16_t>(record + 2) == kAdded) {
        // An added range is found by its recorded index alone; an index beyond the group fails the
        // replay.
        if (index >= group->ranges.size()) return false;
        RemoveRange(*group, index);
        return true;
    }
    // A removed range goes back by its start, not by its recorded index, and in front of ranges
    // with the same start.
    const auto before = std::lower_bound(group->ranges.begin(), group->ranges.end(), range.start,
                                         [](const AbstractRange& existing, int32_t at) { return existing.start < at; });
    try {
        InsertRange(*group, static_cast<size_t>(before - group->ranges.begin()), range);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CAbstractRangeTable::OnStoreTextInserted(CTextStore& store, int32_t pos, int32_t n) {
    if (IsBody(store)) TextInserted(pos, n);
}

void CAbstractRangeTable::OnStoreTextDeleting(CTextStore& store, int32_t pos, int32_t n) {
    if (IsBody(store)) TextDeleted(pos, n);
}

void CAbstractRangeTable::OnStoreTextReplaced(CTextStore& store, int32_t pos, int32_t nOld, int32_t nNew) {
    if (!IsBody(store)) return;
    // Only the change of length counts, placed behind the part both texts share. At 100, 4 units
    // replaced by 10 insert 6 at 104, and 10 replaced by 4 delete 6 at 104. Equal lengths move
    // nothing.
    if (nNew > nOld) TextInserted(pos + nOld, nNew - nOld);
    if (nNew < nOld) TextDeleted(pos + nNew, nOld - nNew);
}

void CAbstractRangeTable::OnStoreInsertReplayed(CTextStore& store, int32_t pos, int32_t n) {
    if (IsBody(store)) TextInserted(pos, n);
}

}  // namespace vlk
