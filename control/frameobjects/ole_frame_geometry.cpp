// The geometry of embedded-object frames (see frame_controller.h): a frame zoomed by percentages
// of its object's natural extent, fitted into a rectangle keeping its proportions, and the test
// of a rectangle a frame may be resized to. Each change is one undo step; the item's
// presentation follows its frame.

#include <cmath>
#include <cstdint>
#include <utility>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/client_document.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr int16_t kTypePage = 2;
constexpr int16_t kTypeArea = 1;

int32_t Truncated(double value) {
    if (!(value > -2147483648.0)) return INT32_MIN;
    if (!(value < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(std::trunc(value));
}

plat::gfx::Size Turned(plat::gfx::Size size, bool rotated) {
    return rotated ? plat::gfx::Size{size.height, size.width} : size;
}

}  // namespace

int CFrameController::CanResizeFrameTo(int32_t frame, CALayoutRect& rect) const {
    CALayoutRect current;
    if (layout_.GetFrameRect(frame, current) == 0) return 0;
    if (rect == current) return 0;
    const int16_t type = frames_.GetFrameType(frame);
    if (type == kTypePage) return 1;
    CALayoutRect placement;
    if (GetFramePageRect(frame, placement) == 0) return 0;
    if (placement.Width() < rect.Width() || placement.Height() < rect.Height()) return 0;
    if (type == kTypeArea) rect = KeepRectInside(rect, placement);
    return 1;
}

bool CFrameController::SizeOleFrame(int32_t frame, const CALayoutRect& from, const CALayoutRect& to) {
    // The frame's own size differs from its laid-out rectangle by what the layout adds around it.
    int32_t width = 0;
    int32_t height = 0;
    frames_.GetFrameSize(frame, width, height);
    const int64_t newWidth = int64_t{width} + to.Width() - from.Width();
    const int64_t newHeight = int64_t{height} + to.Height() - from.Height();
    frames_.SetSize(frame, plat::SaturateInt32(newWidth < 1 ? 1 : newWidth), plat::SaturateInt32(newHeight < 1 ? 1 : newHeight));
    PlaceFrameAtRect(frame, from, to);
    CALayoutRect placed;
    return layout_.GetFrameRect(frame, placed) != 0;
}

int CFrameController::ZoomFrameToRect(int32_t frame, CALayoutRect& rect) {
    CVadFrameInfo* item = GetFrameOleItem(frame);
    CALayoutRect old;
    if (item == nullptr || layout_.GetFrameRect(frame, old) == 0) return 0;
    CALayoutRect target = rect;
    if (old.Width() <= 0 || old.Height() <= 0 || CanResizeFrameTo(frame, target) == 0) {
        rect = old;
        return 0;
    }
    // The frame keeps its shape: the direction that would grow the more is cut to the other's
    // ratio and the rectangle centred along it.
    const double ex = static_cast<double>(target.Width()) / old.Width();
    const double ey = static_cast<double>(target.Height()) / old.Height();
    if (ex > ey) {
        const int32_t width = Truncated(old.Width() * ey);
        target.Left = plat::SaturateInt32(target.Left + (int64_t{target.Right} - width - target.Left) / 2);
        target.Right = plat::SaturateInt32(int64_t{target.Left} + width);
    } else {
        const int32_t height = Truncated(old.Height() * ex);
        target.Top = plat::SaturateInt32(target.Top + (int64_t{target.Bottom} - height - target.Top) / 2);
        target.Bottom = plat::SaturateInt32(int64_t{target.Top} + height);
    }
    if (target.Width() <= 0 || target.Height() <= 0) {
        rect = old;
        return 0;
    }
    if (CUndoJournal* journal = control_.GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    if (!ResizeFrameByType(frame, old, target)) {
        rect = old;
        return 0;
    }
    CALayoutRect placed;
    static_cast<void>(layout_.GetFrameRect(frame, placed));
    RescaleOleFrameItem(frame, {old.Width(), old.Height()}, {placed.Width(), placed.Height()},
                        CVadFrameInfo::kRescaleBySmallerRatio);
    RedrawFrame(frame);
    rect = placed;
    return 1;
}

int CFrameController::ZoomFrame(int32_t frame, int32_t percentX, int32_t percentY) {
    CUndoJournal* journal = control_.GetUndoJournal();
    CVadFrameInfo* item = GetFrameOleItem(frame);
    CALayoutRect old;
    if (journal == nullptr || item == nullptr || layout_.GetFrameRect(frame, old) == 0) return 0;
    // A turned object's extents run across its frame: they are taken in the frame's directions.
    const bool rotated = item->IsRotated();
    const plat::gfx::Size natural = Turned(item->GetNaturalExtent(), rotated);
    const plat::gfx::Size shown = Turned(item->GetSavedExtent(), rotated);
    // Without a presentation extent the frame has no scale to the object.
    if (shown.width <= 0 || shown.height <= 0) return 0;
    // The percentages are of the object's own width and height.
    if (rotated) std::swap(percentX, percentY);
    const double targetX = std::trunc(natural.width * static_cast<double>(percentX) * 0.01);
    const double targetY = std::trunc(natural.height * static_cast<double>(percentY) * 0.01);
    int32_t width = Truncated(targetX * old.Width() / shown.width);
    int32_t height = Truncated(targetY * old.Height() / shown.height);
    if (width <= 0 || height <= 0) return 0;
    CALayoutRect placement;
    if (GetFramePageRect(frame, placement) != 0) {
        static_cast<void>(FitSizeToBlock(placement, width, height, kFitWidth | kFitHeight));
    }
    static_cast<void>(journal->StoreUndoStep());
    const CALayoutRect target{old.Left, old.Top, plat::SaturateInt32(int64_t{old.Left} + width),
                              plat::SaturateInt32(int64_t{old.Top} + height)};
    if (!SizeOleFrame(frame, old, target)) return 0;
    RescaleOleFrameItem(frame, {old.Width(), old.Height()}, {width, height}, CVadFrameInfo::kRescaleByWidth);
    RedrawFrame(frame);
    return 1;
}

}  // namespace vlk
