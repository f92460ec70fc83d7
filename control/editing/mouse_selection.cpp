// Button 1 selecting text: the press in the text and in range selection, the drag that builds
// a range, the release that ends it, and the double and triple click that select a word and a
// paragraph.
#include <vector>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/caret_hit_test.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_mouse.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/edit_view_site.h"
#include "control/editing/para_cursor.h"
#include "control/editing/point_position.h"
#include "control/editing/text_access.h"
#include "control/editing/text_boundary_search.h"
#include "platform/win/message_filter.h"
#include "platform/win/messages.h"
#include "platform/win/system_settings.h"

namespace vlk {

namespace {

namespace win = plat::win;

// Control function modes the gestures tell apart.
constexpr int32_t kTextMode = 1;
constexpr int32_t kRangeMode = 4;
constexpr int32_t kPointMode = 5;
constexpr int32_t kTextMode9 = 9;

// Range types the gestures make.
constexpr int32_t kTypeCharacters = 0;
constexpr int32_t kTypeWord = 1;
constexpr int32_t kTypeParagraph = 3;
constexpr int32_t kTypeRectangle = 5;

// xvlRangeStatusChanged: Type 1 ranges the control builds, 2 range selection mode.
constexpr int32_t kControlRanges = 1;
constexpr int32_t kRangeSelection = 2;
constexpr int32_t kStatusOpened = 1;
// Status 2 depends on the Type sent with it: a dropped range under Type 1, an ended range
// selection under Type 2.
constexpr int32_t kStatusDropped = 2;
constexpr int32_t kStatusEnded = 2;
constexpr int32_t kStatusEndedByControl = 3;
constexpr int32_t kStatusClosed = 6;
constexpr int32_t kStatusListed = 8;

// The question of a release outside the text in range selection, and the answer that gives
// the range up.
constexpr uint32_t kReleaseOutsideQuestion = 0x01010FA1;
constexpr int32_t kButtonSetOk = 1;
constexpr int32_t kAnswerGiveUp = 4;

constexpr uint32_t kModifierKeys = mouse_keys::kShift | mouse_keys::kControl | mouse_keys::kAlt;

bool IsTextSelectionMode(int32_t mode) { return mode == kTextMode || mode == kTextMode9; }

// Page is not compared, so equal text, line, item and character index count as one place whatever
// page each position carries.
bool SamePlace(const CTextPos& a, const CTextPos& b) {
    return a.TextId == b.TextId && a.Line == b.Line && a.Item == b.Item && a.CharIndex == b.CharIndex;
}

}  // namespace

int32_t CEditMouse::PlaceCaretAtPoint(const CPagePoint& at) {
    if (!at.IsOnLayout()) return 0;
    if (root_.IsDraftView()) return PlaceCaretInDraft(at);
    CALayoutKey key;
    if (BoxKeyAtPoint(caret_.GetCursor().GetTextAccess(), at.page, at.point.X, at.point.Y, key) == 0) return 0;
    return PlaceCaretInBox(at, key);
}

int32_t CEditMouse::PlaceCaretInBox(const CPagePoint& at, const CALayoutKey& key) {
    if (!at.IsOnLayout() || caret_.GoToPage(key, at.page) == 0) return 0;
    CTextAccess& access = caret_.GetCursor().GetTextAccess();
    // PlaceAtPoint expects coordinates inside the box, so the page point is converted after
    // GoToPage has accepted the box and page.
    const CALayoutPoint local = access.PageToLocal(at.page, key, at.point.X, at.point.Y, false);
    if (caret_.PlaceAtPoint(local.X, local.Y, 0, 0) == 0) return 0;
    // A range that follows the pointer, or the caret in range extension mode, takes the caret
    // along.
    if (extending_ || caret_.GetRangeMode() != 0) caret_.ExtendRangeToCaret();
    return 1;
}

int32_t CEditMouse::PlaceCaretInDraft(const CPagePoint& at) {
    // The draft view runs the lines of a text in one column, the body in the main text's pane
    // and the footnote text in the footnote pane: its point is the line's draft offset and the
    // inline offset in it, with no page boxes to look up.
    if (caret_.SwitchText(DraftTextOfPane(at.page)) == 0) return 0;
    if (caret_.PlaceAtPoint(at.point.X, at.point.Y, 0, 0) == 0) return 0;
    if (extending_ || caret_.GetRangeMode() != 0) caret_.ExtendRangeToCaret();
    return 1;
}

bool CEditMouse::HasTextAt(const CPagePoint& at) {
    if (!at.IsOnLayout()) return false;
    if (root_.IsDraftView()) return true;
    CALayoutKey key;
    return BoxKeyAtPoint(caret_.GetCursor().GetTextAccess(), at.page, at.point.X, at.point.Y, key) != 0;
}

// Looks the point up through the cursor it is given and does not place the caret. That cursor may
// be left elsewhere, so callers pass one of their own or set the caret's cursor back afterwards.
int CEditMouse::PositionAt(CParaCursor& cursor, const CPagePoint& at, CTextPos& out) {
    if (!at.IsOnLayout()) return 0;
    if (root_.IsDraftView()) return PositionAtDraftPoint(cursor, DraftTextOfPane(at.page), at.point, out);
    return PositionAtPagePoint(cursor, at.page, at.point, out);
}

void CEditMouse::RememberAnchor() {
    // A double or triple click has another button state, so it keeps the anchor of the earlier
    // press and does not arm the drag.
    if (GetButtonRecord(1).state != button_state::kPressed) return;
    caret_.CopyPos(anchorPosition_);
    dragArmed_ = true;
}

bool CEditMouse::MovedFromAnchor(const CPagePoint& at) {
    CParaCursor probe(root_.GetLayoutState());
    CTextPos there;
    if (PositionAt(probe, at, there) == 0) return false;
    // Only text and line are compared: moving from item 0 to item 2 of the anchor's line is no
    // move, while reaching the next line is one.
    return there.TextId != anchorPosition_.TextId || there.Line != anchorPosition_.Line;
}

// The order decides who gets the press: a frame box first, then a range by click count or Shift,
// and last the plain caret placement. Answer 0 means there is no text at the point; over text the
// answer is 1 even if the caret could not be placed.
int32_t CEditMouse::PressInText(const CPagePoint& at, uint32_t keyFlags) {
    pressAt_ = at;
    if (PressOnFrameBox(at, keyFlags) != 0) return 1;
    if (!HasTextAt(at)) return 0;
    if (RangeByClickCount(at, keyFlags) != 0) return 1;
    // A copy taken before the caret moves, because RecordClick compares it with the caret's new
    // position.
    const CTextPos before = caret_.GetPosition();
    if (PlaceCaretAtPoint(at) != 0) {
        RememberAnchor();
        RecordClick(before);
    }
    return 1;
}

int32_t CEditMouse::RangeByClickCount(const CPagePoint& at, uint32_t keyFlags) {
    const bool triple = GetButtonRecord(1).state == button_state::kTripleClicked;
    const bool shiftAlone = (keyFlags & kModifierKeys) == mouse_keys::kShift;
    // Under key assignment 2 no range is built here: the paths below only ask for range mode
    // through an event, and the input method is not suspended.
    if (caret_.GetControl().GetKeyAssign() == 2) {
        if (triple && !caret_.HasRange()) {
            static_cast<void>(root_.GetRanges().MoveLastToSaved());
            return RequestRangeMode(kTypeParagraph);
        }
        return shiftAlone ? ExtendByShiftClick(at, kTypeCharacters) : 0;
    }
    int32_t begun = 0;
    if (triple) {
        if ((keyFlags & mouse_keys::kShift) != 0) {
            begun = ExtendByShiftClick(at, kTypeParagraph);
        } else if (PlaceCaretAtPoint(at) != 0) {
            // For a paragraph BeginRangeAt works from the caret just placed and replaces the
            // anchor passed here with the paragraph's start.
            begun = BeginRangeAt(kTypeParagraph, anchorPosition_);
            extending_ = begun != 0;
        }
    } else if (shiftAlone) {
        begun = ExtendByShiftClick(at, kTypeCharacters);
    }
    if (begun != 0) SuspendInputMethod();
    return begun;
}

int32_t CEditMouse::ExtendByShiftClick(const CPagePoint& at, int32_t type) {
    if (caret_.HasRange()) {
        // The answer 0 is deliberate for a plain Shift press: PressInText goes on to place the
        // caret, and with extending_ set that placement carries the existing range along.
        extending_ = true;
        return 0;
    }
    CVireonControl& control = caret_.GetControl();
    if (!IsTextSelectionMode(control.GetFunctionMode())) return 0;
    // Must come before the caret is placed: the anchor is where the caret stood before this click,
    // and the range runs from there to the clicked point.
    RememberAnchor();
    if (control.GetKeyAssign() == 2) {
        // The move test uses a separate cursor, so a click on the anchor's own line returns before
        // this method moves the caret.
        if (type != kTypeCharacters || !MovedFromAnchor(at) || PlaceCaretAtPoint(at) == 0) return 0;
        return RequestRangeMode(kTypeCharacters);
    }
    if (PlaceCaretAtPoint(at) == 0) return 0;
    CTextPos here;
    caret_.CopyPos(here);
    // A Shift press on the anchor itself selects nothing.
    if (type == kTypeCharacters && SamePlace(here, anchorPosition_)) return 0;
    if (caret_.SetUpRange(type, anchorPosition_, here) == 0) return 0;
    extending_ = true;
    return 1;
}

// Builds a range that ends at the caret. Character and rectangle types start at the given anchor;
// word and paragraph types ignore it and take both ends from the text around the caret, so the
// caret must already stand there.
int32_t CEditMouse::BeginRangeAt(int32_t type, const CTextPos& anchor) {
    CTextPos start = anchor;
    if (type == kTypeWord || type == kTypeParagraph) {
        int32_t from = caret_.GetCharIndex();
        int32_t to = from;
        if (type == kTypeWord) {
            CParaCursor probe(root_.GetLayoutState());
            if (probe.SelectText(caret_.GetPosition().TextId) == 0) return 0;
            CTextBoundarySearch search(probe);
            std::vector<int32_t> starts;
            // Searching before from + 1 lets a word that starts exactly at the caret count. With
            // starts at 0, 4 and 9 and the caret at 4, the search runs before 5, the last start
            // found is 4, and the range becomes 4 to 9.
            if (search.WordStartsBefore(from + 1, starts) && !starts.empty()) from = starts.back();
            to = search.NextWordStart(from);
        } else {
            // Either move is refused where the caret stands at that end already.
            static_cast<void>(caret_.MoveStartOfParagraph());
            from = caret_.GetCharIndex();
            static_cast<void>(caret_.MoveEndOfParagraph(false));
            to = caret_.GetCharIndex();
        }
        // An empty stretch, such as an empty paragraph, makes no range. The caret is moved to the
        // start only to read its full position, then to the end, where it stays and supplies the
        // end position.
        if (to <= from || caret_.PlaceAtCharIndex(from, 1) == 0) return 0;
        caret_.CopyPos(start);
        if (caret_.PlaceAtCharIndex(to, 1) == 0) return 0;
    }
    CTextPos end;
    caret_.CopyPos(end);
    return caret_.SetUpRange(type, start, end);
}

// Begins a range at the remembered press point, not at the pointer; DragStep then carries it to
// the pointer. Callers must therefore set pressAt_ first.
int32_t CEditMouse::ExtendByDrag(const CPagePoint& at, int32_t type, uint32_t keyFlags) {
    // In PressInRangeMode this 0 leads on to placing the caret, which now extends the existing
    // range.
    if (caret_.HasRange()) {
        extending_ = true;
        return 0;
    }
    CVireonControl& control = caret_.GetControl();
    const int32_t mode = control.GetFunctionMode();
    if (mode == kRangeMode) {
        if (PlaceCaretAtPoint(pressAt_) == 0) return 0;
        if (caret_.GetCurrentRange() == nullptr && caret_.BeginRange(CEditCaret::kRangeTypeDefault) == 0) return 0;
        extending_ = true;
        control.FireRangeStatusChanged(kRangeSelection, kStatusOpened);
        return 1;
    }
    // dragArmed_ is what ties the drag to a press in the text: without it a move in the text modes
    // begins nothing.
    if (!IsTextSelectionMode(mode) || !dragArmed_) return 0;
    if (control.GetKeyAssign() == 2) {
        // The flag is cleared after the request, so further moves of the same drag do not send the
        // event again. The answer stays 0 because no range exists yet.
        if (type == kTypeCharacters && MovedFromAnchor(at)) {
            static_cast<void>(RequestRangeMode(kTypeCharacters));
            dragArmed_ = false;
        }
        return 0;
    }
    if ((keyFlags & mouse_keys::kAlt) != 0) {
        // A box range stands alone: not beside listed ranges.
        if (root_.GetRanges().GetCount() != 0) return 0;
        type = kTypeRectangle;
    }
    if (PlaceCaretAtPoint(pressAt_) == 0) return 0;
    CTextPos here;
    caret_.CopyPos(here);
    // For characters and rectangles the start and end are both the press point, so the range is
    // empty until the caret is tracked to the pointer.
    if (BeginRangeAt(type, here) == 0) return 0;
    extending_ = true;
    return 1;
}

// Turns a range type into the unit sent with the event: characters 0 become 1, word 1 becomes 6,
// and 2 to 4 stay as they are. Any other type, such as rectangle 5, sends nothing and answers 0.
// No range is made here, but extending_ stays set so that one made later follows the pointer.
int32_t CEditMouse::RequestRangeMode(int32_t type) {
    int32_t unit = 0;
    switch (type) {
        case kTypeCharacters: unit = 1; break;
        case kTypeWord: unit = 6; break;
        case 2:
        case 3:
        case 4: unit = type; break;
        default: return 0;
    }
    extending_ = true;
    caret_.GetControl().FireEventValues(event_id::kEnterRangeMode, {unit});
    return 1;
}

// The first effective move begins the range and answers 1; later moves find a range, carry it
// along and answer 0.
int32_t CEditMouse::DragStep(const CPagePoint& at, uint32_t keyFlags) {
    CVireonControl& control = caret_.GetControl();
    const int32_t mode = control.GetFunctionMode();
    if (!IsTextSelectionMode(mode) && mode != kRangeMode) return 0;
    if (caret_.HasRange()) {
        const bool wasOpen = caret_.HasOpenRange();
        if (extending_) {
            static_cast<void>(TrackCaretToPoint(at));
            SetSelectionCursor();
        }
        if (mode != kRangeMode) {
            // Reports only a change of state: a range that tracking opened sends 1, one that it
            // closed sends 6, and a step that leaves it open or closed sends nothing. In range
            // selection mode no such event is sent.
            if (caret_.HasOpenRange() != wasOpen) {
                control.FireRangeStatusChanged(kControlRanges, wasOpen ? kStatusClosed : kStatusOpened);
            }
            FlushQueuedInput();
        }
        return 0;
    }
    if (ExtendByDrag(at, kTypeCharacters, keyFlags) == 0) return 0;
    // The step that begins the range carries it to the pointer as well: a press, one move and
    // the release select what lies between them.
    if (extending_ && TrackCaretToPoint(at) != 0) SetSelectionCursor();
    if (mode != kRangeMode) SuspendInputMethod();
    return 1;
}

// Moves the caret and always extends the range, unlike PlaceCaretInBox, which extends only under
// extending_ or range extension mode.
int32_t CEditMouse::TrackCaretToPoint(const CPagePoint& at) {
    if (!at.IsOnLayout()) return 0;
    if (root_.IsDraftView()) {
        // One column, one text: the caret follows to the point wherever it is.
        if (caret_.PlaceAtPoint(at.point.X, at.point.Y, 0, 0) == 0) return 0;
        caret_.ExtendRangeToCaret();
        return 1;
    }
    CTextAccess& access = caret_.GetCursor().GetTextAccess();
    CALayoutKey key;
    if (BoxKeyAtPoint(access, at.page, at.point.X, at.point.Y, key) == 0) return 0;
    const CALayoutKey caretKey = caret_.StoredLayoutKey();
    // Say the caret is in a kind 2 box on page 3. A kind 2 box on page 4 takes the caret there. A
    // kind 6 box on page 3 leaves it in its own box, with the point measured against that box. A
    // kind 6 box on page 4 is refused.
    if (key.Kind == caretKey.Kind) {
        if (caret_.GoToPage(key, at.page) == 0) return 0;
    } else if (at.page != caret_.GetPosition().Page) {
        // The caret does not leave its page for a box of another kind during a drag.
        return 0;
    } else {
        key = caretKey;
    }
    const CALayoutPoint local = access.PageToLocal(at.page, key, at.point.X, at.point.Y, false);
    if (caret_.PlaceAtPoint(local.X, local.Y, 0, 0) == 0) return 0;
    caret_.ExtendRangeToCaret();
    return 1;
}

void CEditMouse::FlushQueuedInput() {
    const win::WindowHandle window = caret_.GetControl().GetWindow();
    // With a null window handle, PeekMessage takes messages of every window of the thread, so the
    // loops must not run without a window.
    if (window == 0) return;
    win::Message dropped;
    // WM_KEYDOWN is 0x100, so the filter runs to 0x108 and takes key-up, character and system key
    // messages too. The empty loop goes on until none is left in the queue.
    while (win::PeekMessageFiltered(dropped, window, win::WM_KEYDOWN, win::WM_KEYDOWN + 8, true)) {
    }
    while (win::PeekMessageFiltered(dropped, window, win::WM_MOUSEMOVE, win::WM_MOUSEMOVE, true)) {
    }
}

void CEditMouse::SuspendInputMethod() {
    if (!IsTextSelectionMode(caret_.GetControl().GetFunctionMode())) return;
    // The IME state is held once until ResumeInputMethod clears the flag; a second hold in between
    // could overwrite the state to restore. The event below does not depend on the flag and goes
    // out on each call with an open range.
    if (!imeSuspended_) {
        root_.ViewSite().HoldImeState();
        imeSuspended_ = true;
    }
    if (caret_.HasOpenRange()) caret_.GetControl().FireRangeStatusChanged(kControlRanges, kStatusOpened);
}

void CEditMouse::ResumeInputMethod() {
    if (!imeSuspended_) return;
    imeSuspended_ = false;
    root_.ViewSite().RestoreImeState();
}

int32_t CEditMouse::FinishRange() {
    CVireonControl& control = caret_.GetControl();
    if (!IsTextSelectionMode(control.GetFunctionMode()) || !caret_.HasRange()) return 0;
    static_cast<void>(caret_.EndRange());
    extending_ = false;
    control.FireRangeStatusChanged(kControlRanges, kStatusListed);
    return 1;
}

// A click cancels the listed ranges, except in range extension mode, where the caret's move
// extends the range instead. Under key assignment 2 or in mode 5 only the current range is
// dropped, and the event is sent only if there was one.
void CEditMouse::CancelRangeOnClick() {
    CVireonControl& control = caret_.GetControl();
    if (control.GetKeyAssign() != 2 && control.GetFunctionMode() != kPointMode) {
        if (caret_.GetRangeMode() == 0) static_cast<void>(caret_.CancelRange(CEditCaret::kCancelListed, 0));
        return;
    }
    if (caret_.GetCurrentRange() == nullptr) return;
    caret_.DropCurrentRange();
    control.FireRangeStatusChanged(kControlRanges, kStatusDropped);
}

void CEditMouse::ReleaseInText() {
    // Disarmed before the range test, so a plain click without a range also ends the possible
    // drag.
    dragArmed_ = false;
    if (!caret_.HasRange()) return;
    ResumeInputMethod();
    EndRangeExtension();
    // A range that is not open at the release, as when the pointer came back to its start, selects
    // nothing and is dropped.
    if (!caret_.HasOpenRange()) {
        caret_.DropCurrentRange();
        static_cast<void>(caret_.RefreshCaret());
    }
    // Only mode 1 records the jump; mode 9 shares the rest of the release but not this.
    if (caret_.GetControl().GetFunctionMode() == kTextMode) RecordCaretJump();
}

int32_t CEditMouse::ReleaseInRangeMode(const CPagePoint& at, uint32_t keyFlags) {
    CVireonControl& control = caret_.GetControl();
    if (!caret_.HasRange()) return 0;
    EndRangeExtension();
    if (at.IsOnLayout()) {
        const bool controlAlone = (keyFlags & kModifierKeys) == mouse_keys::kControl;
        // Control must be the only modifier to send 3; Control with Shift, or no modifier, sends
        // 2.
        control.FireRangeStatusChanged(kRangeSelection, controlAlone ? kStatusEndedByControl : kStatusEnded);
        return 1;
    }
    const int32_t answer = control.FireInquireInstruction(kReleaseOutsideQuestion, kButtonSetOk);
    ReleaseCaptureFor(captureBits_);
    // Status 0 goes out only for answer 4; after any other answer no event is sent. The capture is
    // released either way, and only once the question has been answered.
    if (answer == kAnswerGiveUp) control.FireRangeStatusChanged(kRangeSelection, 0);
    return 1;
}

int32_t CEditMouse::PressInRangeMode(const CPagePoint& at, uint32_t keyFlags) {
    pressAt_ = at;
    if (!HasTextAt(at)) return 0;
    // In mode 4 the range begins on the press itself. When it does not begin, the caret is placed
    // instead, which also extends a range that already exists.
    if (ExtendByDrag(at, kTypeCharacters, keyFlags) != 0) return 1;
    if (PlaceCaretAtPoint(at) != 0) RememberAnchor();
    return 1;
}

int32_t CEditMouse::OnDoubleClick(const CPagePoint& at, uint32_t keyFlags) {
    // Taken first so that the whole handling is measured. The unsigned difference stays right when
    // the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t started = win::GetTickCount();
    pressAt_ = at;
    CVireonControl& control = caret_.GetControl();
    const int32_t mode = control.GetFunctionMode();
    CALayoutKey key;
    const bool inText = at.IsOnLayout() &&
                        BoxKeyAtPoint(caret_.GetCursor().GetTextAccess(), at.page, at.point.X, at.point.Y, key) != 0;
    if (inText && (IsTextSelectionMode(mode) || mode == kRangeMode)) {
        if (control.GetKeyAssign() == 2) {
            if (!caret_.HasRange()) static_cast<void>(RequestRangeMode(kTypeWord));
        } else {
            int32_t begun = 0;
            if ((keyFlags & mouse_keys::kShift) != 0) {
                begun = ExtendByShiftClick(at, kTypeWord);
            } else {
                // Set by hand because RememberAnchor arms only on a single press, and in the text
                // modes ExtendByDrag refuses an unarmed drag.
                dragArmed_ = true;
                begun = ExtendByDrag(at, kTypeWord, keyFlags);
            }
            if (begun != 0) SuspendInputMethod();
        }
    }
    // The handling's time does not count against the triple-click interval.
    GetButtonRecord(1).timeAllowance = win::GetTickCount() - started;
    return 0;
}

}  // namespace vlk
