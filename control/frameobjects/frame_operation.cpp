// A frame operation: the selected frames moved or resized step by step, then applied.

#include "control/frameobjects/frame_operation.h"

#include <algorithm>
#include <cstdlib>

#include "control/core/shell/control_events.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_tracker.h"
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

// Alignments and anchor types as the frame table stores them.
constexpr int16_t kCentredAlignment = 1;
constexpr int16_t kParagraphAnchor = 1;
constexpr int16_t kPageAnchor = 2;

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
    started_ = true;
    if (kind_ == kResize) {
        FireGuidance(proportional_ != 0 ? kProportionalResizeGuidance : kResizeGuidance);
    } else {
        FireGuidance(inOperation ? kMoveInOperationGuidance : kMoveGuidance);
    }
}

void CFrameOperation::SetMinimumSize(int32_t width, int32_t height) {
    minWidth_ = std::max(width, 1);
    minHeight_ = std::max(height, 1);
}

void CFrameOperation::Reset() {
    items_.clear();
    begun_ = false;
    symmetric_ = 0;
    const CALayoutManager& layout = controller_.GetLayoutManager();
    for (const int32_t frame : controller_.GetFrameSelection().Ids()) {
        CALayoutRect rect;
        if (layout.GetFrameRect(frame, rect) != 0) items_.push_back({frame, rect, rect});
    }
}

void CFrameOperation::SetHandle(int32_t number) {
    if (number >= kFirstHandle && number <= kLastHandle) handle_ = number;
}

int32_t CFrameOperation::Begin(const CFrameStepPoint& at, uint32_t /*keyFlags*/) {
    if (begun_) return kWrongState;
    if (items_.empty()) Reset();
    if (items_.empty()) return kNoFrameError;
    anchor_ = at;
    begun_ = true;
    accepted_ = false;
    acceptedDx_ = 0;
    acceptedDy_ = 0;
    if (kind_ == kMove) {
        // The steps that follow allocate nothing: the moved frames are listed once.
        moved_.clear();
        for (const Item& item : items_) moved_.push_back(item.Frame);
        // Where the frames stand is accepted when the box of the first one's anchor holds them.
        const int32_t first = items_.front().Frame;
        anchorType_ = controller_.GetFrameTable().GetFrameType(first);
        CALayoutRect limit;
        accepted_ = controller_.GetFramePageRect(first, limit) != 0 &&
                    std::all_of(items_.begin(), items_.end(), [&](const Item& item) {
                        return item.From.Left >= limit.Left && item.From.Top >= limit.Top &&
                               item.From.Right <= limit.Right && item.From.Bottom <= limit.Bottom;
                    });
    }
    return 0;
}

void CFrameOperation::MoveItems(int64_t dx, int64_t dy) {
    for (Item& item : items_) {
        item.Width = 0;
        item.Height = 0;
        item.To = {Shifted(item.From.Left, dx), Shifted(item.From.Top, dy), Shifted(item.From.Right, dx),
                   Shifted(item.From.Bottom, dy)};
    }
}

int32_t CFrameOperation::FollowMove(const CFrameStepPoint& at, int64_t dx, int64_t dy) {
    MoveItems(dx, dy);
    CALayoutRect bounds = items_.front().To;
    for (const Item& item : items_) {
        bounds = {std::min(bounds.Left, item.To.Left), std::min(bounds.Top, item.To.Top),
                  std::max(bounds.Right, item.To.Right), std::max(bounds.Bottom, item.To.Bottom)};
    }
    CFrameAnchorBox box;
    const int32_t refused = LocateMovedFramesBox(controller_, anchorType_, at.Page, {at.X, at.Y}, moved_, bounds, box);
    if (refused == 0) {
        accepted_ = true;
        acceptedDx_ = dx;
        acceptedDy_ = dy;
        return 0;
    }
    // The frames go back to the last place they could stand.
    MoveItems(acceptedDx_, acceptedDy_);
    return refused == kWrongState ? kWrongState : 0;
}

int32_t CFrameOperation::Track(const CFrameStepPoint& at, uint32_t /*keyFlags*/) { return Follow(at); }

int32_t CFrameOperation::End(const CFrameStepPoint& at, uint32_t /*keyFlags*/) {
    if (started_) FireGuidance(0);
    const int32_t result = Follow(at);
    if (result == 0 && kind_ == kMove && !accepted_) return kNoAcceptedPlace;
    return result;
}

int32_t CFrameOperation::Follow(const CFrameStepPoint& at) {
    if (items_.empty()) return kNoFrameError;
    if (!begun_) return kWrongState;
    const int64_t dx = static_cast<int64_t>(at.X) - anchor_.X;
    const int64_t dy = static_cast<int64_t>(at.Y) - anchor_.Y;
    if (kind_ == kMove) return FollowMove(at, dx, dy);
    for (Item& item : items_) {
        item.Width = 0;
        item.Height = 0;
        item.To = Resized(item.From, plat::SaturateInt32(dx), plat::SaturateInt32(dy));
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
    const bool across = edges.left || edges.right;
    const bool down = edges.top || edges.bottom;
    if (proportional_ == 0 || from.Width() <= 0 || from.Height() <= 0) return to;
    // The proportions kept: the extent that changed the more (for its size) leads and the other
    // follows, from the fixed corner (a corner handle) or about the middle (an edge handle).
    const int64_t width = WidthOf(to);
    const int64_t height = HeightOf(to);
    const int64_t widthChange = std::llabs((width - from.Width()) * from.Height());
    const int64_t heightChange = std::llabs((height - from.Height()) * from.Width());
    const bool widthLeads = across && (!down || widthChange >= heightChange);
    const auto held = [](int64_t extent, int32_t minimum) {
        return static_cast<int32_t>(std::max<int64_t>(minimum, std::min<int64_t>(extent, INT32_MAX / 2)));
    };
    if (widthLeads) {
        const int32_t kept = held(width * from.Height() / from.Width(), minHeight_);
        if (!down) {
            to.Top = Shifted(from.Top, (int64_t{from.Height()} - kept) / 2);
            to.Bottom = Shifted(to.Top, kept);
        } else if (edges.top) {
            to.Top = Shifted(from.Bottom, -int64_t{kept});
        } else {
            to.Bottom = Shifted(from.Top, kept);
        }
    } else {
        const int32_t kept = held(height * from.Width() / from.Height(), minWidth_);
        if (!across) {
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
    for (Item& item : items_) {
        int64_t left = item.From.Left;
        int64_t top = item.From.Top;
        if (symmetric) {
            left += (static_cast<int64_t>(item.From.Width()) - width) / 2;
            top += (static_cast<int64_t>(item.From.Height()) - height) / 2;
        }
        item.To = {plat::SaturateInt32(left), plat::SaturateInt32(top), plat::SaturateInt32(left + width),
                   plat::SaturateInt32(top + height)};
        item.Width = width;
        item.Height = height;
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
    if (CUndoJournal* journal = controller_.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    for (const Item& item : items_) {
        if (item.To == item.From) continue;
        const int32_t index = item.Frame;
        const int64_t width =
            item.Width > 0 ? item.Width : frames.GetWidth(index) + WidthOf(item.To) - WidthOf(item.From);
        const int64_t height = item.Height > 0
                                   ? item.Height
                                   : frames.GetHeight(index) + HeightOf(item.To) - HeightOf(item.From);
        const FramePoint offset{Shifted(frames.GetHOffset(index), static_cast<int64_t>(item.To.Left) - item.From.Left),
                                Shifted(frames.GetVOffset(index), static_cast<int64_t>(item.To.Top) - item.From.Top)};
        frames.SetOffset(index, offset);
        frames.SetSize(index, plat::SaturateInt32(std::max<int64_t>(width, 1)),
                       plat::SaturateInt32(std::max<int64_t>(height, 1)));
        static_cast<void>(controller_.RelayoutFrame(index));  // 0 for a frame without a box
        controller_.RedrawFrame(index);
    }
    items_.clear();
    begun_ = false;
    return 1;
}

std::unique_ptr<CFrameOperation> MakeFrameOperation(CFrameController& controller, int32_t kind) {
    if (kind != CFrameOperation::kMove && kind != CFrameOperation::kResize) return nullptr;
    return std::make_unique<CFrameOperation>(controller, kind);
}

}  // namespace vlk
