/*
 * Keeps the three tables as plain vectors and answers by index. Frame entries come in either by
 * appending, which numbers them in call order, or by sorted insertion and loading, which order
 * them by sort key and leave their entry numbers alone. The sorted insertion searches by halves,
 * so it relies on a table that is already in key order. Objects and descriptions are tied by
 * position alone, and AppendObject is the one method that adds to both together.
 */
#include "control/recordstreams/frame_object_tables.h"

#include <algorithm>
#include <new>

#include "control/core/shell/engine_result_codes.h"

namespace vlk {

namespace {

bool FrameKeyBefore(const FrameTableEntry& left, const FrameTableEntry& right) { return left.sortKey < right.sortKey; }

}  // namespace

int32_t CFrameObjectTables::AppendFrameEntry(FrameTableEntry entry) {
    if (frames_.size() >= kMaxFrameObjectEntries) return engine_result::kCannotCreate;
    // The limit check above keeps the index at 65534 or less, so neither this cast nor
    // FrameEntryCount loses bits.
    const auto index = static_cast<uint16_t>(frames_.size());
    entry.item.entryNumber = index;
    try {
        frames_.push_back(entry);
    } catch (const std::bad_alloc&) {
        return engine_result::kCannotCreate;
    }
    return index;
}

int32_t CFrameObjectTables::InsertSortedEntry(const FrameTableEntry& entry) {
    if (frames_.size() >= kMaxFrameObjectEntries) return engine_result::kCannotCreate;
    try {
        // With keys 10, 20, 20 a new 20 goes to index 1, ahead of its equals.
        frames_.insert(std::lower_bound(frames_.begin(), frames_.end(), entry, FrameKeyBefore), entry);
    } catch (const std::bad_alloc&) {
        return engine_result::kCannotCreate;
    }
    return engine_result::kOk;
}

int32_t CFrameObjectTables::SetSortedEntries(std::vector<FrameTableEntry> entries) {
    if (entries.size() > kMaxFrameObjectEntries) return engine_result::kCannotCreate;
    // One insertion at a time puts a later entry before the earlier ones of its key; sorting
    // the reversed list stably gives that order without the quadratic moves.
    std::reverse(entries.begin(), entries.end());
    // Entries A, B, C with keys 5, 3, 5 are reversed to C, B, A and sorted to B, C, A, the same as
    // three single insertions give.
    std::stable_sort(entries.begin(), entries.end(), FrameKeyBefore);
    frames_ = std::move(entries);
    return engine_result::kOk;
}

int CFrameObjectTables::GetFrameEntry(int32_t index, FrameTableEntry& out) const {
    if (index < 0 || static_cast<size_t>(index) >= frames_.size()) return 0;
    out = frames_[static_cast<size_t>(index)];
    return 1;
}

int CFrameObjectTables::SetFrameEntryAcross(int32_t index, uint16_t extent) {
    if (index < 0 || static_cast<size_t>(index) >= frames_.size()) return 0;
    // The sort key is not touched, so the table's order still holds.
    frames_[static_cast<size_t>(index)].item.acrossExtent = extent;
    return 1;
}

int32_t CFrameObjectTables::AppendObject(const ObjectTableEntry& entry, const ObjectDescription& description) {
    // With unequal lengths, entry and description would land at different indexes.
    if (objects_.size() >= kMaxFrameObjectEntries || descriptions_.size() != objects_.size()) return engine_result::kCannotCreate;
    const auto index = static_cast<int32_t>(objects_.size());
    try {
        // Both vectors get their room before either grows, so a lack of memory cannot leave an
        // entry without its description.
        objects_.reserve(objects_.size() + 1);
        descriptions_.reserve(descriptions_.size() + 1);
    } catch (const std::bad_alloc&) {
        return engine_result::kCannotCreate;
    }
    objects_.push_back(entry);
    descriptions_.push_back(description);
    return index;
}

int CFrameObjectTables::GetObjectEntry(int32_t index, ObjectTableEntry& out) const {
    if (index < 0 || static_cast<size_t>(index) >= objects_.size()) return 0;
    out = objects_[static_cast<size_t>(index)];
    return out.IsValid() ? 1 : 0;
}

int CFrameObjectTables::GetObjectDescription(int32_t index, ObjectDescription& out) const {
    // The tables may differ in length after a load: with 3 objects and 2 descriptions, index 2
    // passes the first test and fails the second.
    if (index < 0 || static_cast<size_t>(index) >= objects_.size() ||
        static_cast<size_t>(index) >= descriptions_.size()) {
        return 0;
    }
    out = descriptions_[static_cast<size_t>(index)];
    return out.IsValid() ? 1 : 0;
}

int32_t CFrameObjectTables::SetObjectEntries(std::vector<ObjectTableEntry> entries) {
    if (entries.size() > kMaxFrameObjectEntries) return engine_result::kCannotCreate;
    objects_ = std::move(entries);
    return engine_result::kOk;
}

int32_t CFrameObjectTables::SetObjectDescriptions(std::vector<ObjectDescription> descriptions) {
    if (descriptions.size() > kMaxFrameObjectEntries) return engine_result::kCannotCreate;
    descriptions_ = std::move(descriptions);
    return engine_result::kOk;
}

void CFrameObjectTables::Reset() {
    frames_.clear();
    objects_.clear();
    descriptions_.clear();
}

}  // namespace vlk
