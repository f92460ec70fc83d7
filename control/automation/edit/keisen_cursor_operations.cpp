// The ruled-line cursor's operation steps: following the caret, committing points, finishing or
// cancelling the operation, applying it to the document and recording it for macros.

#include <vector>

#include "control/automation/edit/keisen_cursor.h"
#include "control/automation/edit/keisen_tracker_shapes.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/view/feedback/grid_tracker.h"
#include "control/view/feedback/tracker_list.h"
#include "control/window/tiles/control_panes.h"

namespace vlk {

namespace {

// Macro function numbers of a finished operation.
constexpr int32_t kDrawPointCall = 411;
constexpr int32_t kModifyPointCall = 393;

// The direction recorded for the engine's line direction: 1 → 1, 2 → 0, 4 → 2, 5 → 3, else the
// button.
int32_t RecordedDirection(int32_t lineDirection, int32_t button) {
    switch (lineDirection) {
        case 1: return 1;
        case 2: return 0;
        case 4: return 2;
        case 5: return 3;
        default: return button;
    }
}

}  // namespace

// Gives 1 when a comes before b and -1 when it comes after, by line and then by item. On the same
// line and item it only tests equality: differing half values give 1 whichever way round the two
// are passed, so the sign orders nothing there. TextId is not compared.
int32_t CKeisenCursor::ComparePositions(const CTextPos& a, const CTextPos& b) {
    if (a.Line != b.Line) return a.Line < b.Line ? 1 : -1;
    if (a.Item != b.Item) return a.Item < b.Item ? 1 : -1;
    return a.ColumnHalf == b.ColumnHalf && a.LineHalf == b.LineHalf ? 0 : 1;
}

void CKeisenCursor::RecordCall(int32_t function, std::initializer_list<int32_t> values) {
    Control().FireMacroRecord(function, values);
}

// Drops the step from both histories: the last journal record, when there is a journal, and the
// macro, which gets the abandoned marker. Callers do this while a gesture is being given up, and
// take the tracker down separately.
void CKeisenCursor::AbandonStep() {
    if (CUndoJournal* journal = Control().GetUndoJournal()) journal->DiscardLastRecord();
    static_cast<void>(Control().RecordMacroCall(macro_marker::kAbandoned));
}

void CKeisenCursor::TrackTo(CEditCaret& caret, int32_t button) {
    if (engine_ == nullptr) return;
    const CTextPos previous = currentPosition_;
    currentPosition_ = caret.GetPosition();
    // An unmoved caret stops here, so the engine never gets the same point twice in a row, even if
    // the button has changed.
    if (ComparePositions(previous, currentPosition_) == 0) return;
    const int32_t result = engine_->TrackStep(currentPosition_, button);
    if (result == 0) {
        if (tracking_) static_cast<void>(EndTracker());
        ReportError(engine_->ErrorCode());
        return;
    }
    // The erase kind draws through its operation object. StepKind2 gives 0 when it could not feed
    // that object, and only then is the ordinary tracker drawn.
    if (operationKind_ == kErase) {
        if (StepKind2(button) == 0) static_cast<void>(DrawTracker());
    } else {
        static_cast<void>(DrawTracker());
    }
    if (operationKind_ == kNewerKind7) static_cast<void>(ApplyEngineState());
}

int32_t CKeisenCursor::CommitStep(CEditCaret& caret, int32_t value) {
    if (engine_ == nullptr) return 0;
    currentPosition_ = caret.GetPosition();
    switch (operationKind_) {
        case kDraw: {
            // The engine takes the point before anything is recorded, so a refused point leaves no
            // macro call. A later 0 from SendTrackPoints means only that the mark was not updated:
            // the point and its record stay.
            if (engine_->CommitPoint(currentPosition_, value) == 0) return 0;
            const KeisenMacroWords words = engine_->MacroWords();
            RecordCall(kDrawPointCall, {words.LineValue, words.Cancelled ? -1 : words.SecondValue});
            return SendTrackPoints() != 0 ? 1 : 0;
        }
        case kModify:
            if (!engine_->AllowsCommit() || engine_->CommitPoint(currentPosition_, value) == 0) return 0;
            // Recorded only while the gesture goes on; a commit that ended it is left to the
            // finish record.
            if (engine_->State() == keisen_engine_state::kTracking) static_cast<void>(Control().RecordMacroCall(kModifyPointCall));
            return CheckContinue(false) != 0 ? 1 : 0;
        default:
            return 1;
    }
}

int32_t CKeisenCursor::SendTrackPoints() {
    if (tracker_ == nullptr) return 0;
    std::vector<CTextPos> points;
    if (!GetPoint(points)) return 0;
    // Only a grid tracker can show crosses; with any other tracker the step gives 0 and changes
    // nothing.
    auto* grid = dynamic_cast<CAGridTracker*>(tracker_);
    if (grid == nullptr) return 0;
    // The mark shows the points from the third on; with fewer it is cleared. A point that cannot
    // be placed hands nothing over.
    std::vector<CTrackPos> crosses;
    CParaCursor cursor(root_.GetLayoutState());
    // Five points give three crosses, from indices 2, 3 and 4. Two points skip the loop, and the
    // empty list passed to SetPoints clears the mark.
    for (size_t i = 2; i < points.size(); ++i) {
        CTrackPos& cross = crosses.emplace_back();
        if (!ComputeShape(cursor, points[i], keisen_shape::kHalfCell, cross)) return 0;
    }
    static_cast<void>(grid->SetPoints(crosses, engine_->IsClosing()));
    return 1;
}

// Ends the gesture at the caret. EndStep asks the engine and writes the macro record first; the
// document is changed only if the engine then reports itself finished. The result is 1 once the
// engine accepts the end, even if applying fails afterwards, because the apply steps undo and
// report their own failures.
int32_t CKeisenCursor::Finish(CEditCaret& caret, bool shift, bool control, bool middle, int32_t button) {
    if (engine_ == nullptr) return 0;
    currentPosition_ = caret.GetPosition();
    if (EndStep(currentPosition_, shift, control, middle, button) == 0) return 0;
    static_cast<void>(TrackingState());
    if (engine_->State() == keisen_engine_state::kFinished) {
        static_cast<void>(EndTracker());
        engine_->SetApplying(true);
        // Modify and move only draw their result, the column operation draws and then applies only
        // if the drawing succeeded, and the other kinds apply directly. All of it runs between the
        // two SetApplying calls, and the engine is reset only afterwards because the apply works
        // from the finished operation it holds.
        switch (operationKind_) {
            case kModify:
            case kMove: static_cast<void>(CompleteKind()); break;
            case kColumn:
                if (CompleteKind() != 0) static_cast<void>(ApplyOperation());
                break;
            default: static_cast<void>(ApplyOperation()); break;
        }
        engine_->SetApplying(false);
        ResetEngine();
    } else {
        if (operationKind_ == kErase) {
            secondFlag_ = false;
            CTextPos at;
            // Button 0, which CompleteAtKey passes, leaves the caret where it is.
            if (button != 0 && engine_->Position(at)) {
                static_cast<void>(caret.MoveTo(at.Item, at.Line, at.ColumnHalf, at.LineHalf, 0, 1));
            }
        } else if (operationKind_ == kModify || operationKind_ == kMove) {
            static_cast<void>(TrackingState());
        }
        // No gesture is left, so the journal record has nothing to describe. For an idle engine
        // RecordFinishMacro has already written the abandoned marker, which is why AbandonStep,
        // which would write it again, is not used. With pending_ set, later button steps return at
        // once.
        if (!TrackingState()) {
            static_cast<void>(EndTracker());
            if (CUndoJournal* journal = Control().GetUndoJournal()) journal->DiscardLastRecord();
            pending_ = true;
        }
    }
    Control().ClearStatusFlag(kOperationFlag);
    return 1;
}

// Expects an engine; Finish checks for it. The macro is recorded only when the engine accepts the
// end.
int32_t CKeisenCursor::EndStep(const CTextPos& position, bool shift, bool control, bool middle, int32_t button) {
    const int32_t result = engine_->EndStep(position, shift, control, middle, button);
    if (result != 0) {
        RecordFinishMacro(button);
        return result;
    }
    // Read before the clean-up, so that the report carries the code of the refused step whatever
    // the clean-up does to the engine.
    const int32_t error = engine_->ErrorCode();
    if (tracking_) {
        AbandonStep();
        static_cast<void>(EndTracker());
    }
    ReportError(error);
    return 0;
}

// An idle engine records only the abandoned marker and a tracking one nothing. Otherwise the
// kind's calls are written in sequence, the opening call first and the one with the direction and
// values after it, and the complete marker closes the group.
void CKeisenCursor::RecordFinishMacro(int32_t button) {
    const int32_t state = engine_->State();
    if (state == keisen_engine_state::kIdle) {
        static_cast<void>(Control().RecordMacroCall(macro_marker::kAbandoned));
        return;
    }
    if (state == keisen_engine_state::kTracking) return;
    const KeisenMacroWords w = engine_->MacroWords();
    const int32_t d = RecordedDirection(w.LineDirection, button);
    int32_t q = 0;
    int32_t a = 0;
    // Engines from version 10 on leave both values at 0.
    if (engineVersion_ < 10) {
        q = w.LineValue;
        a = w.Cancelled ? -1 : w.SecondValue;
    }
    CVireonControl& control = Control();
    switch (operationKind_) {
        case kDraw:
            static_cast<void>(control.RecordMacroCall(407));
            // Option 1 records its value one higher, so 2 becomes 3. Option 2 records it cut to 16
            // bits, so 70000 becomes 4464. Option 0 records no call.
            if (w.FirstOption == 1) RecordCall(413, {w.FirstOptionValue + 1});
            if (w.FirstOption == 2) RecordCall(409, {static_cast<int16_t>(w.FirstOptionValue)});
            if (w.SecondOption == 1) RecordCall(405, {w.SecondOptionValue + 1});
            if (w.SecondOption == 2) RecordCall(406, {static_cast<int16_t>(w.SecondOptionValue)});
            // Extended only alters direction 1: line direction 1 is recorded as 2 with it, while
            // line direction 5 gives 3 either way.
            RecordCall(403, {d == 1 && w.Extended ? 2 : d, q, a});
            break;
        case kErase:
            static_cast<void>(control.RecordMacroCall(400));
            RecordCall(398, {d, q, a});
            break;
        case kModify:
            static_cast<void>(control.RecordMacroCall(394));
            RecordCall(392, {d, q, a, state == keisen_engine_state::kIdle ? 1 : 0});
            break;
        case kMove:
            static_cast<void>(control.RecordMacroCall(435));
            RecordCall(434, {d, q, a, w.FirstFlag, w.SecondFlag});
            break;
        case kColumn:
            static_cast<void>(control.RecordMacroCall(442));
            RecordKind5(d, q, a);
            break;
        case kNewerKind6:
            static_cast<void>(control.RecordMacroCall(431));
            static_cast<void>(control.RecordMacroCall(430));
            break;
        case kNewerKind7:
            static_cast<void>(control.RecordMacroCall(458));
            RecordCall(457, {w.Test ? 2 : 1, w.Option ? 2 : 1});
            break;
        default:
            break;
    }
    static_cast<void>(control.RecordMacroCall(macro_marker::kComplete));
}

// The caret is hidden while the document changes and shown again on both outcomes. A failure is
// taken back through the journal. An error of 0 is replaced by kNoAreaObject, since ReportError
// shows no message for 0.
int32_t CKeisenCursor::ApplyOperation() {
    CEditCaret& caret = root_.GetCaret();
    caret.HideCaret();
    int32_t error = 0;
    const int32_t applied = engine_->ApplyToDocument(error);
    caret.ShowCaret();
    if (applied != 0) return 1;
    if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->UndoInternal(true));
    ReportError(error != 0 ? error : kNoAreaObject);
    return 0;
}

// The engine state is applied even when no tracker exists; the result tells only whether one was
// removed.
int32_t CKeisenCursor::EndTracker() {
    static_cast<void>(ApplyEngineState());
    if (tracker_ == nullptr) return 0;
    RemoveTracker();
    return 1;
}

void CKeisenCursor::RemoveTracker() {
    if (tracker_ == nullptr) return;
    // Hidden while the pointer is still good, then taken off the list. Clearing tracker_ last
    // makes a second call harmless.
    tracker_->Hide();
    if (CATrackerList* marks = GetTrackerList(&Control())) static_cast<void>(marks->Remove(tracker_));
    tracker_ = nullptr;
}

int32_t CKeisenCursor::Cancel(CEditCaret& caret) {
    if (engine_ == nullptr || !engine_->CanCancel()) return 0;
    if (tracking_) {
        AbandonStep();
        CTextPos at;
        // The caret returns to the engine's own position, if it has one, before the tracker goes.
        if (engine_->Position(at)) static_cast<void>(caret.MoveTo(at.Item, at.Line, at.ColumnHalf, at.LineHalf, 0, 1));
    }
    static_cast<void>(EndTracker());
    SetTracking(false);
    Control().ClearStatusFlag(kOperationFlag);
    return 1;
}

// Expects an engine. The display is ended after the reset, and its result does not matter here.
void CKeisenCursor::ResetEngine() {
    engine_->Reset();
    static_cast<void>(EndEngineDisplay());
}

}  // namespace vlk
