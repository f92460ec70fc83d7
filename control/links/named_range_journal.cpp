// The named ranges in the undo journal: before a change, the name as it was (its place in the
// index, its text and every item place), or only its id when the change adds it.

#include <algorithm>

#include "control/links/link_snapshot.h"
#include "control/links/named_range_table.h"

namespace vlk {

namespace {

constexpr uint32_t kNamedRangeChangedCode = undo_code::kNamedRangeChanged;
constexpr uint32_t kNamedRangeAddedCode = undo_code::kNamedRangeAdded;
constexpr size_t kMaxJournaledItems = CNamedRangeTable::kFailed - 1U;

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
    const auto place = std::find(index_.begin(), index_.end(), id);
    out.Append(static_cast<uint32_t>(place - index_.begin()));
    AppendSnapshotText(out, it->second.name);
    out.Append(static_cast<uint32_t>(it->second.items.size()));
    for (const NamedRangeItem& item : it->second.items) {
        out.Append(item.kind);
        out.Append(item.flags);
    }
    nameJournal_.RecordSnapshot(kNamedRangeChangedCode, bytes);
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
    const uint32_t place = in.U32();
    NamedRange range;
    if (!ReadSnapshotText(in, NamedRange::kMaxName, range.name) || range.name.empty()) return false;
    const uint32_t itemCount = in.U32();
    if (!in.Ok() || itemCount > kMaxJournaledItems || itemCount != in.Remaining() / 4 || in.Remaining() % 4 != 0) return false;
    range.items.resize(itemCount);
    for (NamedRangeItem& item : range.items) {
        item.kind = in.U16();
        item.flags = in.U16();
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

}  // namespace vlk
