#pragma once
// The undo side of rebuilding a text box's ruled-line boxes: the rebuild is recorded as the
// layout change (code 100) and the box's key (code 99, 28 bytes: the key's five words and two
// zero words, little-endian); taking it back rebuilds the boxes of the box with that key again
// and records the same for the way back. Registered with the control's journal on the first
// record, for the manager's life.

#include <cstdint>

#include "control/core/shell/undo_replay_handler.h"

namespace vlk {

class CALayoutManager;
class CUndoJournal;
struct CALayoutKey;

class CARuledLineBoxUndo final : public IUndoReplayHandler {
public:
    static constexpr uint32_t kRecordBytes = 28;

    explicit CARuledLineBoxUndo(CALayoutManager& manager) : manager_(manager) {}
    ~CARuledLineBoxUndo();
    CARuledLineBoxUndo(const CARuledLineBoxUndo&) = delete;
    CARuledLineBoxUndo& operator=(const CARuledLineBoxUndo&) = delete;

    // Writes the two records; false without a journal or when a record cannot be written.
    [[nodiscard]] bool Record(const CALayoutKey& key);
    // Pops the key and rebuilds the boxes of the box it names (nothing when no page holds such
    // a box any more); false for a record that is not whole.
    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;

private:
    CUndoJournal* Journal() const;

    CALayoutManager& manager_;
    CUndoJournal* registeredWith_ = nullptr;
};

}  // namespace vlk
