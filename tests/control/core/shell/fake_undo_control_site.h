/*
 * Answers the undo journal's requests from plain fields, so that a replay can run without a real
 * control. The fields down to scrolledSheet are answers that a test sets beforehand; those from
 * log to clears collect what the journal did. Steps that matter by their order go into log by
 * name, while applied positions, relaid frames and the restored caret are kept as values and leave
 * no log entry. Some calls also change later answers: SetDocumentStateFlags and ActivatePane write
 * the fields that their getters read.
 */
#pragma once
// A plain stand-in for the control around undo replays: answers from its fields and logs the
// steps the journal asks for.

#include <optional>
#include <string>
#include <vector>

#include "control/core/shell/undo_control_site.h"
#include "control/core/shell/undo_journal.h"

namespace vlk::test {

class FakeUndoControlSite final : public IUndoControlSite {
public:
    int32_t functionMode = 1;
    bool pendingRuledLine = false;
    uint32_t stateFlags = 0;
    bool auxiliary = false;
    int32_t activePane = 0;
    std::optional<UndoCaretPlace> caret;
    bool visible = true;
    bool scrolledSheet = false;

    std::vector<std::string> log;
    std::vector<CUndoPosition> appliedPositions;
    // Runs parallel to appliedPositions: entry i is the journal's mode during the call that
    // applied position i, or -1 when the test has set no journal.
    std::vector<int32_t> modesWhileApplying;
    std::vector<int32_t> relaidFrames;
    std::optional<CUndoPosition> refreshedCaret;
    std::optional<UndoCaretPlace> restoredCaret;
    int clears = 0;

    bool Logged(const std::string& step) const {
        for (const std::string& entry : log) {
            if (entry == step) return true;
        }
        return false;
    }

    int32_t GetFunctionMode() const override { return functionMode; }
    // Answers whether a line was pending and uses it up, so a second call in the same test returns
    // false unless the test sets the field again. The step is logged either way.
    bool CancelPendingRuledLine() override {
        log.push_back("CancelPendingRuledLine");
        const bool had = pendingRuledLine;
        pendingRuledLine = false;
        return had;
    }
    void EndRangeOperation() override { log.push_back("EndRangeOperation"); }
    void PrepareFigureRedo() override { log.push_back("PrepareFigureRedo"); }
    uint32_t GetDocumentStateFlags() const override { return stateFlags; }
    void SetDocumentStateFlags(uint32_t flags) override { stateFlags = flags; }
    bool IsAuxiliaryControl() const override { return auxiliary; }
    int32_t GetActivePaneIndex() const override { return activePane; }
    void ActivatePane(int32_t index) override {
        log.push_back("ActivatePane");
        activePane = index;
    }
    // With no caret set the caller's place is left untouched, so the result has to be checked
    // before place is read.
    bool GetCaretPlace(UndoCaretPlace& place) const override {
        if (caret) place = *caret;
        return caret.has_value();
    }
    void RecordCaretData(CUndoJournal&) override { log.push_back("RecordCaretData"); }
    // Copies the place, because the pointer need not outlive the call. A null place empties
    // restoredCaret.
    void RestoreCaretPlace(const UndoCaretPlace* place) override {
        restoredCaret = place ? std::optional<UndoCaretPlace>(*place) : std::nullopt;
    }
    void FireDrawModeEnd() override { log.push_back("FireDrawModeEnd"); }
    void FireDrawModeStart() override { log.push_back("FireDrawModeStart"); }
    void ReapplyFrameTableState() override { log.push_back("ReapplyFrameTableState"); }
    void RelayoutFrame(int32_t frameId) override { relaidFrames.push_back(frameId); }
    void ResetLayout() override { log.push_back("ResetLayout"); }
    void ApplyPosition(const CUndoPosition& position) override {
        appliedPositions.push_back(position);
        modesWhileApplying.push_back(journal ? journal->GetMode() : -1);
    }
    void ReplaceEditMarks() override { log.push_back("ReplaceEditMarks"); }
    bool IsWindowVisible() const override { return visible; }
    void SetRedraw(bool on) override { log.push_back(on ? "RedrawOn" : "RedrawOff"); }
    void RedrawAllSheets() override { log.push_back("RedrawAllSheets"); }
    void ResetCaret() override { log.push_back("ResetCaret"); }
    void RefreshPaneLayout() override { log.push_back("RefreshPaneLayout"); }
    bool ReplaceScrolledSheet() override { return scrolledSheet; }
    // The log shows that the refresh ran, and refreshedCaret shows whether it came with a
    // position: a null pointer leaves it empty.
    void RefreshAfterReplay(const CUndoPosition* caretPosition) override {
        log.push_back("RefreshAfterReplay");
        refreshedCaret = caretPosition ? std::optional<CUndoPosition>(*caretPosition) : std::nullopt;
    }
    void RefreshCaretState() override { log.push_back("RefreshCaretState"); }
    void OnJournalCleared() override { ++clears; }

    // Set by the test so that the journal's mode can be observed from inside the site.
    const CUndoJournal* journal = nullptr;
};

}  // namespace vlk::test
