#pragma once
// The control around undo replays for a document that has no window (a host without a
// display, a print job's own document): no panes, no caret, no layout and nothing to draw. The
// only state it serves is the document state flags, which it keeps on the control itself.

#include "control/core/shell/undo_control_site.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

class HeadlessUndoSite final : public IUndoControlSite {
public:
    explicit HeadlessUndoSite(CVireonControl& control) : control_(control) {}

    // Function mode 1: plain text editing.
    int32_t GetFunctionMode() const override { return 1; }
    bool CancelPendingRuledLine() override { return false; }
    void EndRangeOperation() override {}
    void PrepareFigureRedo() override {}

    uint32_t GetDocumentStateFlags() const override { return control_.GetDocumentStateFlags(); }
    void SetDocumentStateFlags(uint32_t flags) override { control_.SetDocumentStateFlags(flags); }
    bool IsAuxiliaryControl() const override { return false; }
    int32_t GetActivePaneIndex() const override { return 0; }
    void ActivatePane(int32_t) override {}

    bool GetCaretPlace(UndoCaretPlace&) const override { return false; }
    void RecordCaretData(CUndoJournal&) override {}
    void RestoreCaretPlace(const UndoCaretPlace*) override {}

    void FireDrawModeEnd() override {}
    void FireDrawModeStart() override {}

    void ReapplyFrameTableState() override {}
    void RelayoutFrame(int32_t) override {}
    void ResetLayout() override {}
    void ApplyPosition(const CUndoPosition&) override {}
    void ReplaceEditMarks() override {}
    bool IsWindowVisible() const override { return false; }
    void SetRedraw(bool) override {}
    void RedrawAllSheets() override {}
    void ResetCaret() override {}
    void RefreshPaneLayout() override {}
    bool ReplaceScrolledSheet() override { return false; }
    void RefreshAfterReplay(const CUndoPosition*) override {}
    void RefreshCaretState() override {}

    void OnJournalCleared() override {}

private:
    CVireonControl& control_;
};

}  // namespace vlk
