#pragma once
// Hands the select list's journal records to the document's abstract-level table (making it when
// missing) and, once the replay ends, sets the control's narrowed-display status flag by the
// level then in force.

#include <cstdint>

#include "control/core/shell/undo_replay_handler.h"

namespace vlk {

class CDocumentModel;

class CAbstractLevelReplay final : public IUndoReplayHandler {
public:
    explicit CAbstractLevelReplay(CDocumentModel& model) : model_(model) {}

    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;
    void OnReplayEnd() override;

private:
    CDocumentModel& model_;
    bool replayed_ = false;
};

}  // namespace vlk
