// The proofreading history in the undo journal. A change is one data record and the code 77:
// {entry index, operation, entry} (52 bytes), or {index, 5} (8 bytes) for a deletion at an
// entry's start. The replay makes the opposite change and records it the same way, so undo and
// redo are one path.

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "control/automation/proofread/pelmo_targets.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

constexpr size_t kEntryBytes = 44;
constexpr size_t kRecordBytes = 8 + kEntryBytes;
constexpr size_t kFreshRecordBytes = 8;

void AppendEntry(plat::LittleEndianAppender& out, const CPelmoHistoryEntry& entry) {
    out.Append(entry.flags);
    out.Append(entry.range.areaKind);
    out.Append(uint32_t{entry.range.textId});
    out.Append(entry.range.start);
    out.Append(entry.range.end);
    out.Append(entry.range.set);
    out.Append(entry.nesting);
    for (const bool flag : {entry.hyphenChanged, entry.fresh, entry.logicalStart}) out.Append(uint32_t{flag ? 1u : 0u});
    out.Append(uint32_t{0});  // reserved
}

CPelmoHistoryEntry ReadEntry(plat::LittleEndianReader& in) {
    CPelmoHistoryEntry entry;
    entry.flags = in.U32();
    entry.range.areaKind = in.I32();
    entry.range.textId = static_cast<uint16_t>(in.U32());
    entry.range.start = in.I32();
    entry.range.end = in.I32();
    entry.range.set = in.I32();
    entry.nesting = in.I32();
    entry.hyphenChanged = in.U32() != 0;
    entry.fresh = in.U32() != 0;
    entry.logicalStart = in.U32() != 0;
    static_cast<void>(in.U32());  // reserved
    return entry;
}

}  // namespace

void CPelmoHistory::Journal(int32_t index, int32_t operation, const CPelmoHistoryEntry* entry) {
    if (journal_ == nullptr) return;
    std::vector<uint8_t> bytes;
    bytes.reserve(kRecordBytes);
    plat::LittleEndianAppender out(bytes);
    out.Append(index);
    out.Append(operation);
    if (operation != kOpFresh) AppendEntry(out, entry != nullptr ? *entry : CPelmoHistoryEntry{});
    // A refused record clears the journal: there is nothing left to take back.
    static_cast<void>(journal_->AddRecord(undo_code::kProofreadHistory, bytes.data(), static_cast<uint32_t>(bytes.size())));
}

bool CPelmoHistory::Replay(std::span<const uint8_t> bytes) {
    const size_t length = bytes.size();
    if (length != kRecordBytes && length != kFreshRecordBytes) return false;
    plat::LittleEndianReader in(bytes);
    const int32_t index = in.I32();
    const int32_t operation = in.I32();
    if (operation == kOpFresh) {
        if (length != kFreshRecordBytes) return false;
        if (CPelmoHistoryEntry* entry = GetEntry(index)) entry->fresh = true;
        return true;
    }
    if (length != kRecordBytes) return false;
    const CPelmoHistoryEntry recorded = ReadEntry(in);
    switch (operation) {
        case kOpAppend: {
            // The spares go back first, so that the index names the entry it named when recorded.
            const int32_t countBefore = GetCount();
            while (HasSpares()) Append(TakeSpare(), false);
            if (index >= 0 && index < GetCount()) static_cast<void>(RemoveAt(index, true));
            while (GetCount() > countBefore) spares_.push_back(RemoveAt(GetCount() - 1, false));
            return true;
        }
        case kOpRemove: {
            // An index past the end (a damaged record) appends; the redo takes it out again.
            const int32_t at = std::clamp(index, 0, GetCount());
            entries_.insert(entries_.begin() + at, std::make_unique<CPelmoHistoryEntry>(recorded));
            if (current_ >= at) ++current_;
            Journal(at, kOpAppend, nullptr);
            return true;
        }
        default:
            return true;
    }
}

}  // namespace vlk
