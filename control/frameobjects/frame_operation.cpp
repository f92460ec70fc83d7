// A frame operation: frames moved, duplicated, dropped or resized step by step, then applied.

#include "control/frameobjects/frame_operation.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_placement.h"
#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/frame_outer_rect.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// The edges a handle moves: left, top, right, bottom.
struct HandleEdges {
    bool left, top, right, bottom;
};

HandleEdges EdgesOf(int32_t handle) {
    switch (handle) {
        case 4: return {true, false, false, false};
        case 5: return {false, true, false, false};
        case 6: return {false, false, true, false};
        case 7: return {false, false, false, true};
        case 8: return {true, true, false, false};
        case 9: return {false, true, true, false};
        case 10: return {true, false, false, true};
        default: return {false, false, true, true};
    }
}

int32_t Shifted(int32_t value, int64_t by) { return plat::SaturateInt32(static_cast<int64_t>(value) + by); }

// A rectangle's extents in 64 bits: an edge dragged far off may leave them past 32 bits.
int64_t WidthOf(const CALayoutRect& rect) { return static_cast<int64_t>(rect.Right) - rect.Left; }
int64_t HeightOf(const CALayoutRect& rect) { return static_cast<int64_t>(rect.Bottom) - rect.Top; }

bool Inside(const CALayoutRect& outer, const CALayoutRect& inner) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

// The point held inside the rectangle.
CFrameStepPoint Clamped(const CFrameStepPoint& at, const CALayoutRect& limit) {
    return {std::clamp(at.X, limit.Left, std::max(limit.Left, limit.Right)),
            std::clamp(at.Y, limit.Top, std::max(limit.Top, limit.Bottom)), at.Page};
}

// Half of a 64-bit value, toward minus infinity.
int64_t Half(int64_t v) { return v >> 1; }

// Alignments and anchor types as the frame table stores them.
constexpr int16_t kCentredAlignment = 1;
constexpr int16_t kCharacterAnchor = CFrameTracker::kCharacterAnchor;
constexpr int16_t kParagraphAnchor = CFrameTracker::kParagraphAnchor;
constexpr int16_t kPageAnchor = CFrameTracker::kPageAnchor;

// The place of a character-anchored frame across its line by its character-frame base position:
// 1 the line's start edge (its top, its right in vertical writing), 2 centred, 3 its end edge;
// 0 where the line's base line lies (its base line mode: 0 the end edge, 1 centred, 2 the start
// edge); any other base the end edge, where the text stands on its line.
enum class LinePlace { kStart, kCentre, kEnd };
LinePlace LinePlaceOf(int16_t base, int32_t baselineMode) {
    if (base == 0) {
        if (baselineMode == 1) return LinePlace::kCentre;
        return baselineMode == 2 ? LinePlace::kStart : LinePlace::kEnd;
    }
    if (base == 1) return LinePlace::kStart;
    if (base == 2) return LinePlace::kCentre;
    return LinePlace::kEnd;
}

// The point held inside the rectangle's last unit along both axes.
CALayoutPoint InsideOf(const CALayoutPoint& at, const CALayoutRect& rect) {
    return {std::clamp(at.X, rect.Left, std::max(rect.Left, rect.Right - 1)),
            std::clamp(at.Y, rect.Top, std::max(rect.Top, rect.Bottom - 1))};
}

}  // namespace

CFrameOperation::CFrameOperation(CFrameController& controller, int32_t kind) : controller_(controller), kind_(kind) {
    Reset();
}

CFrameOperation::~CFrameOperation() {
    if (started_) FireGuidance(0);
}

void CFrameOperation::FireGuidance(int32_t message) {
    controller_.GetControl().FireEventValues(event_id::kOperationGuidance, {message});
}

void CFrameOperation::OnStart(bool inOperation) {
    if (kind_ == kDrop) return;
    started_ = true;
    if (kind_ == kResize) {
        FireGuidance(proportional_ != 0 ? kProportionalResizeGuidance : kResizeGuidance);
    } else {
        FireGuidance(inOperation || kind_ == kDuplicate ? kMoveInOperationGuidance : kMoveGuidance);
    }
}

void CFrameOperation::SetMinimumSize(int32_t width, int32_t height) {
    minWidth_ = std::max(width, 1);
    minHeight_ = std::max(height, 1);
}

void CFrameOperation::Reset() {
    begun_ = false;
    symmetric_ = 0;
    if (kind_ == kDrop) {
        for (Item& item : items_) item.To = item.From;
        return;
    }
    items_.clear();
    const CALayoutManager& layout = controller_.GetLayoutManager();
    for (const int32_t frame : controller_.GetFrameSelection().Ids()) {
        CALayoutRect rect;
        if (layout.GetFrameRect(frame, rect) != 0) items_.push_back({frame, rect, rect, 0, 0, rect});
    }
}

void CFrameOperation::SetDropFrames(const std::vector<int32_t>& frames, const std::vector<CALayoutRect>& relative) {
    items_.clear();
    begun_ = false;
    const CALayoutManager& layout = controller_.GetLayoutManager();
    for (size_t i = 0; i < frames.size() && i < relative.size(); ++i) {
        const CALayoutRect& start = relative[i];
        CALayoutRect rect;
        if (start.Right < start.Left || start.Bottom < start.Top || layout.GetFrameRect(frames[i], rect) == 0) continue;
        items_.push_back({frames[i], rect, rect, 0, 0, start});
    }
}

void CFrameOperation::SetHandle(int32_t number) {
    if (number >= kFirstHandle && number <= kLastHandle) handle_ = number;
}

CALayoutRect CFrameOperation::TrackedBounds() const {
    CALayoutRect bounds = items_.front().To;
    for (const Item& item : items_) {
        bounds = {std::min(bounds.Left, item.To.Left), std::min(bounds.Top, item.To.Top),
                  std::max(bounds.Right, item.To.Right), std::max(bounds.Bottom, item.To.Bottom)};
    }
    return bounds;
}

void CFrameOperation::SetOffset(const CFrameStepPoint& at) {
    dx_ = static_cast<int64_t>(at.X) - anchor_.X;
    dy_ = static_cast<int64_t>(at.Y) - anchor_.Y;
    // The axis key keeps the larger component only.
    if (axis_) (std::llabs(dx_) >= std::llabs(dy_) ? dy_ : dx_) = 0;
}

void CFrameOperation::MoveItems(int64_t dx, int64_t dy) {
    for (Item& item : items_) {
        item.Width = 0;
        item.Height = 0;
        item.To = frame_placement::MoveRect(item.Start, dx, dy);
    }
}

void CFrameOperation::KeepInside(const CALayoutRect& limit) {
    const CALayoutRect bounds = TrackedBounds();
    const CALayoutRect inside = CFrameController::KeepRectInside(bounds, limit);
    const int64_t dx = int64_t{inside.Left} - bounds.Left;
    const int64_t dy = int64_t{inside.Top} - bounds.Top;
    if (dx == 0 && dy == 0) return;
    dx_ += dx;
    dy_ += dy;
    for (Item& item : items_) item.To = frame_placement::MoveRect(item.To, dx, dy);
}

int32_t CFrameOperation::Begin(const CFrameStepPoint& at, uint32_t keyFlags) {
    if (begun_) return kWrongState;
    if (items_.empty()) Reset();
    if (items_.empty()) return kNoFrameError;
    axis_ = kind_ != kResize && (keyFlags & kAxisKey) != 0;
    moved_.clear();
    for (const Item& item : items_) moved_.push_back(item.Frame);
    const CDocFrameTable& frames = controller_.GetFrameTable();
    const int32_t first = items_.front().Frame;
    anchorType_ = frames.GetFrameType(first);
    const CDocFrame* record = frames.GetFrame(first);
    charFrameBase_ = record != nullptr ? record->GetCharFrameBase() : 0;
    if (kind_ == kDuplicate) {
        // Copies of frames in a line are made by the text's copy, not here.
        const bool inLine = std::any_of(items_.begin(), items_.end(),
                                        [&](const Item& item) { return frames.GetFrameType(item.Frame) == kCharacterAnchor; });
        if (inLine) return kWrongState;
    }
    if (kind_ == kDrop) {
        // The drop point gives the frames their first place, in a box that takes them there: the
        // steps count from the page's origin, as the frames' rectangles count from the point.
        anchor_ = {0, 0, at.Page};
        axis_ = false;
        if (PlaceOverBoxes(at) != 0) {
            for (Item& item : items_) item.To = item.From;
            return kWrongState;
        }
        return BeginSteps(at);
    }
    anchor_ = at;
    box_ = {};
    const bool located = controller_.GetFrameAnchorBox(first, box_) != 0;
    const bool inside = located && std::all_of(items_.begin(), items_.end(),
                                               [&](const Item& item) { return Inside(box_.Limit, item.From); });
    if (kind_ == kDuplicate && !inside) return anchorType_ == kPageAnchor ? CFrameTracker::kOutsidePage
                                                                         : CFrameTracker::kNoParagraphBox;
    if (kind_ == kResize) {
        // A frame outside its box at the start may be resized anywhere on its page, but must
        // fit its box at the end.
        fits_ = inside;
        CALayoutManager& layout = controller_.GetLayoutManager();
        if (!fits_ && !layout.GetPageRect(at.Page, layout.GetPageStyle(at.Page), box_.Limit)) box_.Limit = items_.front().From;
    }
    return BeginSteps(at);
}

int32_t CFrameOperation::BeginSteps(const CFrameStepPoint& at) {
    begun_ = true;
    // A drop's frames stand where its first place put them.
    if (kind_ != kDrop) {
        dx_ = 0;
        dy_ = 0;
    }
    // Where the frames stand is accepted when their box holds them.
    accepted_ = kind_ == kDrop || std::all_of(items_.begin(), items_.end(), [&](const Item& item) {
                    return Inside(box_.Limit, item.To);
                });
    acceptedDx_ = dx_;
    acceptedDy_ = dy_;
    acceptedBox_ = box_;
    acceptedPoint_ = {at.X, at.Y};
    return 0;
}

int32_t CFrameOperation::PlaceOverBoxes(const CFrameStepPoint& at) {
    SetOffset(at);
    MoveItems(dx_, dy_);
    CFrameAnchorBox box;
    const int32_t refused =
        LocateMovedFramesBox(controller_, anchorType_, at.Page, {at.X, at.Y}, moved_, TrackedBounds(), box);
    if (refused != 0) return refused;
    if (anchorType_ == kCharacterAnchor) return PlaceInLine(at, box) ? 0 : kCharacterAnchorRefused;
    SetOffset(Clamped(at, box.Limit));
    MoveItems(dx_, dy_);
    KeepInside(box.Limit);
    box_ = box;
    return 0;
}

bool CFrameOperation::PlaceInLine(const CFrameStepPoint& at, const CFrameAnchorBox& box) {
    // The line is sought under the point held in the box's text; a point on the box's far edge
    // along the lines (its last unit) or past it takes the frame to its paragraph's last line,
    // after its text.
    const CALayoutPoint onText = InsideOf({at.X, at.Y}, box.Inner);
    CFrameLineBand line;
    if (controller_.GetLineAt(at.Page, onText, box.Key, false, line) == 0) return false;
    const bool pastEnd = box.Vertical ? int64_t{at.Y} >= int64_t{box.Inner.Bottom} - 1
                                      : int64_t{at.X} >= int64_t{box.Inner.Right} - 1;
    bool toEnd = false;
    CFrameLineBand last;
    if (pastEnd && controller_.GetLineAt(at.Page, onText, box.Key, true, last) != 0 && !(last.Band == line.Band)) {
        line = last;
        toEnd = true;
    }
    const CALayoutRect& band = line.Band;
    // The anchor goes to the line's start: its corner is where the line is checked and found.
    linePoint_ = box.Vertical ? CALayoutPoint{std::max(band.Left, band.Right - 1), box.Inner.Top}
                              : CALayoutPoint{box.Inner.Left, band.Top};
    if (controller_.CheckAnchorAtPoint(kCharacterAnchor, at.Page, linePoint_, box.Key) != 0) return false;
    Item& item = items_.front();
    const int64_t width = WidthOf(item.Start);
    const int64_t height = HeightOf(item.Start);
    const LinePlace place = LinePlaceOf(charFrameBase_, line.BaselineMode);
    int64_t left = 0;
    int64_t top = 0;
    box_ = box;
    if (box.Vertical) {
        // Lines run down the box from its top; across them the start edge is the right one.
        top = toEnd ? box.Inner.Bottom : box.Inner.Top;
        left = place == LinePlace::kStart   ? int64_t{band.Right} - width
               : place == LinePlace::kEnd   ? int64_t{band.Left}
                                            : int64_t{band.Left} + Half(WidthOf(band)) - Half(width);
        box_.Limit = {band.Left, box.Inner.Top, band.Right, box.Inner.Bottom};
    } else {
        left = toEnd ? box.Inner.Right : box.Inner.Left;
        top = place == LinePlace::kStart ? int64_t{band.Top}
              : place == LinePlace::kEnd ? int64_t{band.Bottom} - height
                                         : int64_t{band.Top} + Half(HeightOf(band)) - Half(height);
        box_.Limit = {box.Inner.Left, band.Top, box.Inner.Right, band.Bottom};
    }
    item.To = {plat::SaturateInt32(left), plat::SaturateInt32(top), plat::SaturateInt32(left + width),
               plat::SaturateInt32(top + height)};
    dx_ = int64_t{item.To.Left} - item.Start.Left;
    dy_ = int64_t{item.To.Top} - item.Start.Top;
    return true;
}

int32_t CFrameOperation::FollowMove(const CFrameStepPoint& at) {
    // The frames take places on the page they were taken from only: a point on another page
    // leaves them where they last stood.
    const int32_t refused = at.Page == anchor_.Page ? PlaceOverBoxes(at) : kWrongState;
    if (refused == 0) {
        accepted_ = true;
        acceptedDx_ = dx_;
        acceptedDy_ = dy_;
        acceptedBox_ = box_;
        acceptedPoint_ = anchorType_ == kCharacterAnchor ? linePoint_ : CALayoutPoint{at.X, at.Y};
        return 0;
    }
    // The frames go back to the last place they could stand.
    dx_ = acceptedDx_;
    dy_ = acceptedDy_;
    box_ = acceptedBox_;
    MoveItems(dx_, dy_);
    return refused == kWrongState ? kWrongState : 0;
}

int32_t CFrameOperation::FollowDuplicate(const CFrameStepPoint& at) {
    if (at.Page != anchor_.Page) return kWrongState;
    SetOffset(Clamped(at, box_.Limit));
    MoveItems(dx_, dy_);
    KeepInside(box_.Limit);
    return 0;
}

int32_t CFrameOperation::Track(const CFrameStepPoint& at, uint32_t keyFlags) { return Follow(at, keyFlags); }

int32_t CFrameOperation::Follow(const CFrameStepPoint& at, uint32_t keyFlags) {
    if (items_.empty()) return kNoFrameError;
    if (!begun_) return kWrongState;
    if (kind_ != kResize) {
        axis_ = kind_ != kDrop && (keyFlags & kAxisKey) != 0;
        return kind_ == kDuplicate ? FollowDuplicate(at) : FollowMove(at);
    }
    if (at.Page != anchor_.Page) return kWrongState;
    symmetric_ = (keyFlags & kCentreKey) != 0 ? 1 : 0;
    const int64_t dx = static_cast<int64_t>(at.X) - anchor_.X;
    const int64_t dy = static_cast<int64_t>(at.Y) - anchor_.Y;
    for (Item& item : items_) {
        item.Width = 0;
        item.Height = 0;
        item.To = Resized(item.From, plat::SaturateInt32(dx), plat::SaturateInt32(dy));
    }
    return 0;
}

int32_t CFrameOperation::EndChecks() const {
    const int32_t page = anchor_.Page;
    const bool bodyAnchors = anchorType_ == kPageAnchor || acceptedBox_.Key.Kind == layout_kind::kBody;
    if (bodyAnchors && PageHoldsOnlyMarkedParagraphs(controller_.GetLayoutManager(), page)) {
        return CFrameTracker::kNoUsableParagraph;
    }
    if (anchorType_ == kPageAnchor) return 0;
    if (anchorType_ == kCharacterAnchor) {
        return controller_.CheckAnchorAtPoint(kCharacterAnchor, page, acceptedPoint_, acceptedBox_.Key) != 0
                   ? kCharacterAnchorRefused
                   : 0;
    }
    // Each frame's anchor corner (top left; top right in vertical writing) lies in the box.
    const CALayoutRect& inner = acceptedBox_.Inner;
    const bool inside = std::all_of(items_.begin(), items_.end(), [&](const Item& item) {
        const int32_t x = acceptedBox_.Vertical ? item.To.Right - 1 : item.To.Left;
        return x >= inner.Left && x <= inner.Right && item.To.Top >= inner.Top && item.To.Top <= inner.Bottom;
    });
    if (inside) return 0;
    return kind_ == kDrop ? CFrameTracker::kOutsideAnchorBox : kOutsideAnchorBox;
}

int32_t CFrameOperation::End(const CFrameStepPoint& at, uint32_t keyFlags) {
    if (started_) FireGuidance(0);
    const int32_t result = Follow(at, keyFlags);
    if (result != 0) return result;
    if (kind_ == kResize) {
        if (!fits_) {
            CALayoutRect limit;
            const bool fitsNow = controller_.GetFramePageRect(items_.front().Frame, limit) != 0 &&
                                 Inside(limit, items_.front().To);
            if (!fitsNow) return kResizeDoesNotFit;
        }
        return 0;
    }
    if (kind_ == kMove && !accepted_) return kNoAcceptedPlace;
    if (const int32_t refused = EndChecks(); refused != 0) return refused;
    if (kind_ != kDuplicate) return 0;
    // Copy k stands k steps away: the first and the farthest copy bound them all. The steps
    // are taken in 64 bits, so a count or step past 32 bits is refused before any copy.
    const CALayoutPoint step = CopyStep();
    const CALayoutRect bounds = TrackedBounds();
    const CALayoutRect from{Shifted(bounds.Left, -dx_), Shifted(bounds.Top, -dy_), Shifted(bounds.Right, -dx_),
                            Shifted(bounds.Bottom, -dy_)};
    for (const int64_t n : {int64_t{1}, int64_t{copyCount_}}) {
        const int64_t sx = n * step.X;
        const int64_t sy = n * step.Y;
        const bool fits = int64_t{from.Left} + sx >= box_.Limit.Left && int64_t{from.Right} + sx <= box_.Limit.Right &&
                          int64_t{from.Top} + sy >= box_.Limit.Top && int64_t{from.Bottom} + sy <= box_.Limit.Bottom;
        if (!fits) return kCopiesDoNotFit;
    }
    return 0;
}

CALayoutRect CFrameOperation::Resized(const CALayoutRect& from, int32_t dx, int32_t dy) const {
    const HandleEdges edges = EdgesOf(handle_);
    CALayoutRect to = from;
    // An edge never passes the opposite one: the frame keeps the minimum size at least.
    if (edges.left) to.Left = std::min(Shifted(from.Left, dx), Shifted(from.Right, -int64_t{minWidth_}));
    if (edges.right) to.Right = std::max(Shifted(from.Right, dx), Shifted(from.Left, minWidth_));
    if (edges.top) to.Top = std::min(Shifted(from.Top, dy), Shifted(from.Bottom, -int64_t{minHeight_}));
    if (edges.bottom) to.Bottom = std::max(Shifted(from.Bottom, dy), Shifted(from.Top, minHeight_));
    // The moved edges stay in the box (a frame outside it at the start: on its page).
    const CALayoutRect& range = box_.Limit;
    if (edges.left) to.Left = std::max(to.Left, std::min(range.Left, from.Left));
    if (edges.right) to.Right = std::min(to.Right, std::max(range.Right, from.Right));
    if (edges.top) to.Top = std::max(to.Top, std::min(range.Top, from.Top));
    if (edges.bottom) to.Bottom = std::min(to.Bottom, std::max(range.Bottom, from.Bottom));
    const bool across = edges.left || edges.right;
    const bool down = edges.top || edges.bottom;
    if (symmetric_ != 0) {
        // About the centre: the opposite edge mirrors the moved one, the minimum kept.
        const auto mirrored = [](int32_t nearEdge, int32_t farEdge, int64_t moved, bool nearMoved, int32_t minimum) {
            const int64_t centre = int64_t{nearEdge} + Half(int64_t{farEdge} - nearEdge);
            const int64_t half = std::max<int64_t>(nearMoved ? centre - moved : moved - centre, (minimum + 1) / 2);
            return std::pair<int32_t, int32_t>{plat::SaturateInt32(centre - half), plat::SaturateInt32(centre + half)};
        };
        if (across) std::tie(to.Left, to.Right) = mirrored(from.Left, from.Right, edges.left ? to.Left : to.Right, edges.left, minWidth_);
        if (down) std::tie(to.Top, to.Bottom) = mirrored(from.Top, from.Bottom, edges.top ? to.Top : to.Bottom, edges.top, minHeight_);
    }
    if (proportional_ == 0 || from.Width() <= 0 || from.Height() <= 0) return to;
    // The proportions kept: the extent that changed the more (for its size) leads and the other
    // follows, from the fixed corner (a corner handle) or about the middle (an edge handle, or
    // a resize about the centre).
    const int64_t width = WidthOf(to);
    const int64_t height = HeightOf(to);
    const int64_t widthChange = std::llabs((width - from.Width()) * from.Height());
    const int64_t heightChange = std::llabs((height - from.Height()) * from.Width());
    // Stepped by keys, a corner follows the axis the keys moved it along the more: the other
    // counts as drawn in to its least extent, whatever the proportions of the steps.
    const bool keysLead = drag_ != 0 && across && down;
    const bool widthLeads =
        across && (!down || (keysLead ? std::abs(int64_t{dx}) >= std::abs(int64_t{dy}) : widthChange >= heightChange));
    const auto held = [](int64_t extent, int32_t minimum) {
        return static_cast<int32_t>(std::max<int64_t>(minimum, std::min<int64_t>(extent, INT32_MAX / 2)));
    };
    if (widthLeads) {
        const int32_t kept = held(width * from.Height() / from.Width(), minHeight_);
        if (!down || symmetric_ != 0) {
            to.Top = Shifted(from.Top, (int64_t{from.Height()} - kept) / 2);
            to.Bottom = Shifted(to.Top, kept);
        } else if (edges.top) {
            to.Top = Shifted(from.Bottom, -int64_t{kept});
        } else {
            to.Bottom = Shifted(from.Top, kept);
        }
    } else {
        const int32_t kept = held(height * from.Width() / from.Height(), minWidth_);
        if (!across || symmetric_ != 0) {
            to.Left = Shifted(from.Left, (int64_t{from.Width()} - kept) / 2);
            to.Right = Shifted(to.Left, kept);
        } else if (edges.left) {
            to.Left = Shifted(from.Right, -int64_t{kept});
        } else {
            to.Right = Shifted(from.Left, kept);
        }
    }
    return to;
}

int32_t CFrameOperation::ResizeTo(int32_t width, int32_t height, bool symmetric) {
    if (started_) FireGuidance(0);
    if (width < 1 || height < 1) return kBadSizeError;
    if (items_.empty()) Reset();
    if (items_.empty()) return kNoFrameError;
    width = std::max(width, minWidth_);
    height = std::max(height, minHeight_);
    symmetric_ = symmetric ? 1 : 0;
    std::vector<CALayoutRect> sized;
    sized.reserve(items_.size());
    for (const Item& item : items_) {
        int64_t left = item.From.Left;
        int64_t top = item.From.Top;
        if (symmetric) {
            left += (static_cast<int64_t>(item.From.Width()) - width) / 2;
            top += (static_cast<int64_t>(item.From.Height()) - height) / 2;
        }
        const CALayoutRect to{plat::SaturateInt32(left), plat::SaturateInt32(top), plat::SaturateInt32(left + width),
                              plat::SaturateInt32(top + height)};
        // A frame that stood in its box must stay in it; nothing is sized otherwise.
        CALayoutRect limit;
        if (controller_.GetFramePageRect(item.Frame, limit) != 0 && Inside(limit, item.From) && !Inside(limit, to)) {
            return kResizeDoesNotFit;
        }
        sized.push_back(to);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        items_[i].To = sized[i];
        items_[i].Width = width;
        items_[i].Height = height;
    }
    return 0;
}

CALayoutPoint CFrameOperation::CopyStep() const {
    if (items_.empty()) return {};
    const Item& first = items_.front();
    CALayoutPoint step{plat::SaturateInt32(int64_t{first.To.Left} - first.From.Left),
                       plat::SaturateInt32(int64_t{first.To.Top} - first.From.Top)};
    const CDocFrameTable& frames = controller_.GetFrameTable();
    const int16_t type = frames.GetFrameType(first.Frame);
    if (frames.GetHAlign(first.Frame) == kCentredAlignment) {
        if (type == kParagraphAnchor && controller_.IsFrameAnchorVertical(first.Frame)) {
            step.Y = 0;
        } else {
            step.X = 0;
        }
    }
    if (type == kPageAnchor && frames.GetVAlign(first.Frame) == kCentredAlignment) step.Y = 0;
    return step;
}

bool CFrameOperation::HasChange() const {
    return std::any_of(items_.begin(), items_.end(), [](const Item& item) { return !(item.To == item.From); });
}

int32_t CFrameOperation::Apply() {
    if (!HasChange()) return 0;
    // A layout box whose text runs past its last line keeps its extent along the lines: the
    // controller tells the host and nothing is resized.
    if (kind_ == kResize) {
        for (const Item& item : items_) {
            if (!(item.To == item.From) && controller_.CheckZoomRect(item.Frame, item.To, item.From) == 0) return 0;
        }
    }
    CDocFrameTable& frames = controller_.GetFrameTable();
    // Dropped frames came in with the paste's undo step.
    CUndoJournal* journal = kind_ != kDrop ? controller_.GetControl().GetUndoJournal() : nullptr;
    if (journal != nullptr) static_cast<void>(journal->StoreUndoStep());
    // Moving an anchor places the caret again, which steps the frame unit's feedback: the
    // operation takes no more steps from here on, and works on what it had.
    begun_ = false;
    const std::vector<Item> items = items_;
    const CFrameAnchorBox box = acceptedBox_;
    const int32_t page = anchor_.Page;
    for (const Item& item : items) {
        if (item.To == item.From) continue;
        const int32_t index = item.Frame;
        if (kind_ != kResize && frames.GetFrameType(index) == kCharacterAnchor) {
            // A frame in a line goes with its anchor into the line it was moved to.
            static_cast<void>(controller_.AnchorFrameAt(index, box.Key, page, box.Limit));
            controller_.RedrawFrame(index);
            continue;
        }
        const int64_t width =
            item.Width > 0 ? item.Width : frames.GetWidth(index) + WidthOf(item.To) - WidthOf(item.From);
        const int64_t height = item.Height > 0
                                   ? item.Height
                                   : frames.GetHeight(index) + HeightOf(item.To) - HeightOf(item.From);
        frames.SetSize(index, plat::SaturateInt32(std::max<int64_t>(width, 1)),
                       plat::SaturateInt32(std::max<int64_t>(height, 1)));
        controller_.PlaceFrameAtRect(index, item.From, item.To, box.Key);
        controller_.RedrawFrame(index);
    }
    items_.clear();
    return 1;
}

std::unique_ptr<CFrameOperation> MakeFrameOperation(CFrameController& controller, int32_t kind) {
    if (kind != CFrameOperation::kMove && kind != CFrameOperation::kResize && kind != CFrameOperation::kDuplicate &&
        kind != CFrameOperation::kDrop) {
        return nullptr;
    }
    return std::make_unique<CFrameOperation>(controller, kind);
}

}  // namespace vlk
