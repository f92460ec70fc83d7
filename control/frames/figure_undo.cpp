/*
 * Collects copies of figures before or after a change, turns them into journal records, and later
 * undoes the change from such a record. The snapshot methods fill snapshots_ and data_, Commit
 * empties both into the journal through WriteRecord, and Replay pops the pieces in the reverse
 * order, checks them and calls the manager operation that reverses the change. The recorder works
 * without a journal too: snapshots are still taken and commits succeed without writing anything.
 */
#include "control/frames/figure_undo.h"

#include <new>

#include "control/core/shell/undo_journal.h"
#include "control/frames/figure_manager.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The two bounds serve the handler registration and the range checks in Commit and Replay, so a
// code outside them is neither written nor replayed.
constexpr uint32_t kFirstFigureUndoCode = undo_code::kFigureInserted;
constexpr uint32_t kLastFigureUndoCode = undo_code::kFigureReordered;
// Four big-endian 32-bit words.
constexpr size_t kFigureRecordHeaderSize = 16;
// More snapshots than any record can hold mark a damaged record.
constexpr uint32_t kMaxFigureSnapshots = 32767;

}  // namespace

CFigureUndo::~CFigureUndo() { Unbind(); }

// Drops the old binding first, while journal_ still points at the journal that holds the
// registration. If the new journal refuses, journal_ goes back to null but the manager stays
// bound, so snapshots can still be taken and nothing is recorded.
bool CFigureUndo::Bind(CUndoJournal* journal, CFigureManager* manager) {
    Unbind();
    journal_ = journal;
    manager_ = manager;
    if (journal_ == nullptr) return true;
    registered_ = journal_->RegisterReplayHandler(kFirstFigureUndoCode, kLastFigureUndoCode, *this);
    if (!registered_) journal_ = nullptr;
    return registered_;
}

void CFigureUndo::Unbind() {
    // registered_ is true only while journal_ is set, so no null test is needed; the journal must
    // still be alive at this point, which includes the destructor's call.
    if (registered_) journal_->UnregisterReplayHandler(*this);
    registered_ = false;
    journal_ = nullptr;
    ClearSnapshots();
}

void CFigureUndo::BeginStep() {
    if (CUndoJournal* journal = GetJournal()) static_cast<void>(journal->StoreUndoStep());
}

// Both vectors go together, because a snapshot's place in data_ is found only by adding up the
// dataLength values before it.
void CFigureUndo::ClearSnapshots() {
    snapshots_.clear();
    data_.clear();
}

// Adds up the lengths of the earlier snapshots to find the offset. With lengths 5, 0 and 7,
// snapshot 2 starts at byte 5 and spans 7 bytes; an index past the end gives an empty span.
std::span<const uint8_t> CFigureUndo::GetSnapshotData(size_t i) const {
    size_t offset = 0;
    for (size_t at = 0; at < i && at < snapshots_.size(); ++at) offset += static_cast<size_t>(snapshots_[at].dataLength);
    if (i >= snapshots_.size()) return {};
    return std::span<const uint8_t>(data_).subspan(offset, static_cast<size_t>(snapshots_[i].dataLength));
}

int32_t CFigureUndo::AddSnapshot(CFigureSnapshot snapshot, size_t order, int32_t flags) {
    // The order counts from 0 within one call, so figures numbered 4, 5 and 6 all become 4 under
    // kLowerByOrder. With both flags, number 7 at order 2 becomes 7 - 2 + 1 = 6.
    if ((flags & kLowerByOrder) != 0) snapshot.entry.number -= static_cast<int32_t>(order);
    if ((flags & kRaiseByOne) != 0) snapshot.entry.number += 1;
    // A length copied from another snapshot describes data that isn't in data_, so it is reset
    // before any data is read.
    snapshot.dataLength = 0;
    try {
        if ((flags & kTakeData) != 0) {
            FigureDataRequest request;
            request.index = snapshot.index;
            request.buffer = &data_;
            snapshot.dataLength = manager_->ReadFigureData(request);
            // When data is asked for, a length of 0 counts as failure. The callers then clear
            // everything, which also removes bytes left in data_ without a snapshot.
            if (snapshot.dataLength == 0) return 0;
        }
        snapshots_.push_back(snapshot);
    } catch (const std::bad_alloc&) {
        manager_->SetLastError(CFigureManager::kErrorNoMemory);
        return 0;
    }
    return 1;
}

// Without kStartAnew the new snapshots join those already taken, yet a failure drops the earlier
// ones as well. An empty list succeeds and adds nothing.
int32_t CFigureUndo::SnapshotByIndices(std::span<const int32_t> indices, int32_t flags) {
    if (manager_ == nullptr) return 0;
    if ((flags & kStartAnew) != 0) ClearSnapshots();
    for (size_t i = 0; i < indices.size(); ++i) {
        const CFigureEntry* entry = manager_->GetFigureEntry(indices[i]);
        if (entry == nullptr || entry->inUse == 0) {
            manager_->SetLastError(CFigureManager::kErrorBadFigure);
            ClearSnapshots();
            return 0;
        }
        if (AddSnapshot(CFigureSnapshot{indices[i], 0, *entry}, i, flags) == 0) {
            ClearSnapshots();
            return 0;
        }
    }
    return 1;
}

// Looks up all the numbers before taking any snapshot, so an unknown number returns 0 with the
// earlier snapshots still in place, even under kStartAnew.
int32_t CFigureUndo::SnapshotByNumbers(std::span<const int32_t> numbers, int32_t flags) {
    if (manager_ == nullptr) return 0;
    std::vector<int32_t> indices;
    try {
        for (int32_t number : numbers) {
            const int32_t index = manager_->FindFigureByNumber(number);
            if (index == -1) {
                manager_->SetLastError(CFigureManager::kErrorBadFigure);
                return 0;
            }
            indices.push_back(index);
        }
    } catch (const std::bad_alloc&) {
        manager_->SetLastError(CFigureManager::kErrorNoMemory);
        return 0;
    }
    return SnapshotByIndices(indices, flags);
}

// Copies the given entries instead of asking the manager for the current ones; only the data, if
// requested, is read afresh by index. The span must not come from this recorder's own
// GetSnapshots(), since clearing or growing snapshots_ would invalidate it.
int32_t CFigureUndo::SnapshotFromSnapshots(std::span<const CFigureSnapshot> snapshots, int32_t flags) {
    if (manager_ == nullptr) return 0;
    if ((flags & kStartAnew) != 0) ClearSnapshots();
    for (size_t i = 0; i < snapshots.size(); ++i) {
        if (AddSnapshot(snapshots[i], i, flags) == 0) {
            ClearSnapshots();
            return 0;
        }
    }
    return 1;
}

int32_t CFigureUndo::WriteRecord(uint32_t code, std::span<const CFigureSnapshot> snapshots, std::span<const uint8_t> data) {
    CUndoJournal* journal = GetJournal();
    // No journal means recording is off, which counts as success so that the caller's change can
    // go ahead.
    if (journal == nullptr) return 1;
    if (data.size() > UINT32_MAX || snapshots.size() > kMaxFigureSnapshots) return 0;
    std::vector<uint8_t> images;
    try {
        images.resize(snapshots.size() * CFigureSnapshot::kImageSize);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (size_t i = 0; i < snapshots.size(); ++i) {
        snapshots[i].Write(std::span<uint8_t, CFigureSnapshot::kImageSize>(images.data() + i * CFigureSnapshot::kImageSize,
                                                                            CFigureSnapshot::kImageSize));
    }
    uint8_t header[kFigureRecordHeaderSize];
    plat::BigEndianWriter writer(header);
    // The first and third words are written as zero, and Replay skips them.
    writer.Write(int32_t{0});
    writer.Write(static_cast<int32_t>(snapshots.size()));
    writer.Write(int32_t{0});
    writer.Write(static_cast<int32_t>(data.size()));
    // The header goes in last because Replay needs its count and data length before it can size
    // the buffers for the images and data beneath it. A failure midway leaves the pieces already
    // added in the journal.
    if (!data.empty() && journal->AddDataRecord(data.data(), static_cast<uint32_t>(data.size())) == 0) return 0;
    if (journal->AddDataRecord(images.data(), static_cast<uint32_t>(images.size())) == 0) return 0;
    return journal->AddRecord(code, header, kFigureRecordHeaderSize);
}

int32_t CFigureUndo::Commit(uint32_t code) {
    // Taking the contents into locals first means the recorder is empty again on every return
    // path, failures included.
    const std::vector<CFigureSnapshot> snapshots = std::move(snapshots_);
    const std::vector<uint8_t> data = std::move(data_);
    ClearSnapshots();
    if (snapshots.empty() || code < kFirstFigureUndoCode || code > kLastFigureUndoCode) return 0;
    const std::span<const CFigureSnapshot> all(snapshots);
    // The data of snapshot i: the snapshots' data lie one after the other.
    std::vector<size_t> offsets(snapshots.size() + 1, 0);
    // Running sums with one extra entry at the end: lengths 5, 0 and 7 give offsets 0, 5, 5 and
    // 12.
    for (size_t i = 0; i < snapshots.size(); ++i) offsets[i + 1] = offsets[i] + static_cast<size_t>(snapshots[i].dataLength);
    const auto dataOf = [&](size_t i) { return std::span<const uint8_t>(data).subspan(offsets[i], offsets[i + 1] - offsets[i]); };
    switch (code) {
        case undo_code::kFigureMovedBetween: {
            // The first half of the snapshots pairs with the second half, so four of them give the
            // pairs (0, 2) and (1, 3), with one record each.
            if (snapshots.size() % 2 != 0) return 0;
            const size_t pairs = snapshots.size() / 2;
            for (size_t i = 0; i < pairs; ++i) {
                CFigureSnapshot pair[] = {snapshots[i], snapshots[i + pairs]};
                pair[0].dataLength = static_cast<int32_t>(dataOf(i).size());
                // Only the first snapshot's data is written, so the second length must be 0;
                // Replay refuses a record whose lengths don't add up to its data.
                pair[1].dataLength = 0;
                if (WriteRecord(code, pair, dataOf(i)) == 0) return 0;
            }
            return 1;
        }
        case undo_code::kFiguresUngrouped:
        case undo_code::kFiguresGrouped:
            // A grouping change is a single record. Replay expects the group first and its members
            // after it for kFiguresUngrouped, and the members first with the group last for
            // kFiguresGrouped.
            return WriteRecord(code, all, data);
        default:
            // The remaining codes get one record per snapshot, because Replay uses only the first
            // snapshot of such a record.
            for (size_t i = 0; i < snapshots.size(); ++i) {
                if (WriteRecord(code, all.subspan(i, 1), dataOf(i)) == 0) return 0;
            }
            return 1;
    }
}

void CFigureUndo::Abort() {
    ClearSnapshots();
    if (CUndoJournal* journal = GetJournal()) journal->Clear();
}

void CFigureUndo::DiscardLastRecord() {
    if (CUndoJournal* journal = GetJournal()) static_cast<void>(journal->DropLastRecord());
}

uint32_t CFigureUndo::StatusForError(int32_t lastError) {
    if (lastError == 1 || lastError == 4 || lastError == CFigureManager::kErrorNoMemory) return kStatusMemory;
    if (lastError >= -254 && lastError <= -251) return kStatusLibraryRange;
    return kStatusOther;
}

// Returns false so that Replay can set the manager's error and its own status in one return
// statement.
bool CFigureUndo::Fail(int32_t lastError) {
    if (manager_ != nullptr) manager_->SetLastError(lastError);
    replayStatus_ = StatusForError(lastError);
    return false;
}

bool CFigureUndo::Replay(CUndoJournal& journal, uint32_t code) {
    replayStatus_ = 0;
    if (manager_ == nullptr || code < kFirstFigureUndoCode || code > kLastFigureUndoCode) return Fail(CFigureManager::kErrorOther);
    uint8_t header[kFigureRecordHeaderSize];
    if (journal.PopRecordData(header, kFigureRecordHeaderSize) != kFigureRecordHeaderSize) return Fail(CFigureManager::kErrorOther);
    plat::BigEndianReader reader(header);
    static_cast<void>(reader.I32());
    const int32_t count = reader.I32();
    static_cast<void>(reader.I32());
    const int32_t dataLength = reader.I32();
    // Checked before anything is allocated from these sizes. A count of at least 1 also makes
    // all[0] and all.back() valid below.
    if (count <= 0 || static_cast<uint32_t>(count) > kMaxFigureSnapshots || dataLength < 0 ||
        static_cast<size_t>(dataLength) > plat::kHugeArrayMaxSize) {
        return Fail(CFigureManager::kErrorOther);
    }
    std::vector<uint8_t> images;
    std::vector<uint8_t> data;
    std::vector<CFigureSnapshot> snapshots;
    try {
        images.resize(static_cast<size_t>(count) * CFigureSnapshot::kImageSize);
        data.resize(static_cast<size_t>(dataLength));
        snapshots.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return Fail(CFigureManager::kErrorNoMemory);
    }
    const auto imagesSize = static_cast<uint32_t>(images.size());
    if (journal.PopRecordData(images.data(), imagesSize) != imagesSize) return Fail(CFigureManager::kErrorOther);
    if (dataLength > 0 && journal.PopRecordData(data.data(), static_cast<uint32_t>(dataLength)) != static_cast<uint32_t>(dataLength)) {
        return Fail(CFigureManager::kErrorOther);
    }
    // The 64-bit sum can't overflow here. Its match with dataLength, with no negative length among
    // the parts, keeps firstData inside the data.
    int64_t described = 0;
    for (int32_t i = 0; i < count; ++i) {
        snapshots.push_back(CFigureSnapshot::Read(std::span<const uint8_t, CFigureSnapshot::kImageSize>(
            images.data() + static_cast<size_t>(i) * CFigureSnapshot::kImageSize, CFigureSnapshot::kImageSize)));
        if (snapshots.back().dataLength < 0) return Fail(CFigureManager::kErrorOther);
        described += snapshots.back().dataLength;
    }
    if (described != dataLength) return Fail(CFigureManager::kErrorOther);
    const std::span<const CFigureSnapshot> all(snapshots);
    const std::span<const uint8_t> firstData = std::span<const uint8_t>(data).first(static_cast<size_t>(all[0].dataLength));
    int32_t done = 0;
    switch (code) {
        case undo_code::kFigureInserted:
            done = manager_->RemoveFigure(all[0].index, true);
            break;
        case undo_code::kFigureRemoved:
            done = manager_->InsertFigure(all[0], firstData, true);
            break;
        case undo_code::kFigureOverwritten:
            done = manager_->OverwriteFigure(all[0], firstData, true);
            break;
        case undo_code::kFigureMovedBetween:
            done = all.size() == 2 ? manager_->MoveFigureBetween(all[0], all[1], true) : 0;
            if (all.size() != 2) manager_->SetLastError(CFigureManager::kErrorOther);
            break;
        case undo_code::kFiguresUngrouped:
            done = manager_->GroupFigures(all.subspan(1), all[0], firstData, true);
            break;
        case undo_code::kFiguresGrouped:
            done = manager_->UngroupFigures(all.back(), all.first(all.size() - 1), data, true);
            break;
        // Only kFigureReordered is left here, since the range check above has turned away codes
        // outside the bounds.
        default:
            done = manager_->ReorderFigure(all[0], true);
            break;
    }
    return done != 0 ? true : Fail(manager_->GetLastError());
}

}  // namespace vlk
