// The page index's lists in the undo journal. One record per added or removed entry: an added
// one by its number, a removed one whole with its place and the sub-entries that its removal
// made main entries, so that each change is taken back without copying the list. A sort or an
// import changes the whole list: its record holds the list as it was.

#include <algorithm>

#include "control/links/link_snapshot.h"
#include "control/links/page_index_manager.h"

namespace vlk {

namespace {

constexpr uint8_t kEntryAdded = 1;
constexpr uint8_t kEntryRemoved = 2;
constexpr uint8_t kWholeList = 3;
// The fewest bytes of one entry in a record: its numbers and two empty texts.
constexpr size_t kLeastEntryBytes = 24;

void AppendIndexEntry(plat::LittleEndianAppender& out, const PageIndexEntry& entry) {
    out.Append(entry.pos);
    out.Append(entry.number);
    out.Append(entry.parent);
    out.Append(entry.level);
    out.Append(entry.marked);
    out.Append(entry.pageValue);
    AppendSnapshotText(out, entry.word);
    AppendSnapshotText(out, entry.reading);
}

bool ReadIndexEntry(plat::LittleEndianReader& in, PageIndexEntry& entry) {
    entry.pos = in.I32();
    entry.number = in.I32();
    entry.parent = in.I32();
    entry.level = in.U16();
    entry.marked = in.I32();
    entry.pageValue = in.U16();
    return ReadSnapshotText(in, PageIndexEntry::kMaxUnits, entry.word) &&
           ReadSnapshotText(in, PageIndexEntry::kMaxUnits, entry.reading) && entry.number > 0 &&
           entry.number <= CPageIndexManager::kMaxNumber && (entry.level == 1 || entry.level == 2);
}

bool IsList(int16_t list) { return list == CPageIndexManager::kDocumentList || list == CPageIndexManager::kSourceList; }

}  // namespace

void CPageIndexManager::JournalAdded(int16_t list, int32_t number) {
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(kEntryAdded);
    out.Append(list);
    out.Append(number);
    listJournal_.RecordSnapshot(kListCode, bytes);
}

int32_t CPageIndexManager::EraseEntry(int16_t list, int32_t number) {
    std::vector<PageIndexEntry>& entries = List(list);
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const PageIndexEntry& e) { return e.number == number; });
    if (it == entries.end()) return 0;
    const auto place = static_cast<uint32_t>(it - entries.begin());
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(kEntryRemoved);
    out.Append(list);
    out.Append(place);
    AppendIndexEntry(out, *it);
    entries.erase(it);
    // The sub-entries by their places in the list without the entry, with the levels they had.
    std::vector<std::pair<uint32_t, uint16_t>> orphaned;
    for (size_t i = 0; i < entries.size(); ++i) {
        PageIndexEntry& entry = entries[i];
        if (entry.parent != number) continue;
        orphaned.emplace_back(static_cast<uint32_t>(i), entry.level);
        entry.parent = 0;
        entry.level = 1;
    }
    out.Append(static_cast<uint32_t>(orphaned.size()));
    for (const auto& [at, level] : orphaned) {
        out.Append(at);
        out.Append(level);
    }
    listJournal_.RecordSnapshot(kListCode, bytes);
    dirty_ = 1;
    NoteListChange();
    return 1;
}

bool CPageIndexManager::RestoreRemoved(std::span<const uint8_t> bytes) {
    plat::LittleEndianReader in(bytes);
    static_cast<void>(in.U8());  // the record's kind, read by the caller
    const int16_t list = in.I16();
    const uint32_t place = in.U32();
    PageIndexEntry entry;
    if (!IsList(list) || !ReadIndexEntry(in, entry)) return false;
    std::vector<PageIndexEntry>& entries = List(list);
    const uint32_t orphanCount = in.U32();
    if (!in.Ok() || place > entries.size() || orphanCount > entries.size() || orphanCount > in.Remaining() / 6) return false;
    std::vector<std::pair<uint32_t, uint16_t>> orphaned(orphanCount);
    for (auto& [at, level] : orphaned) {
        at = in.U32();
        level = in.U16();
        if (at >= entries.size() || (level != 1 && level != 2)) return false;
    }
    const bool numberTaken = std::any_of(entries.begin(), entries.end(), [&](const PageIndexEntry& e) { return e.number == entry.number; });
    if (!in.Ok() || in.Remaining() != 0 || numberTaken) return false;
    for (const auto& [at, level] : orphaned) {
        entries[at].parent = entry.number;
        entries[at].level = level;
    }
    const int32_t number = entry.number;
    entries.insert(entries.begin() + place, std::move(entry));
    JournalAdded(list, number);
    dirty_ = 1;
    NoteListChange();
    return true;
}

void CPageIndexManager::JournalWholeList(int16_t list) {
    if (!listJournal_.IsBound()) return;
    const std::vector<PageIndexEntry>& entries = List(list);
    std::vector<uint8_t> bytes;
    plat::LittleEndianAppender out(bytes);
    out.Append(kWholeList);
    out.Append(list);
    out.Append(list_);
    out.Append(list == kSourceList ? lastSourceNumber_ : lastNumber_);
    out.Append(static_cast<uint32_t>(entries.size()));
    for (const PageIndexEntry& entry : entries) AppendIndexEntry(out, entry);
    listJournal_.RecordSnapshot(kListCode, bytes);
}

bool CPageIndexManager::RestoreWholeList(std::span<const uint8_t> bytes) {
    plat::LittleEndianReader in(bytes);
    static_cast<void>(in.U8());  // the record's kind, read by the caller
    const int16_t list = in.I16();
    const int16_t current = in.I16();
    const int32_t lastNumber = in.I32();
    const uint32_t count = in.U32();
    if (!in.Ok() || !IsList(list) || !IsList(current) || lastNumber < 0 || lastNumber > kMaxNumber ||
        count > in.Remaining() / kLeastEntryBytes) {
        return false;
    }
    std::vector<PageIndexEntry> entries(count);
    std::vector<int32_t> numbers;
    numbers.reserve(count);
    for (PageIndexEntry& entry : entries) {
        if (!ReadIndexEntry(in, entry) || entry.number > lastNumber) return false;
        numbers.push_back(entry.number);
    }
    // The numbers of a list are unique and none is past its last number.
    std::sort(numbers.begin(), numbers.end());
    if (!in.Ok() || in.Remaining() != 0 || std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end()) return false;
    JournalWholeList(list);
    List(list) = std::move(entries);
    // Numbers only grow: one given out after the snapshot is not given out again.
    int32_t& last = list == kSourceList ? lastSourceNumber_ : lastNumber_;
    last = std::max(last, lastNumber);
    list_ = current;
    dirty_ = 1;
    NoteListChange();
    return true;
}

bool CPageIndexManager::ReplaySnapshot(uint32_t code, std::span<const uint8_t> bytes) {
    if (code != kListCode || bytes.empty()) return false;
    if (bytes[0] == kEntryRemoved) return RestoreRemoved(bytes);
    if (bytes[0] == kWholeList) return RestoreWholeList(bytes);
    plat::LittleEndianReader in(bytes);
    const uint8_t kind = in.U8();
    const int16_t list = in.I16();
    const int32_t number = in.I32();
    if (kind != kEntryAdded || !in.Ok() || in.Remaining() != 0 || !IsList(list)) return false;
    return EraseEntry(list, number) == 1;
}

}  // namespace vlk
