#pragma once
// The figure manager's undo recorder: snapshots of figures (their entries and, when asked,
// their data) turned into the undo records 81-87 of the control's undo journal, and the replay
// of those records through the manager's operations.
//
// A record in the journal: the data bytes (when there are any), then the snapshots, then the
// code with its header {first, count, data offset, data length}; all big-endian i32.

#include <cstdint>
#include <span>
#include <vector>

#include "control/core/shell/undo_replay_handler.h"
#include "control/frames/figure_snapshot.h"

namespace vlk {

class CFigureManager;
class CUndoJournal;

class CFigureUndo final : public IUndoReplayHandler {
public:
    // Snapshot flags.
    static constexpr int32_t kTakeData = 1;      // keep each figure's data
    static constexpr int32_t kStartAnew = 2;     // drop the snapshots and data taken so far
    static constexpr int32_t kLowerByOrder = 4;  // lower the number of the i-th new snapshot by i
    static constexpr int32_t kRaiseByOne = 8;    // raise the number of each new snapshot by 1

    // Statuses raised by a failed replay.
    static constexpr uint32_t kStatusMemory = 0x0101000A;
    static constexpr uint32_t kStatusLibraryRange = 0x0101000B;
    static constexpr uint32_t kStatusOther = 0x01010001;

    CFigureUndo() = default;
    ~CFigureUndo();
    CFigureUndo(const CFigureUndo&) = delete;
    CFigureUndo& operator=(const CFigureUndo&) = delete;

    // Binds the recorder to the control's journal and the manager and registers for the codes
    // 81-87; without a journal nothing is recorded. False when the journal refuses the
    // registration.
    [[nodiscard]] bool Bind(CUndoJournal* journal, CFigureManager* manager);
    void Unbind();
    CUndoJournal* GetJournal() const { return journal_; }

    // Opens an undo step in the journal.
    void BeginStep();

    // Snapshots of figures by entry index, by figure number on the current destination, or
    // copied from snapshots. 1, or 0 with the manager's last error set.
    [[nodiscard]] int32_t SnapshotByIndices(std::span<const int32_t> indices, int32_t flags);
    [[nodiscard]] int32_t SnapshotByNumbers(std::span<const int32_t> numbers, int32_t flags);
    [[nodiscard]] int32_t SnapshotFromSnapshots(std::span<const CFigureSnapshot> snapshots, int32_t flags);
    std::span<const CFigureSnapshot> GetSnapshots() const { return snapshots_; }
    // The data of snapshot i (empty when none was taken).
    std::span<const uint8_t> GetSnapshotData(size_t i) const;

    // Writes the records of `code` from the snapshots taken, then drops them. 1 when every
    // record was written; 0 for a code outside 81-87, without snapshots or on failure.
    [[nodiscard]] int32_t Commit(uint32_t code);
    // Clears the whole journal (a commit failed after its change was made).
    void Abort();
    // Drops the journal's last record.
    void DiscardLastRecord();
    // Drops the snapshots and data taken.
    void ClearSnapshots();

    // Replays one record of 81-87 through the manager, which records the opposite record.
    [[nodiscard]] bool Replay(CUndoJournal& journal, uint32_t code);
    bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override { return Replay(journal, code); }
    // The status of the last failed replay (0 when the last replay succeeded).
    uint32_t GetReplayStatus() const { return replayStatus_; }
    // The status a failed replay raises for the manager's last error.
    static uint32_t StatusForError(int32_t lastError);

private:
    [[nodiscard]] int32_t AddSnapshot(CFigureSnapshot snapshot, size_t order, int32_t flags);
    [[nodiscard]] int32_t WriteRecord(uint32_t code, std::span<const CFigureSnapshot> snapshots,
                                      std::span<const uint8_t> data);
    bool Fail(int32_t lastError);

    std::vector<CFigureSnapshot> snapshots_;
    std::vector<uint8_t> data_;  // the snapshots' data one after the other
    CUndoJournal* journal_ = nullptr;
    CFigureManager* manager_ = nullptr;
    bool registered_ = false;
    uint32_t replayStatus_ = 0;
};

}  // namespace vlk
