#pragma once
// What the undo journal needs of the control around a replay: its function mode, panes,
// caret, layout, redraw and events. The control implements it; the journal only decides when
// each step happens.

#include <cstdint>

#include "control/core/shell/undo_position.h"
#include "control/core/shell/undo_step_header.h"

namespace vlk {

class CUndoJournal;

class IUndoControlSite {
public:
    // The control owns the site of its journal through this interface.
    virtual ~IUndoControlSite() = default;

    // The control's function mode (1-16).
    virtual int32_t GetFunctionMode() const = 0;
    // Function mode 2: cancels a pending state of the ruled-line cursor; false when there is
    // none.
    virtual bool CancelPendingRuledLine() = 0;
    // Function mode 6: ends the range operation before a replay.
    virtual void EndRangeOperation() = 0;
    // Function mode 10: lets the in-place figure editor prepare for a redo.
    virtual void PrepareFigureRedo() = 0;

    // The document object's state flags.
    virtual uint32_t GetDocumentStateFlags() const = 0;
    virtual void SetDocumentStateFlags(uint32_t flags) = 0;
    // An auxiliary control keeps no active pane in its step headers.
    virtual bool IsAuxiliaryControl() const = 0;
    virtual int32_t GetActivePaneIndex() const = 0;
    // Drops the step's panes data and makes the pane of that index active.
    virtual void ActivatePane(int32_t index) = 0;

    // The caret's position for a step header; false when there is no caret.
    [[nodiscard]] virtual bool GetCaretPlace(UndoCaretPlace& place) const = 0;
    // A step header was written: the caret appends its own records to the journal.
    virtual void RecordCaretData(CUndoJournal& journal) = 0;
    // A step header was replayed: the caret takes its saved position back (null: it had none).
    virtual void RestoreCaretPlace(const UndoCaretPlace* place) = 0;

    // The control's events xvlDrawModeEnd and xvlDrawModeStart.
    virtual void FireDrawModeEnd() = 0;
    virtual void FireDrawModeStart() = 0;

    // After a replayed step.
    virtual void ReapplyFrameTableState() = 0;
    // The layout manager and the in-place object update a frame that the replay touched, when
    // the id still names a frame.
    virtual void RelayoutFrame(int32_t frameId) = 0;
    virtual void ResetLayout() = 0;
    // Hands a restored position to the layout manager (the journal re-records meanwhile).
    virtual void ApplyPosition(const CUndoPosition& position) = 0;
    // The edit object re-places its marks after the positions came back.
    virtual void ReplaceEditMarks() = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual void SetRedraw(bool on) = 0;
    // Redraws every sheet from the start.
    virtual void RedrawAllSheets() = 0;
    virtual void ResetCaret() = 0;
    virtual void RefreshPaneLayout() = 0;
    // Re-places the active sheet when it is in its special scroll state; false when it is not.
    virtual bool ReplaceScrolledSheet() = 0;
    // Brings panes and caret up to date: with the caret's restored position, re-places the
    // caret there from the layout (selecting the restored range); without one, refreshes the
    // panes and redraws through the edit object.
    virtual void RefreshAfterReplay(const CUndoPosition* caretPosition) = 0;
    virtual void RefreshCaretState() = 0;

    // The journal was cleared; the control's container document is told.
    virtual void OnJournalCleared() = 0;
};

}  // namespace vlk
