// The ruled-line cursor's further steps: the start and end positions of the ruled-line
// automation objects, the point step of the erase kind, the continuation checks, the drawing
// and repeat of an operation on the document, the end of the engine's display, the error report
// and the steps of the keys and the mouse.

#include <vector>

#include "control/automation/edit/keisen_cursor.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "platform/win/messages.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

constexpr int32_t kRepeatCall = 390;
constexpr int32_t kKind5Call = 664;
constexpr int32_t kErasePointMarker = 399;
// RecordFinishMacro tests the same limit as a literal 10, so the two must change together.
constexpr int32_t kNewerEngineVersion = 10;

}  // namespace

// Start and current position are stored before the engine is asked, so they stay changed even when
// it refuses. The status flag is set only at the end, after the engine has accepted and prepared
// the start.
int32_t CKeisenCursor::SetStartPosition(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (engine_ == nullptr) return 0;
    startPosition_ = position;
    currentPosition_ = position;
    if (engine_->SetStart(position, a, b, c, d) == 0) {
        ReportError(engine_->ErrorCode());
        return 0;
    }
    // A column operation with a nonzero b takes its end from the same call, with the same position
    // and values, and skips the preparation and the status flag.
    if (operationKind_ == kColumn && b != 0) return SetEndPosition(position, a, b, c, d);
    stepPending_ = false;
    if (engine_->Prepare(engine_->State(), startPosition_.TextId) == 0) {
        ReportError(engine_->ErrorCode());
        return 0;
    }
    // From here the engine follows the caret's moves.
    static_cast<void>(TrackingState());
    // StepKind2 runs for the erase kind alone. When it succeeds it has already redrawn, so the
    // refresh is left out; the other kinds always refresh.
    if (operationKind_ != kErase || StepKind2(0) == 0) static_cast<void>(Refresh());
    Control().SetStatusFlag(kOperationFlag);
    return 1;
}

// A refusal returns early and leaves the operation's status flag set. An accepted end clears it
// and gives 1, even when the operation is not done or has fallen back.
int32_t CKeisenCursor::SetEndPosition(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (engine_ == nullptr) return 0;
    currentPosition_ = position;
    if (engine_->SetEnd(position, a, b, c, d) == 0) {
        ReportError(engine_->ErrorCode());
        return 0;
    }
    if (!engine_->IsDone()) {
        if (operationKind_ == kErase) stepPending_ = false;
        if ((operationKind_ == kModify || operationKind_ == kMove) && pending_) static_cast<void>(Refresh());
        // State 0 means the engine fell back from its operation: the tracker is taken down, the
        // step abandoned, and pending_ set so that StepKind2 feeds no more points.
        if (engine_->State() == 0) {
            static_cast<void>(TrackingState());
            static_cast<void>(EndTracker());
            AbandonStep();
            pending_ = true;
        }
    }
    static_cast<void>(TrackingState());
    Control().ClearStatusFlag(kOperationFlag);
    return 1;
}

void CKeisenCursor::OpenUndoStep() {
    if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
}

void CKeisenCursor::FollowGestureStepBack() {
    if (engine_ == nullptr) return;
    // A gesture still in progress only needs its display renewed; an idle engine has the tracker
    // and the status flag removed below.
    if (engine_->State() != keisen_engine_state::kIdle) {
        static_cast<void>(Refresh());
        return;
    }
    static_cast<void>(EndTracker());
    static_cast<void>(TrackingState());
    Control().ClearStatusFlag(kOperationFlag);
}

int32_t CKeisenCursor::StepGestureBack(bool all) {
    if (engine_ == nullptr || engine_->StepBack(all) == 0) return 0;
    // Only a gesture that went all the way back to idle gives up its journal record; one that
    // merely lost a corner keeps it.
    if (tracking_ && engine_->State() == keisen_engine_state::kIdle) AbandonStep();
    FollowGestureStepBack();
    return 1;
}

// Feeds the tracked points to the newer operation object and redraws it. The result is 0 when
// there is no such object, no point, a refused point or a pending end, and callers then fall back
// or fail.
int32_t CKeisenCursor::StepKind2(int32_t button) {
    // Counts as done, so that TrackTo does not draw the ordinary tracker instead.
    if (busy_) return 1;
    if (engine_ == nullptr || !engine_->HasOperation() || pending_) return 0;
    std::vector<CTextPos> points;
    if (!GetPoint(points) || points.empty()) return 0;
    if (points.size() == 1) {
        if (engine_->TakeNewPoint(points[0]) == 0) return 0;
    } else {
        // Button 1 fixes the last but one point before the last is moved. With three points it
        // hands over index 1 as new and index 2 as moved; with another button only index 2 is
        // moved.
        if (button == 1 && engine_->TakeNewPoint(points[points.size() - 2]) == 0) return 0;
        if (engine_->TakeMovedPoint(points.back()) == 0) return 0;
    }
    engine_->Redraw();
    return 1;
}

// A result of 1 does not mean that a segment was finished: it also covers a busy cursor, an engine
// that does not go on, and two points or fewer. Only a missing engine or operation gives 0. With
// force the engine's continuation test is skipped.
int32_t CKeisenCursor::CheckContinue(bool force) {
    if (busy_) return 1;
    if (engine_ == nullptr || !engine_->HasOperation()) return 0;
    if (!force && engine_->ContinuationTest() != 1) return 1;
    std::vector<CTextPos> points;
    if (GetPoint(points) && points.size() > 2) engine_->FinishOpenSegment();
    return 1;
}

int32_t CKeisenCursor::CheckContinueAndSet(bool force) {
    if (busy_) return 1;
    if (engine_ == nullptr || !engine_->HasOperation()) return 0;
    if (!force && engine_->ContinuationTest() != 1) return 1;
    std::vector<CTextPos> points;
    if (GetPoint(points) && points.size() > 2) {
        // The open segment is finished before the third point is given as the closing one. The
        // size test above also keeps index 2 in range.
        engine_->FinishOpenSegment();
        if (engine_->TakeClosingPoint(points[2]) == 0) return 0;
    }
    return 1;
}

int32_t CKeisenCursor::CompleteKind() { return CompleteDraw(); }

int32_t CKeisenCursor::CompleteDraw() {
    if (engine_ == nullptr) return 0;
    CEditCaret& caret = root_.GetCaret();
    caret.HideCaret();
    int32_t error = 0;
    // Same course as ApplyOperation, but through the drawing area object; Finish relies on the 1
    // to let a column operation go on to its apply.
    const int32_t drawn = engine_->DrawToDocument(error);
    caret.ShowCaret();
    if (drawn != 0) return 1;
    if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->UndoInternal(true));
    ReportError(error != 0 ? error : kNoAreaObject);
    return 0;
}

int32_t CKeisenCursor::Repeat(const CTextPos& source) {
    if (engine_ == nullptr || engineVersion_ >= kNewerEngineVersion) return 0;
    if (engine_->RepeatTest(source) == 0) {
        // Nothing to repeat, or not here: a refusal all the same.
        const int32_t error = engine_->ErrorCode();
        ReportError(error != 0 ? error : kNoAreaObject);
        return 0;
    }
    int32_t applied = 1;
    // Modify and move are first repeated in the document. A failure here comes before the undo
    // step is stored, so the journal is left alone, and the error is kept in the engine instead of
    // being reported.
    if (operationKind_ == kModify || operationKind_ == kMove) {
        int32_t error = 0;
        applied = engine_->RepeatInDocument(error);
        if (applied == 0) engine_->SetErrorCode(error != 0 ? error : kNoAreaObject);
    }
    if (applied == 0) {
        static_cast<void>(EndEngineDisplay());
        return 0;
    }
    // Stored before the change, because a failing apply calls the journal's undo.
    if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    engine_->SetApplying(true);
    const int32_t done = operationKind_ == kDraw ? ApplyOperation() : CompleteDraw();
    engine_->SetApplying(false);
    if (done == 0) {
        static_cast<void>(EndEngineDisplay());
        return 0;
    }
    const KeisenMacroWords w = engine_->MacroWords();
    // The two half values are coded in opposite ways: a source with both at 0 records 1 for the
    // line and 2 for the column, and with both set 2 and 1.
    RecordCall(kRepeatCall, {w.RepeatWord != 2 ? 1 : 0, w.LineValue, w.SecondValue, source.LineHalf != 0 ? 2 : 1,
                             source.ColumnHalf != 0 ? 1 : 2});
    return 1;
}

int32_t CKeisenCursor::DeleteDiagramOnEdge(const CTextPos& position, int32_t edge) {
    if (engine_ == nullptr) return 0;
    // The undo step is stored first so that a failed deletion can be undone. Only that path
    // refreshes the caret and reports; success passes on the engine's own result.
    if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    int32_t error = 0;
    const int32_t result = engine_->DeleteDiagramOnEdge(position, edge, error);
    if (result != 0) return result;
    if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->UndoInternal(true));
    static_cast<void>(root_.GetCaret().RefreshCaret());
    ReportError(error != 0 ? error : kNoAreaObject);
    return 0;
}

int32_t CKeisenCursor::EndEngineDisplay() {
    if (busy_) return 1;
    if (engine_ == nullptr || !engine_->HasOperation()) return 0;
    // What comes before EndDrawing depends on the kind: kind 2 empties its point arrays and kind 3
    // finishes its open segment. Kind 1 takes its tracker down afterwards.
    switch (engine_->Kind()) {
        case 1:
            engine_->EndDrawing();
            static_cast<void>(EndTracker());
            break;
        case 2:
            engine_->ClearPointArrays();
            engine_->EndDrawing();
            break;
        case 3:
            engine_->FinishOpenSegment();
            engine_->EndDrawing();
            break;
        case 4:
        case 5:
        case 6:
        case 7: engine_->EndDrawing(); break;
        default: break;
    }
    return 0;
}

// Windows is told to cancel modes such as mouse capture before a message can appear, even for
// error 0. The message is shown only for a nonzero error that maps to a code while QueryHost gives
// 0. lastError_ keeps the mapped code, not the engine's, and becomes 0 without an engine.
void CKeisenCursor::ReportError(int32_t error) {
    CVireonControl& control = Control();
    if (control.GetWindow() != 0) {
        static_cast<void>(plat::win::SendMessage(control.GetWindow(), plat::win::WM_CANCELMODE, 0, 0));
    }
    const auto code = engine_ != nullptr ? engine_->MapError(error) : 0u;
    if (error != 0 && code != 0 && control.QueryHost() == 0) static_cast<void>(control.ConfirmInstruction(code, 1));
    lastError_ = static_cast<int32_t>(code);
}

void CKeisenCursor::RecordKind5(int32_t direction, int32_t lineValue, int32_t secondValue) {
    CVireonControl& control = Control();
    if (!control.IsMacroRecording() || engine_ == nullptr) return;
    const KeisenMacroWords w = engine_->MacroWords();
    // The list has two to five values, as unset options are left out, not recorded as 0. Direction
    // 3 with only the third option set, mode 1 and no side test records 3, 1, 2.
    std::vector<int32_t> values{direction};
    if (w.FirstOption != 0) values.push_back(lineValue);
    if (w.SecondOption != 0) values.push_back(secondValue);
    values.push_back(w.Mode == 1 ? 1 : 2);
    if (w.ThirdOption != 0) values.push_back(w.SideTest ? 1 : 2);
    static_cast<void>(control.FireMacroRecordValues(kKind5Call, values));
}

bool CKeisenCursor::GetEnginePosition(CTextPos& out, bool force) const {
    // Without force the position is given only once an operation has ended and is pending.
    if (engine_ == nullptr || (!force && !pending_)) return false;
    return engine_->Position(out);
}

bool CKeisenCursor::IsEngineKind2() const { return engine_ != nullptr && engine_->OperationWord() == 2; }

int32_t CKeisenCursor::CompleteAtKey(CEditCaret& caret) {
    if (engine_ == nullptr || engineVersion_ >= kNewerEngineVersion) return 0;
    // The jump is recorded before Finish can end the operation. The result is 1 even when the
    // engine cannot finish yet or Finish refuses.
    if (engine_->HasPendingPoint()) root_.GetMouse().RecordCaretJump();
    if (engine_->CanFinish()) static_cast<void>(Finish(caret, false, false, false, 0));
    return 1;
}

// An ended operation accepts any button as handled. A button the engine refuses gives 0 with no
// error report and leaves the current position unchanged.
int32_t CKeisenCursor::ButtonStep(CEditCaret& caret, int32_t button, bool flag) {
    if (pending_) return 1;
    if (engine_ == nullptr) return 0;
    stepPending_ = false;
    if (engine_->ButtonTest(button) == 0) return 0;
    int32_t result = 1;
    if (engine_->State() == keisen_engine_state::kTracking) {
        if (operationKind_ != kErase) {
            TrackTo(caret, button);
        } else if (StepKind2(button) != 0) {
            static_cast<void>(Control().RecordMacroCall(kErasePointMarker));
        } else {
            result = 0;
        }
    } else {
        // The button took the engine out of tracking, so the display ends and the step is
        // abandoned, yet the result stays 1.
        static_cast<void>(EndEngineDisplay());
        pending_ = true;
        AbandonStep();
        Control().ClearStatusFlag(kOperationFlag);
    }
    currentPosition_ = caret.GetPosition();
    if (operationKind_ == kErase && flag) stepPending_ = true;
    return result;
}

}  // namespace vlk
