#pragma once
// An owner of undo journal codes: the text stores, the style sheet, the frame table, the link
// tables, the layout manager, the panes and the caret each register one for the codes they
// write, so that a replay can hand every record back to the object that wrote it.

#include <cstdint>

namespace vlk {

class CUndoJournal;

class IUndoReplayHandler {
public:
    // Takes back the change recorded under `code`. The code record has already been removed;
    // the handler pops its own data records (CUndoJournal::PopRecordData) and records the
    // opposite change through the journal as it makes it. False when the change cannot be
    // taken back, which ends the replay as journal damage.
    [[nodiscard]] virtual bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) = 0;
    // A replay (an undo or a redo) has ended; the handler brings up to date what its records
    // changed.
    virtual void OnReplayEnd() {}

protected:
    ~IUndoReplayHandler() = default;
};

}  // namespace vlk
