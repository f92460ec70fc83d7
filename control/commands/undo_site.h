#pragma once
// The control around undo replays once its view parts exist: the panes, the caret and the
// layout. After a replay the text is laid out again, the caret goes back to the place its step
// header recorded (by character index, which survives the new line breaks) and the sheets are
// redrawn; the step header also carries the active pane and the document state flags, and the
// selection follows it (range_journal.h). A replay that only took back or put back text of the
// main text, which the layout followed as it went, lays out again only the papers of those
// changes; any other replay lays the whole text out again.
//
// Every part is looked up through the control at each call: a replay that runs while the
// engine is being torn down finds what is left and does nothing for what has gone.

#include <cstdint>
#include <optional>
#include <vector>

#include "control/core/shell/undo_control_site.h"
#include "control/editing/range_journal.h"

namespace vlk {

class CEditPublic;
class CVireonControl;

class CUndoSite final : public IUndoControlSite {
public:
    explicit CUndoSite(CVireonControl& control) : control_(control), ranges_(control) {}

    int32_t GetFunctionMode() const override;
    // A track of the ruled-line cursor that runs is cancelled (and nothing replayed); false
    // when none runs.
    bool CancelPendingRuledLine() override;
    // The frame unit's editing ends before the frames change under it.
    void EndRangeOperation() override;
    // The in-place figure editor keeps nothing a redo would have to prepare.
    void PrepareFigureRedo() override {}

    uint32_t GetDocumentStateFlags() const override;
    void SetDocumentStateFlags(uint32_t flags) override;
    bool IsAuxiliaryControl() const override;
    // The active tile as the view gives it; -1 without a view.
    int32_t GetActivePaneIndex() const override;
    void ActivatePane(int32_t index) override;

    // The caret's text, character index, line, item and half cells (little-endian 32-bit words,
    // the rest 0); false without an edit root object.
    [[nodiscard]] bool GetCaretPlace(UndoCaretPlace& place) const override;
    // The caret writes the selection (its range and the listed ranges); a failed write has
    // cleared the journal.
    void RecordCaretData(CUndoJournal& journal) override;
    // Kept until the layout is up to date after the replay (ResetCaret, RefreshAfterReplay).
    void RestoreCaretPlace(const UndoCaretPlace* place) override;

    void FireDrawModeEnd() override;
    void FireDrawModeStart() override;

    // The start of the steps after a replay: the text has not been laid out again yet, and no
    // range of an earlier replay waits for its re-flow.
    void ReapplyFrameTableState() override {
        laidOut_ = false;
        fromScratch_ = false;
        reflows_.clear();
    }
    // A touched frame the table still holds is made known to the layout again (a frame the
    // replay put back has no box); the whole text laid out after the replay places it.
    void RelayoutFrame(int32_t frameId) override;
    // Forgets the pagination and lays the text out again from the start; the edit root object
    // drops its caches and rebinds its anchor.
    void ResetLayout() override;
    // A range that the replayed step's layout re-flowed (a layout key, a first line and an end):
    // laid out again once the layout is brought up to date (ReflowAfterUndo); a replay that
    // lays the text out from scratch has no need of it.
    void ApplyPosition(const CUndoPosition& position) override {
        if (!fromScratch_) reflows_.push_back(position);
    }
    // The layout is brought up to date once per replay, before the caret and the ranges are
    // placed: the papers of the main text's changes when the replay changed nothing else (the
    // layout followed them as they were replayed), else the whole text (ResetLayout).
    void ReplaceEditMarks() override;
    bool IsWindowVisible() const override;
    void SetRedraw(bool on) override;
    void RedrawAllSheets() override;
    // Places the caret at its restored place (or again where it stands).
    void ResetCaret() override;
    void RefreshPaneLayout() override;
    bool ReplaceScrolledSheet() override { return false; }
    // The layout brought up to date, the caret placed at its restored place, the replayed
    // selection listed again, every sheet repainted (without a journal record: the replay's own redraw records stay as they were).
    void RefreshAfterReplay(const CUndoPosition* caretPosition) override;
    // The status lines of every pane show the caret's new place.
    void RefreshCaretState() override;

    // The container document keeps nothing of the journal.
    void OnJournalCleared() override {}

private:
    // The edit root object with its caret; null when there is none (or it is going).
    CEditPublic* Root() const;
    // The text laid out again where the replay left it (RelayoutReplayedText, else from
    // scratch), then the re-flowed ranges of the replayed step in the other areas (footnotes,
    // frame texts, headers and footers).
    void BringLayoutUpToDate();
    // The papers of the main text's changes laid out again when the last replay changed nothing
    // else and the layout followed every change; false otherwise (nothing laid out).
    [[nodiscard]] bool RelayoutReplayedText();
    void PlaceCaret();

    CVireonControl& control_;
    // The selection's records at the head of each step.
    CRangeJournal ranges_;
    std::optional<UndoCaretPlace> restoredPlace_;
    bool laidOut_ = false;
    // The replay's layout was made from scratch (ResetLayout): no range needs its re-flow.
    bool fromScratch_ = false;
    std::vector<CUndoPosition> reflows_;
};

}  // namespace vlk
