// The creation tracker (see frame_tracker.h): the rectangle of a frame being made, spanned from
// the begin point and centred where the frame setup's alignments centre the frame.

#include <algorithm>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_setup.h"
#include "control/frameobjects/frame_tracker.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int16_t kCentered = 1;
// The position in the line of a character-anchored frame at the line's end.
constexpr int16_t kLineEnd = 2;
constexpr int16_t kLineStart = 0;

// The difference is taken in 64 bits, so that two ends far apart cannot overflow, and halving
// rounds toward `from`: 100 and 301 give 100 + 201 / 2 = 200.
int32_t Middle(int32_t from, int32_t to) {
    return static_cast<int32_t>(from + (static_cast<int64_t>(to) - from) / 2);
}

}  // namespace

CFrameCreateTracker::CFrameCreateTracker(CFrameController& controller, const CFrameSetup& setup)
    : CFrameTracker(controller), setup_(setup) {}

// Fires the guidance event with 0, the counterpart of the kGuidance that OnStart fires, even when
// the tracker goes before it was started. It reaches the control through the controller, which
// must therefore outlive the tracker.
CFrameCreateTracker::~CFrameCreateTracker() {
    controller_.GetControl().FireEventValues(event_id::kOperationGuidance, {0});
}

// The anchor and the alignments are copied from the setup here; the centring tests and ApplyPoint
// work from these copies, so a setup changed later shows after the next Reset.
void CFrameCreateTracker::Reset() {
    CFrameTracker::Reset();
    anchorType_ = setup_.GetAnchorType();
    hAlign_ = setup_.GetHAlign();
    vAlign_ = setup_.GetVAlign();
    pageFrameBase_ = setup_.GetPageFrameBase();
    charFrameBase_ = 0;
}

void CFrameCreateTracker::OnStart() {
    controller_.GetControl().FireEventValues(event_id::kOperationGuidance, {kGuidance});
}

int32_t CFrameCreateTracker::Locate() { return LocateAnchorBox(); }

// A character-anchored frame is left out, so a centred hAlign_ has no effect on its rectangle.
bool CFrameCreateTracker::CentersAlongLines() const {
    return hAlign_ == kCentered && (anchorType_ == kParagraphAnchor || anchorType_ == kPageAnchor);
}

// Here the paragraph anchor is the one left out: its vAlign_ does not centre the rectangle.
bool CFrameCreateTracker::CentersAcrossLines() const {
    return vAlign_ == kCentered && (anchorType_ == kPageAnchor || anchorType_ == kCharacterAnchor);
}

int32_t CFrameCreateTracker::Begin(const CALayoutPoint& point, int32_t page, bool axis, bool copy) {
    if (const int32_t refused = CFrameTracker::Begin(point, page, axis, copy); refused != 0) return refused;
    // The centre is that of the whole limit rectangle, not of the begin point: limits of 0 and
    // 1000 put it at 500.
    center_ = {Middle(limit_.Left, limit_.Right), Middle(limit_.Top, limit_.Bottom)};
    // A centring alignment spans that extent about the centre from the start.
    CALayoutRect& rect = rects_.front();
    // Lines run along x in horizontal writing and along y in vertical writing, so the test that
    // governs the x extent depends on vertical_.
    if (vertical_ ? CentersAcrossLines() : CentersAlongLines()) {
        const CFrameSpan x = CenteredSpan(center_.X, point.X, minWidth_);
        rect.Left = x.From;
        rect.Right = x.To;
    }
    if (vertical_ ? CentersAlongLines() : CentersAcrossLines()) {
        const CFrameSpan y = CenteredSpan(center_.Y, point.Y, minHeight_);
        rect.Top = y.From;
        rect.Bottom = y.To;
    }
    // The rectangle may have changed since the base's Begin, so the bounds are worked out again
    // from it.
    ComputeBounds();
    return 0;
}

// Builds the rectangle afresh from the centre or current_ and the given point, never from the
// previous rectangle, so Follow can call it a second time with a corrected point.
void CFrameCreateTracker::ApplyPoint(const CALayoutPoint& point) {
    if (rects_.empty()) rects_.emplace_back();
    // In vertical writing the roles of the two alignments swap.
    const bool centerX = vertical_ ? CentersAcrossLines() : CentersAlongLines();
    const bool centerY = vertical_ ? CentersAlongLines() : CentersAcrossLines();
    // A character-anchored frame at this end of the line spans the other way across the lines: in
    // y for horizontal writing, in x for vertical. The extent along the lines keeps its forward
    // span.
    const bool backward = anchorType_ == kCharacterAnchor && vAlign_ == (vertical_ ? kLineStart : kLineEnd);
    CFrameSpan x = centerX ? CenteredSpan(center_.X, point.X, minWidth_) : ForwardSpan(current_.X, point.X, minWidth_);
    CFrameSpan y = centerY ? CenteredSpan(center_.Y, point.Y, minHeight_) : ForwardSpan(current_.Y, point.Y, minHeight_);
    if (backward && vertical_ && !centerX) x = BackwardSpan(current_.X, point.X, minWidth_);
    if (backward && !vertical_ && !centerY) y = BackwardSpan(current_.Y, point.Y, minHeight_);
    rects_.front() = {x.From, y.From, x.To, y.To};
}

// A reset tracker or a point on another page is refused before the rectangle is touched.
int32_t CFrameCreateTracker::Follow(const CALayoutPoint& point, int32_t page) {
    if (state_ == kReset || page != page_) return kWrongState;
    CALayoutPoint at = ClampPoint(point);
    ApplyPoint(at);
    ComputeBounds();
    // Bounds past the limit take the point back by the overshoot, toward the begin point's side.
    const int64_t overX = bounds_.Left < limit_.Left   ? static_cast<int64_t>(limit_.Left) - bounds_.Left
                          : bounds_.Right > limit_.Right ? static_cast<int64_t>(limit_.Right) - bounds_.Right
                                                         : 0;
    const int64_t overY = bounds_.Top < limit_.Top       ? static_cast<int64_t>(limit_.Top) - bounds_.Top
                          : bounds_.Bottom > limit_.Bottom ? static_cast<int64_t>(limit_.Bottom) - bounds_.Bottom
                                                           : 0;
    // With a right limit of 1000 and bounds reaching 1030, overX is -30 and the point goes back 30
    // to the left. The left and top sides are tested first, so they decide when both sides
    // overshoot.
    if (overX != 0 || overY != 0) {
        at = {plat::SaturateInt32(at.X + overX), plat::SaturateInt32(at.Y + overY)};
        ApplyPoint(at);
        ComputeBounds();
    }
    return 0;
}

// The two flags are stored before the point is tried, so they change even when Follow refuses it.
int32_t CFrameCreateTracker::Move(const CALayoutPoint& point, int32_t page, bool axis, bool copy) {
    axisConstraint_ = axis;
    copy_ = copy;
    return Follow(point, page);
}

// The last point is applied like any move; if it is refused, the state stays as it was and the
// caller gets the reason.
int32_t CFrameCreateTracker::End(const CALayoutPoint& point, int32_t page, bool axis, bool copy) {
    const int32_t refused = Move(point, page, axis, copy);
    if (refused == 0) state_ = kEnded;
    return refused;
}

}  // namespace vlk
