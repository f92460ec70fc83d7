#pragma once
// Hands the abstract ranges' journal records to the document's abstract-range table, making the
// table first when it was deleted after its last group went, so that an undo brings the
// removed group back.

#include <cstdint>

#include "control/core/shell/undo_replay_handler.h"

namespace vlk {

class CDocumentModel;

class CAbstractRangeReplay final : public IUndoReplayHandler {
public:
    explicit CAbstractRangeReplay(CDocumentModel& model) : model_(model) {}

    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;

private:
    CDocumentModel& model_;
};

}  // namespace vlk
