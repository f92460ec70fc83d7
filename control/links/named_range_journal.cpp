// The named ranges in the undo journal: before a change of one item place, that place as it was
// (or that the items ended before it); before a name goes, the whole name (its place in the
// index, its text and every item place); before a name is added, only its id. Item changes are
// journaled one place at a time, so that a name with many items costs no more per change.

#include <algorithm>

#include "control/links/link_snapshot.h"
#include "control/links/named_range_table.h"

namespace vlk {

namespace {

constexpr uint32_t kNamedRangeChangedCode = undo_code::kNamedRangeChanged;
constexpr uint32_t kNamedRangeAddedCode = undo_code::kNamedRangeAdded;
constexpr size_t kMaxJournaledItems = CNamedRangeTable::kFailed - 1U;
// What a code-89 record holds after the id.
constexpr uint8_t kWholeNameRecord = 0;
constexpr uint8_t kItemPlaceRecord = 1;

}  // namespace

void CNamedRangeTable::JournalName(uint16_t id) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(id);
    const auto it = names_.find(id);
    if (it == names_.end()) {
        nameJournal_.RecordSnapshot(kNamedRangeAddedCode, bytes);
        return;
    }
    out.Append(kWholeNameRecord);
    const auto place = std::find(index_.begin(), index_.end(), id);
    out.Append(static_cast<uint32_t>(place - index_.begin()));
    AppendSnapshotText(out, it->second.name);
    out.Append(static_cast<uint32_t>(it->second.Items().size()));
    for (const NamedRangeItem& item : it->second.Items()) {
        out.Append(item.kind);
        out.Append(item.flags);
    }
    nameJournal_.RecordSnapshot(kNamedRangeChangedCode, bytes);
}

void CNamedRangeTable::JournalItem(uint16_t id, uint16_t item) {
    const auto it = names_.find(id);
    if (it == names_.end()) return;
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(id);
    out.Append(kItemPlaceRecord);
    out.Append(item);
    const std::vector<NamedRangeItem>& items = it->second.Items();
    const bool held = item < items.size();
    out.Append(static_cast<uint8_t>(held ? 1 : 0));
    if (held) {
        out.Append(items[item].kind);
        out.Append(items[item].flags);
    }
    nameJournal_.RecordSnapshot(kNamedRangeChangedCode, bytes);
}

bool CNamedRangeTable::RestoreName(uint16_t id, plat::LittleEndianReader& in) {
    const uint32_t place = in.U32();
    NamedRange range;
    if (!ReadSnapshotText(in, NamedRange::kMaxName, range.name) || range.name.empty()) return false;
    const uint32_t itemCount = in.U32();
    if (!in.Ok() || itemCount > kMaxJournaledItems || itemCount != in.Remaining() / 4 || in.Remaining() % 4 != 0) return false;
    for (uint32_t place = 0; place < itemCount; ++place) {
        NamedRangeItem item;
        item.kind = in.U16();
        item.flags = in.U16();
        range.Put(place, item);
    }
    const bool held = names_.count(id) != 0;
    const size_t others = index_.size() - (held ? 1 : 0);
    const bool nameTaken = std::any_of(names_.begin(), names_.end(), [&](const auto& entry) {
        return entry.first != id && entry.second.name == range.name;
    });
    if (!in.Ok() || place > others || nameTaken) return false;
    JournalName(id);
    RemoveName(id);
    names_[id] = std::move(range);
    index_.insert(index_.begin() + place, id);
    return true;
}

bool CNamedRangeTable::RestoreItem(uint16_t id, plat::LittleEndianReader& in) {
    const uint16_t item = in.U16();
    const uint8_t held = in.U8();
    NamedRangeItem value;
    if (held == 1) {
        value.kind = in.U16();
        value.flags = in.U16();
    }
    const auto it = names_.find(id);
    if (!in.Ok() || in.Remaining() != 0 || held > 1 || it == names_.end()) return false;
    NamedRange& range = it->second;
    // A place comes back inside the items or right after them; only the last place goes.
    const size_t places = range.Items().size();
    const bool fits = held == 1 ? item <= places && item < kMaxJournaledItems : item + 1U >= places;
    if (!fits) return false;
    JournalItem(id, item);
    if (held == 0) {
        if (item < places) range.DropLast();
    } else {
        range.Put(item, value);
    }
    return true;
}

bool CNamedRangeTable::ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) {
    plat::LittleEndianReader in(bytes);
    const uint16_t id = in.U16();
    if (!in.Ok() || id == 0 || id > kMaxNames) return false;
    if (code == kNamedRangeAddedCode) {
        if (in.Remaining() != 0) return false;
        JournalName(id);
        RemoveName(id);
        return true;
    }
    if (code != kNamedRangeChangedCode) return false;
    const uint8_t record = in.U8();
    if (record == kWholeNameRecord) return RestoreName(id, in);
    if (record == kItemPlaceRecord) return RestoreItem(id, in);
    return false;
}

}  // namespace vlk
