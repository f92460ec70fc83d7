/*
 * Turns mouse actions on a strip beside the text into line, paragraph and page selection in the
 * partner sheet. A press or double click places the caret level with the pointer, opens or retypes
 * a range and captures the mouse. Moves then carry the caret along or, near the strip's top and
 * bottom, have the partner scroll itself. Release, a right press or Stop ends this. The selecting
 * flag and the noted auto-scroll timer live from one message to the next, while windows and engine
 * come in fresh with each site.
 */
#include "control/window/sheets/line_selection_strip.h"

#include <optional>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_unit.h"
#include "control/view/panes/draw_hint.h"
#include "control/window/sheets/draft_sheet_base.h"
#include "platform/win/cursors.h"
#include "platform/win/input_state.h"
#include "platform/win/windows.h"

namespace vlk {

namespace {

namespace win = plat::win;
using plat::gfx::Point;
using plat::gfx::Rect;

// Function modes that select here: text editing and range selection.
constexpr int32_t kTextMode = 1;
constexpr int32_t kRangeMode = 4;
// How far inside the strip's top and bottom a drag scrolls the partner.
constexpr int32_t kScrollInset = 5;
// The range units that let range selection begin a range here.
constexpr uint32_t kSelectableUnits = 0x1C;
// xvlRangeStatusChanged of range selection: begun, ended, ended with Ctrl, given up, and the
// control's own ranges opened or dropped.
constexpr int32_t kRangeSelection = 2;
constexpr int32_t kControlRanges = 1;
constexpr int32_t kBegun = 1;
constexpr int32_t kEnded = 2;
constexpr int32_t kEndedWithCtrl = 3;
constexpr int32_t kGivenUp = 0;
constexpr int32_t kCancelledWhileCapturing = 4;
// These share their numbers with kBegun and kEnded; the first value of the event, kControlRanges
// or kRangeSelection, tells them apart.
constexpr int32_t kOpened = 1;
constexpr int32_t kDropped = 2;

bool Held(uint32_t keys, uint32_t key) { return (keys & key) != 0; }

// Whether range selection may begin a range here: a caret that restricts no unit allows all.
bool AllowsLineUnits(const CEditCaret& caret) {
    const uint32_t units = caret.GetEnabledUnits() == 0 ? 0xFFFFu : caret.GetEnabledUnits();
    // One of bits 2 to 4 is enough: units of 0x04 pass, units of 0x03 do not.
    return (units & kSelectableUnits) != 0;
}

}  // namespace

void CLineSelectionStrip::ShowCursor() {
    // A function-local static runs its initialiser once, so the resource is registered on the
    // first call only, and before the first load.
    static const bool registered = [] {
        win::AddCursorResource(kCursor);
        return true;
    }();
    static_cast<void>(registered);
    static_cast<void>(win::SetCursor(win::LoadCursor(kCursor)));
}

// Carries the strip's point through screen coordinates into the partner's client area and then
// into its logical units. Only the height survives. False when a step fails or the caret does not
// move there, and callers then open no range. `follow` chooses tracking during a drag over a fresh
// placement.
bool CLineSelectionStrip::PlaceCaretAtLine(const LineStripSite& site, Point point, bool follow) {
    CADSheetBase* partner = site.partner;
    if (partner == nullptr || site.root == nullptr) return false;
    const std::optional<Point> screen = win::ClientToScreen(site.window, point);
    const std::optional<Point> there = screen ? win::ScreenToClient(partner->GetHandle(), *screen) : std::nullopt;
    Point logical;
    if (!there || partner->DeviceToLogicalPoint(*there, logical) == 0) return false;
    // The caret shows where the text it goes into is shown.
    const DrawHint pane{partner->GetPaneKind(), 0};
    partner->SetCurrentPage(pane);
    // The line's start: the column's left edge, level with the point.
    const CEditMouse::CPagePoint at{pane.area, {0, logical.y}};
    CEditMouse& mouse = site.root->GetMouse();
    return (follow ? mouse.TrackCaretToPoint(at) : mouse.PlaceCaretAtPoint(at)) != 0;
}

// A range that is already there is kept and only changes its unit, which is how a Shift press or a
// third click builds on the earlier selection.
void CLineSelectionStrip::SelectBy(CEditPublic& root, int32_t type) {
    CEditCaret& caret = root.GetCaret();
    if (caret.HasRange()) {
        static_cast<void>(caret.SetRangeType(type));
    } else {
        static_cast<void>(caret.BeginRange(type));
    }
}

void CLineSelectionStrip::StartSelecting(const LineStripSite& site) {
    selecting_ = true;
    // With the mouse captured, moves and the release still arrive when the pointer leaves the
    // strip; the auto-scroll depends on that.
    static_cast<void>(win::SetCapture(site.window));
}

// May be called at any time: the auto-scroll is stopped even when no selection runs.
void CLineSelectionStrip::Stop(const LineStripSite& site) {
    StopAutoScroll(site);
    if (!selecting_) return;
    // Cleared before the capture is released, because Windows reports the loss of capture during
    // that call and a nested Stop must find nothing left to do. The capture is released only if
    // this window still holds it.
    selecting_ = false;
    if (win::GetCapture() == site.window) static_cast<void>(win::ReleaseCapture());
}

void CLineSelectionStrip::OnPress(const LineStripSite& site, uint32_t keys, Point point) {
    CVireonControl* control = site.control;
    CEditPublic* root = site.root;
    if (control == nullptr || root == nullptr) return;
    CEditMouse& mouse = root->GetMouse();
    // Comes first, so that the click state read below already includes this press.
    mouse.TrackButton(1, mouse_event::kPress, site.window, point, keys);
    CEditCaret& caret = root->GetCaret();
    const bool triple = mouse.GetButtonRecord(1).state == button_state::kTripleClicked;
    switch (control->GetFunctionMode()) {
        case kTextMode:
            // With a range present, Ctrl finishes it so another can be added and Shift leaves it
            // to be extended. Any other single press cancels, including Ctrl or Shift without a
            // range. A third click skips both branches, so the range from the clicks before it is
            // retyped to pages.
            if (Held(keys, win::MK_CONTROL) && caret.HasRange() && !triple) {
                static_cast<void>(mouse.FinishRange());
            } else if (!(Held(keys, win::MK_SHIFT) && caret.HasRange()) && !triple) {
                mouse.CancelRangeOnClick();
            }
            if (!PlaceCaretAtLine(site, point, false)) return;
            if (triple) {
                // A third click selects by pages.
                const bool begins = !caret.HasRange();
                SelectBy(*root, CRangeUnit::kTypePages);
                if (begins) control->FireEventValues(event_id::kRangeUnitChanged, {CRangeUnit::kTypePages});
            } else {
                SelectBy(*root, CRangeUnit::kTypeLines);
            }
            StartSelecting(site);
            return;
        case kRangeMode:
            if (!PlaceCaretAtLine(site, point, false)) return;
            // An existing range is retyped without an event. A new one is reported only if it
            // really began; otherwise the press ends here without capturing the mouse.
            if (caret.HasRange()) {
                static_cast<void>(caret.SetRangeType(CRangeUnit::kTypeLines));
            } else if (AllowsLineUnits(caret) &&
                       caret.BeginRange(CRangeUnit::kTypeLines) != 0) {
                control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, kBegun});
            } else {
                return;
            }
            StartSelecting(site);
            return;
        default: return;
    }
}

void CLineSelectionStrip::OnDoubleClick(const LineStripSite& site, uint32_t keys, Point point) {
    CVireonControl* control = site.control;
    CEditPublic* root = site.root;
    if (control == nullptr || root == nullptr) return;
    root->GetMouse().TrackButton(1, mouse_event::kDoubleClick, site.window, point, keys);
    CEditCaret& caret = root->GetCaret();
    const int32_t mode = control->GetFunctionMode();
    if ((mode != kTextMode && mode != kRangeMode) || !PlaceCaretAtLine(site, point, false)) return;
    // In range mode with a range already present neither branch applies: the range keeps its unit
    // and only the drag starts.
    if (mode == kRangeMode && !caret.HasRange()) {
        if (!AllowsLineUnits(caret) || caret.BeginRange(CRangeUnit::kTypeParagraphs) == 0) return;
        control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, kBegun});
    } else if (mode == kTextMode) {
        SelectBy(*root, CRangeUnit::kTypeParagraphs);
    }
    StartSelecting(site);
}

void CLineSelectionStrip::OnRelease(const LineStripSite& site, uint32_t keys, Point point) {
    CVireonControl* control = site.control;
    CEditPublic* root = site.root;
    if (control == nullptr || root == nullptr) return;
    if (selecting_) {
        // The range is ended before Stop clears the selecting flag, and only a release that
        // belongs to a selection ends one. The event is for range mode alone, and only when
        // EndRange succeeded.
        const bool ended = root->GetCaret().EndRange(0) != 0;
        if (control->GetFunctionMode() == kRangeMode && ended) {
            const int32_t how = Held(keys, win::MK_CONTROL) ? kEndedWithCtrl : kEnded;
            control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, how});
        }
        Stop(site);
    }
    // Recorded last and for every release, whether or not a selection was running.
    root->GetMouse().TrackButton(1, mouse_event::kRelease, site.window, point, keys);
}

void CLineSelectionStrip::OnMove(const LineStripSite& site, uint32_t keys, Point point) {
    CVireonControl* control = site.control;
    CEditPublic* root = site.root;
    if (control == nullptr || root == nullptr) return;
    root->GetMouse().TrackButton(1, mouse_event::kMove, site.window, point, keys);
    const std::optional<Rect> client = win::GetClientRect(site.window);
    if (!selecting_ || !client) return;
    // In a strip 100 high the shrunk area runs from 5 to 94: y 4 scrolls up, y 95 scrolls down.
    const Rect shrunk{client->left, client->top + kScrollInset, client->right, client->bottom - kScrollInset};
    // Only the height counts: a point beside the strip is inside it.
    if (point.y < shrunk.top || point.y >= shrunk.bottom) {
        AutoScrollToward(site, point, shrunk);
        return;
    }
    // Back between the two margins, the caret follows the pointer again, so the partner's
    // scrolling must end first.
    StopAutoScroll(site);
    const int32_t mode = control->GetFunctionMode();
    if (mode != kTextMode && mode != kRangeMode) return;
    CEditCaret& caret = root->GetCaret();
    // Moving the caret can open or drop the range, so the state is kept from before the move and
    // compared after it. Only text mode reports the change.
    const bool wasOpen = caret.HasOpenRange();
    if (!PlaceCaretAtLine(site, point, true) || mode != kTextMode) return;
    if (caret.HasOpenRange() != wasOpen) {
        control->FireEventValues(event_id::kRangeStatusChanged, {kControlRanges, wasOpen ? kDropped : kOpened});
    }
}

void CLineSelectionStrip::OnRightPress(const LineStripSite& site) {
    CVireonControl* control = site.control;
    if (control == nullptr) return;
    if (control->GetFunctionMode() == kRangeMode) {
        // Reads the selecting flag, so the event must go out before Stop clears it.
        const int32_t what = selecting_ ? kCancelledWhileCapturing : kGivenUp;
        control->FireEventValues(event_id::kRangeStatusChanged, {kRangeSelection, what});
    }
    Stop(site);
}

void CLineSelectionStrip::AutoScrollToward(const LineStripSite& site, Point point, const Rect& shrunk) {
    CADSheetBase* partner = site.partner;
    if (partner == nullptr) return;
    const bool up = point.y < shrunk.top;
    // How far the pointer is past the margin, never negative: y 2 against a top of 5 gives 3, and
    // y 95 against a bottom of 95 gives 0.
    const int64_t distance = up ? int64_t{shrunk.top} - point.y : int64_t{point.y} - shrunk.bottom;
    // Scrolling from outside the sheet runs only across the lines.
    partner->AutoScrollToward(up ? CTileSheet::kAutoScrollUp : CTileSheet::kAutoScrollDown, distance,
                              CTileSheet::kAutoScrollAcross);
    // The partner owns the timer. The copy here marks that this strip asked for the scrolling, and
    // StopAutoScroll relies on it.
    autoScrollTimer_ = partner->GetAutoScrollTimer();
    autoScrollInterval_ = partner->GetAutoScrollInterval();
}

void CLineSelectionStrip::StopAutoScroll(const LineStripSite& site) {
    // Without a noted timer the partner is left alone, so scrolling that this strip did not start
    // is not cut off. The copies are cleared even when the partner has gone.
    if (autoScrollTimer_ != 0 && site.partner != nullptr) site.partner->StopAutoScroll();
    autoScrollTimer_ = 0;
    autoScrollInterval_ = 0;
}

}  // namespace vlk
