// The ruled-line cursor object: its engine's start, the engine's settings applied to the caret,
// the begin of an operation and the feedback mark.

#include "control/automation/edit/keisen_cursor.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_modes.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_view_site.h"
#include "control/automation/edit/keisen_tracker_shapes.h"
#include "control/editing/para_cursor.h"
#include "control/view/feedback/band_tracker.h"
#include "control/view/feedback/grid_tracker.h"
#include "control/view/feedback/segment_chain_tracker.h"
#include "control/view/feedback/stroke_tracker.h"
#include "control/view/feedback/tracker_list.h"
#include "control/view/panes/pane_ids.h"
#include "control/window/tiles/control_panes.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// The track keys and their key flags: Enter 0, Shift+Enter 4, Ctrl+Enter 8, Alt+Enter 16.
struct TrackKey {
    uint32_t command;
    int32_t keyFlags;
};
constexpr TrackKey kTrackKeys[] = {{32811, 0}, {32912, 4}, {32913, 8}, {32914, 16}};
// The cursor's other keys: Backspace, Shift+Backspace, Delete, Tab, Shift+Tab.
constexpr uint32_t kBackspaceCommand = 32838;
constexpr uint32_t kShiftBackspaceCommand = 33103;
constexpr uint32_t kDeleteCommand = 32837;
constexpr uint32_t kTabCommand = 32836;
constexpr uint32_t kShiftTabCommand = 32869;
// The caret's moves to the next and the previous ruled line of a table line.
constexpr int32_t kNextRuledLineMove = 29;
constexpr int32_t kPreviousRuledLineMove = 30;
// Both kinds of ruled-line objects, braces and free lines, by their edge.
constexpr int32_t kBothDiagramEdges = 3;

// The movement rule while the engine tracks: the line and the item stay put, the box kept.
constexpr uint16_t kTrackingRule = 0x01 | 0x02 | 0x10;
constexpr uint16_t kKeepItemRule = 0x08;
constexpr uint16_t kKeepLineRule = 0x04;
constexpr int32_t kVerticalDirection = 2;
constexpr int32_t kKeisenDraftScreenType = 0;
constexpr int32_t kFootnoteText = 1;
constexpr int32_t kUnitHalves = 1;
constexpr int32_t kUnitWhole = 2;

// A half bound: open stays open, else 2 × h + 1 + b.
int32_t HalfBound(int32_t h, int32_t b, int32_t open) {
    // With h = 3 the bound is 7 for b = 0 and 8 for b = 1. The sum is made in 64 bits and clamped,
    // so a large h cannot overflow.
    if (h == -1) return open;
    return static_cast<int32_t>(std::clamp<int64_t>(2 * int64_t{h} + 1 + b, INT32_MIN, INT32_MAX));
}

}  // namespace

CKeisenCursor::CKeisenCursor(CEditPublic& root, KeisenEngineMaker engineMaker)
    : root_(root), engineMaker_(std::move(engineMaker)) {
    // ApplyEngineState later sets or clears this bit on the caret, so its own value is kept here
    // for Finish to put back.
    stopLineEdgeCopy_ = (root_.GetCaret().GetState() & caret_state::kStopLineEdge) != 0;
}

CKeisenCursor::~CKeisenCursor() {
    // The automation objects bound to the engine's operation go with it.
    root_.ForgetKeisenObjects();
    if (engine_ != nullptr) engine_->FinishOperation();
}

CVireonControl& CKeisenCursor::Control() const { return root_.GetControl(); }

bool CKeisenCursor::Start(int32_t /*stage*/) { return StartEngine(root_.GetCaret().GetKeisenCursorKind()) == 1; }

// Each failure returns before started_ is set, which makes a later Finish leave the caret alone if
// no earlier start succeeded.
int32_t CKeisenCursor::StartEngine(int32_t kind) {
    if (!engineMaker_) return 0;
    try {
        engine_ = engineMaker_(Control(), kind);
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (const plat::CMemoryException&) {
        return 0;
    }
    if (engine_ == nullptr) return 0;
    engineVersion_ = kind;
    ReadOperationKind();
    // The rule word must be saved before ApplyEngineState first overwrites it; called after that,
    // this would save the engine's rule as the caret's own.
    savedRule_ = root_.GetCaret().GetRuleWord();
    started_ = true;
    return 1;
}

void CKeisenCursor::Finish() {
    // Leaving the mode: the caret gets back its movement rule and its own StopLineEdge bit.
    if (!started_) return;
    CEditCaret& caret = root_.GetCaret();
    caret.SetRuleWord(savedRule_);
    if (stopLineEdgeCopy_) {
        caret.SetStateBits(caret_state::kStopLineEdge);
    } else {
        caret.ClearStateBits(caret_state::kStopLineEdge);
    }
    RemoveTracker();
    // The status flag is cleared only if an operation was tracking, so tracking_ has to be tested
    // before it is reset.
    if (tracking_) Control().ClearStatusFlag(kOperationFlag);
    tracking_ = false;
}

int32_t CKeisenCursor::RunCommand(uint32_t command) {
    CEditCaret& caret = root_.GetCaret();
    for (const TrackKey& key : kTrackKeys) {
        if (key.command != command) continue;
        // The same key begins and ends a gesture: 32912 passes key flag 4 to BeginKeisenTrack when
        // nothing tracks and to EndKeisenTrack when something does.
        return tracking_ ? caret.EndKeisenTrack(0, key.keyFlags) : caret.BeginKeisenTrack(0, key.keyFlags);
    }
    switch (command) {
        case kBackspaceCommand: return StepGestureBack(false);
        case kShiftBackspaceCommand: return StepGestureBack(true);
        case kDeleteCommand: {
            // Between gestures: the braces and free lines that end at the cursor go.
            const bool idle = engine_ != nullptr && engine_->State() == keisen_engine_state::kIdle;
            return idle && DeleteDiagramOnEdge(caret.GetPosition(), kBothDiagramEdges) != 0 ? 1 : 0;
        }
        case kTabCommand: return caret.Move(kNextRuledLineMove, CEditCaret::kSelectPlain);
        case kShiftTabCommand: return caret.Move(kPreviousRuledLineMove, CEditCaret::kSelectPlain);
        default: return 0;
    }
}

void CKeisenCursor::DrawFeedback(int32_t /*keyFlags*/) {
    // The caret moved: a tracking operation follows it, by the button while the mouse drags.
    if (tracking_) TrackTo(root_.GetCaret(), root_.GetMouse().IsDragging(1) ? 1 : 0);
}

int32_t CKeisenCursor::OperationOfEngineKind(int32_t engineKind) { return CursorKindOfEngineKind(engineKind); }

// The mark kind chosen here must yield a tracker class that SetChain or SetSpan can cast to, or
// nothing is drawn. Kinds 10 and 11 share mark 3; drawing and unlisted kinds get 4.
int32_t CKeisenCursor::TrackerKindOf(int32_t operationKind) {
    switch (operationKind) {
        case kErase: return 5;
        case kModify: return 2;
        case kMove: return 1;
        case kColumn: return 8;
        case kNewerKind6:
        case kNewerKind7: return 3;
        default: return 4;
    }
}

// Dereferences the engine unchecked, so callers test engine_ first.
void CKeisenCursor::ReadOperationKind() { operationKind_ = OperationOfEngineKind(engine_->Kind()); }

// Copies the engine's settings onto the caret: units and halves, movement rule, the line-edge
// stop, the kind bit and the bounds. The caret is refreshed last, when all of them are in place.
int32_t CKeisenCursor::ApplyEngineState() {
    if (engine_ == nullptr) return 0;
    CEditCaret& caret = root_.GetCaret();
    const int32_t state = engine_->State();
    if (state == keisen_engine_state::kFinished) secondFlag_ = false;
    uint16_t rule = state == keisen_engine_state::kTracking ? kTrackingRule : 0;

    const int32_t columnCode = engine_->ColumnUnit() == 1 ? kUnitHalves : kUnitWhole;
    const int32_t lineCode = engine_->LineUnit() == 1 ? kUnitHalves : kUnitWhole;
    caret.SetKeisenUnitCodes(columnCode, lineCode);
    // This is a reference, so the halves and the item set below change the caret's own position.
    CTextPos& position = caret.GetPosition();
    if (columnCode > 1) {
        position.ColumnHalf = engine_->ColumnFlag();
        CParaCursor& cursor = caret.GetCursor();
        if (cursor.SeekPara(position.Line) == position.Line) {
            const int32_t last = cursor.GetLastHalfCell();
            // Keeps the half-cell inside the line. Item 5 with ColumnHalf 1 is half-cell 12; if
            // the last is 11, the item becomes 4 with an edge of 1 and 5 with an edge of 0, and
            // never less than 0. The edge follows the kind bit as it stood on entry, since that
            // bit is updated further down.
            if (2 * int64_t{position.Item} + 1 + position.ColumnHalf > last) {
                const int32_t edge = (caret.GetState() & caret_state::kKeisenKind34) == 0 ? 1 : 0;
                position.Item = std::max((last - 1 - edge) / 2, 0);
            }
        }
    }
    if (lineCode > 1) position.LineHalf = engine_->LineFlag();

    // The keep bits add to the tracking rule: tracking with the item kept gives 0x13 | 0x08 =
    // 0x1B, while outside tracking only the keep bits remain.
    if (engine_->KeepItem()) rule |= kKeepItemRule;
    if (engine_->KeepLine()) rule |= kKeepLineRule;
    caret.SetRuleWord(rule);

    // While tracking, the engine can add the stop but cannot remove the caret's own; outside
    // tracking only the saved copy counts.
    const bool stop = state == keisen_engine_state::kTracking ? (stopLineEdgeCopy_ || engine_->StopAtLineEdge())
                                                              : stopLineEdgeCopy_;
    if (stop) {
        caret.SetStateBits(caret_state::kStopLineEdge);
    } else {
        caret.ClearStateBits(caret_state::kStopLineEdge);
    }
    if (operationKind_ == kModify || operationKind_ == kMove) {
        caret.SetStateBits(caret_state::kKeisenKind34);
    } else {
        caret.ClearStateBits(caret_state::kKeisenKind34);
    }
    ApplyBounds(caret, engine_->Bounds());
    static_cast<void>(caret.RefreshCaret());
    return 1;
}

void CKeisenCursor::ApplyBounds(CEditCaret& caret, const KeisenBounds& bounds) {
    // -1 marks an open bound. With all four open the limits are lifted altogether; otherwise each
    // open one becomes the extreme int32_t value on its side.
    if (bounds.FirstLine == -1 && bounds.LastLine == -1 && bounds.FirstHalf == -1 && bounds.LastHalf == -1) {
        caret.OpenCursorLimits();
        return;
    }
    caret.SetCursorLimits(bounds.FirstLine == -1 ? INT32_MIN : bounds.FirstLine,
                          bounds.LastLine == -1 ? INT32_MAX : bounds.LastLine,
                          HalfBound(bounds.FirstHalf, bounds.Half, INT32_MIN),
                          HalfBound(bounds.LastHalf, bounds.Half, INT32_MAX));
}

// A change of engine settings may change the operation kind. The same kind only needs a refresh,
// but a new kind needs another class of mark, so the old one is ended and a new one made.
int32_t CKeisenCursor::UpdateAfterChange() {
    if (engine_ == nullptr) return 0;
    const int32_t before = operationKind_;
    ReadOperationKind();
    // Kinds 10 and 11 are not written back, so the caret keeps the cursor kind it had.
    if (operationKind_ < 10) root_.GetCaret().SetKeisenCursorKind(operationKind_);
    if (operationKind_ == before) return Refresh();
    // EndTracker returning 0 is a failure only if a mark is still held; having had none to end is
    // fine.
    if (EndTracker() == 0 && tracker_ != nullptr) return 0;
    if (CreateTracker(engine_->State(), startPosition_.TextId) == 0) return 0;
    return Refresh();
}

// The engine's settings reach the caret even when 0 is returned because there is no mark to draw.
int32_t CKeisenCursor::Refresh() {
    static_cast<void>(ApplyEngineState());
    if (engine_ == nullptr || tracker_ == nullptr) return 0;
    return DrawTracker();
}

int32_t CKeisenCursor::BeginTrack(CEditCaret& caret, bool shift, bool control, bool middle, int32_t button) {
    if (engine_ == nullptr) return 0;
    startPosition_ = caret.GetPosition();
    currentPosition_ = startPosition_;
    // A refused begin was reported to the user; the press is still taken.
    if (EngineStep(currentPosition_, shift, control, middle, button) == 0) return 1;
    // A column operation begun with Control is finished at once, so it gets no mark and no status
    // flag here.
    if (control && operationKind_ == kColumn) return Finish(caret, shift, control, middle, button);
    // EngineStep relies on tracking_ still holding its value from before the step, so it is
    // brought up to date only now. DrawTracker below needs the new value.
    static_cast<void>(TrackingState());
    pending_ = false;
    if (CreateTracker(engine_->State(), currentPosition_.TextId) == 0) return 0;
    // For an erase StepKind2 is asked first, and the mark is drawn here only when it returns 0.
    if (operationKind_ != kErase || StepKind2(button) == 0) static_cast<void>(DrawTracker());
    Control().SetStatusFlag(kOperationFlag);
    return 1;
}

int32_t CKeisenCursor::EngineStep(const CTextPos& position, bool shift, bool control, bool middle, int32_t button) {
    const int32_t result = engine_->BeginStep(position, shift, control, middle, button);
    if (result == 0) {
        ReportError(engine_->ErrorCode());
        return 0;
    }
    // Only the step that opens a gesture stores an undo step and records a macro call; further
    // steps while tracking add neither, so the gesture stays one undo unit.
    if (!tracking_) {
        if (CUndoJournal* journal = Control().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
        RecordMacro(middle ? 1 : 0, button != 0);
    }
    return result;
}

void CKeisenCursor::RecordMacro(int32_t flag, bool withPoint) {
    // Nothing is recorded unless the engine really went into tracking. The caret jump goes first,
    // then the begin marker, then the kind's call; only modify and move carry the flag.
    if (engine_->State() != keisen_engine_state::kTracking) return;
    if (withPoint) root_.GetMouse().RecordCaretJump();
    CVireonControl& control = Control();
    static_cast<void>(control.RecordMacroCall(macro_marker::kBegin));
    switch (operationKind_) {
        case kDraw: static_cast<void>(control.RecordMacroCall(412)); break;
        case kErase: static_cast<void>(control.RecordMacroCall(402)); break;
        case kModify: static_cast<void>(control.RecordMacroCall1(396, flag)); break;
        case kMove: static_cast<void>(control.RecordMacroCall1(437, flag)); break;
        case kColumn: static_cast<void>(control.RecordMacroCall(444)); break;
        case kNewerKind6: static_cast<void>(control.RecordMacroCall(433)); break;
        case kNewerKind7: static_cast<void>(control.RecordMacroCall(460)); break;
        default: break;
    }
}

int32_t CKeisenCursor::CreateTracker(int32_t /*state*/, uint16_t textId) {
    // Runs before the mark is looked at, so the caret follows the engine even if no mark can be
    // made.
    static_cast<void>(ApplyEngineState());
    const bool draft = root_.ViewSite().ActiveTileScreenType() == kKeisenDraftScreenType;
    const bool footnote = draft && textId == kFootnoteText;
    // A mark is tied to the view it was made for. When the draft view or its footnote text is
    // entered or left, the old mark is ended; otherwise the existing one is kept and reused.
    if (tracker_ != nullptr && (draft != trackerDraft_ || footnote != trackerFootnote_)) static_cast<void>(EndTracker());
    if (tracker_ != nullptr) return 1;
    CATrackerList* marks = GetTrackerList(&Control());
    if (marks == nullptr) return 0;
    // The mark belongs to the sheet the active tile shows now: a draft pane in the draft view.
    const int32_t sheetId = root_.ViewSite().ActiveSheetId();
    // An active sheet id of 0 falls back to the image sheet.
    tracker_ = marks->Create(sheetId != 0 ? sheetId : kPaneImageSheet, TrackerKindOf(operationKind_));
    if (tracker_ == nullptr) return 0;
    trackerDraft_ = draft;
    trackerFootnote_ = footnote;
    return 1;
}

int32_t CKeisenCursor::DrawTracker() {
    if (tracker_ == nullptr || !tracking_) return 0;
    std::vector<CTextPos> points;
    if (!GetPoint(points)) return 0;
    // The two-point kinds need both ends; the erase kind shows each point it has.
    const size_t needed = operationKind_ == kErase ? 1 : 2;
    if (points.size() < needed) return 0;
    // Set afresh from the engine on each draw, because ComputeShape can only turn vertical on and
    // never off.
    tracker_->SetVertical(engine_->Direction() == kVerticalDirection);
    // A cursor of its own walks the lines, so the caret's cursor is not moved by drawing.
    CParaCursor cursor(root_.GetLayoutState());
    const int32_t accepted = operationKind_ == kErase ? SetChain(cursor, points) : SetSpan(cursor, points[0], points[1]);
    return accepted != 0 ? ShowTracker() : 0;
}

// Needs at least one point, which DrawTracker ensures. One point without a shape abandons the
// whole chain; the lowest and highest lines seen set the range of boxes collected for it.
int32_t CKeisenCursor::SetChain(CParaCursor& cursor, const std::vector<CTextPos>& points) {
    std::vector<CTrackPos> shapes(points.size());
    int32_t first = points.front().Line;
    int32_t last = first;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!ComputeShape(cursor, points[i], keisen_shape::kHalfCell, shapes[i])) return 0;
        first = std::min(first, points[i].Line);
        last = std::max(last, points[i].Line);
    }
    std::vector<CTrackShape> areas;
    auto* chain = dynamic_cast<CASegmentChainTracker*>(tracker_);
    if (chain == nullptr || !CollectKeisenAreas(cursor, points.front().TextId, first, last, areas)) return 0;
    return chain->SetPolyline(shapes, areas);
}

int32_t CKeisenCursor::SetSpan(CParaCursor& cursor, CTextPos a, CTextPos b) {
    // The earlier end first (page, then line, then item).
    if (a.Page > b.Page || (a.Page == b.Page && ComparePositions(a, b) < 0)) std::swap(a, b);
    const bool rows = operationKind_ == kNewerKind6 || operationKind_ == kNewerKind7;
    CTrackPos start;
    CTrackPos end;
    if (!ComputeShape(cursor, a, rows ? keisen_shape::kBoxStart : keisen_shape::kHalfCell, start) ||
        !ComputeShape(cursor, b, rows ? keisen_shape::kBoxEnd : keisen_shape::kHalfCell, end)) {
        return 0;
    }
    if (operationKind_ == kNewerKind7) {
        // The columns' band runs from the column edge before the earlier item to the one after
        // the later item, across the whole box.
        const bool aFirst = a.Item < b.Item || (a.Item == b.Item && a.ColumnHalf <= b.ColumnHalf);
        CTrackPos before;
        CTrackPos after;
        if (!ComputeShape(cursor, aFirst ? a : b, keisen_shape::kEdgeBefore, before) ||
            !ComputeShape(cursor, aFirst ? b : a, keisen_shape::kEdgeAfter, after)) {
            return 0;
        }
        // Tested only after the shapes are computed, since they may have made the mark vertical.
        // Just the coordinate along the line is replaced; the other keeps the box's extent.
        if (tracker_->IsVertical()) {
            start.y = before.y;
            end.y = after.y;
        } else {
            start.x = before.x;
            end.x = after.x;
        }
    }
    std::vector<CTrackShape> areas;
    // The ends were ordered by page first, so a.Line can be the greater one and the range needs
    // min and max.
    if (!CollectKeisenAreas(cursor, a.TextId, std::min(a.Line, b.Line), std::max(a.Line, b.Line), areas)) return 0;
    // The mark's actual class decides which geometry it takes; a class matching none of the three
    // gives 0, and the mark is not shown.
    if (auto* grid = dynamic_cast<CAGridTracker*>(tracker_)) return grid->SetGrid(start, end, areas, engine_->IsClosing());
    if (auto* stroke = dynamic_cast<CAStrokeTracker*>(tracker_)) return stroke->SetStroke(start, end, areas);
    if (auto* band = dynamic_cast<CABandTracker*>(tracker_)) return band->SetBand(start, end, areas);
    return 0;
}

bool CKeisenCursor::ComputeShape(CParaCursor& cursor, const CTextPos& position, int32_t type, CTrackPos& out) {
    bool vertical = false;
    if (!ComputeKeisenShape(cursor, position, type, out, vertical)) return false;
    if (vertical) tracker_->SetVertical(true);
    return true;
}

int32_t CKeisenCursor::ShowTracker() {
    if (!tracker_->IsShown()) tracker_->Show();
    // The state is asked again after Show, so a mark that did not appear returns 0.
    return tracker_->IsShown() ? 1 : 0;
}

// Brings tracking_ in line with the engine. A finished engine clears both flags, whereas any other
// non-tracking state, or a missing engine, leaves secondFlag_ as it was.
bool CKeisenCursor::TrackingState() {
    switch (engine_ != nullptr ? engine_->State() : 0) {
        case keisen_engine_state::kTracking:
            tracking_ = true;
            secondFlag_ = true;
            break;
        case keisen_engine_state::kFinished:
            secondFlag_ = false;
            tracking_ = false;
            break;
        default:
            tracking_ = false;
            break;
    }
    return tracking_;
}

bool CKeisenCursor::GetPoint(std::vector<CTextPos>& points) const {
    // Emptied first, so a missing engine leaves no old points behind.
    points.clear();
    return engine_ != nullptr && engine_->Points(points);
}

int32_t CKeisenCursor::SetLinePosition(bool second) {
    // 0 means only that the engine is missing or refused the setting; the outcome of redrawing is
    // not reported.
    if (engine_ == nullptr || engine_->SetLinePosition(second) == 0) return 0;
    // The engine took it; a tracker that cannot follow leaves the setting made.
    static_cast<void>(UpdateAfterChange());
    return 1;
}

int32_t CKeisenCursor::SetColumnPosition(bool second) {
    if (engine_ == nullptr || engine_->SetColumnPosition(second) == 0) return 0;
    // The engine took it; a tracker that cannot follow leaves the setting made.
    static_cast<void>(UpdateAfterChange());
    return 1;
}

}  // namespace vlk
