#pragma once
// Hands the summary's journal records (its display changes) to the document's summary interface,
// making it when the document has none; once the replay ends (the picked-out ranges back too),
// lets it bring the panes and the view in step.

#include <cstdint>

#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/undo_replay_handler.h"

namespace vlk {

class CDocumentModel;

class CSummaryReplay final : public IUndoReplayHandler {
public:
    static constexpr uint32_t kCodeFirst = undo_code::kSummaryHighlight;
    static constexpr uint32_t kCodeLast = undo_code::kSummaryDisplayOff;
    static_assert(OwnsUndoCodes(UndoCodeOwner::kSummary, kCodeFirst, kCodeLast));

    explicit CSummaryReplay(CDocumentModel& model) : model_(model) {}

    [[nodiscard]] bool ReplayUndoRecord(CUndoJournal& journal, uint32_t code) override;
    void OnReplayEnd() override;

private:
    CDocumentModel& model_;
    bool replayed_ = false;
};

}  // namespace vlk
