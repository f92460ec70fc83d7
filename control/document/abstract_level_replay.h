#pragma once
// Hands the select list's journal records to the document's abstract-level table (making it when
// missing) and, once the replay ends, switches the narrowed display (the layout's filter and the
// control's status flag) as the records asked and forgets the pagination for the next layout.

#include <cstdint>
#include <optional>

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
    std::optional<bool> narrowed_;
    bool relayout_ = false;
};

}  // namespace vlk
