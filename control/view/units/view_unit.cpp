// The walk of the view units, their visibility test and the unit factory.

#include "control/view/units/view_unit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "control/layout/pages/layout_interface.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/objects/view_object_units.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/line_guides.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kFrameMargin = 64;  // logical units around a frame that still count as inside

// Saturating: rectangles of a damaged layout may lie at the ends of the 32-bit range.
int32_t Moved(int32_t value, int32_t by) {
    // The sum is formed in 64 bits, so INT32_MAX - 10 moved by 64 stops at INT32_MAX instead of
    // overflowing.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + by, INT32_MIN, INT32_MAX));
}

plat::gfx::Rect Inflated(const plat::gfx::Rect& rect, int32_t dx, int32_t dy) {
    return {Moved(rect.left, -dx), Moved(rect.top, -dy), Moved(rect.right, dx), Moved(rect.bottom, dy)};
}

// A strict test rejects rectangles that only touch; the other rejects only those apart.
bool Reaches(const plat::gfx::Rect& item, const plat::gfx::Rect& area, bool strict) {
    // With an item's bottom and the area's top both at 500, the strict test rejects the item and
    // the other accepts it.
    if (strict) {
        return !(item.left >= area.right || area.left >= item.right || item.top >= area.bottom ||
                 area.top >= item.bottom);
    }
    return !(item.right < area.left || area.right < item.left || item.bottom < area.top || area.bottom < item.top);
}

}  // namespace

CAVUnit::CAVUnit(CViewDrawContext& context, CAVUnit* parent, const plat::gfx::Rect& rect)
    : context_(context), parent_(parent), rect_(rect) {}

// A hidden frame silences only DrawSelf; the children are still walked. Each child that uses this
// Draw makes the same test for itself.
int32_t CAVUnit::Draw() {
    if (AllFramesShown()) DrawSelf();
    return WalkChildren();
}

// All units share one cursor. A child's Draw moves it through the child's own items, so it must be
// back on the child's item when that Draw returns; otherwise AfterChild and Next would continue
// from the wrong place.
int32_t CAVUnit::WalkChildren() {
    CALayoutCommonInterface* layout = context_.layout;
    if (layout == nullptr || layout->First() == 0) return 0;
    do {
        const int32_t kind = layout->Level();
        CALayoutRect item;
        if (layout->GetUnitRect(item) != nullptr) {
            const plat::gfx::Rect rect = ToDrawRect(item);
            if (AcceptChild(kind, rect, kind != unit_kind::kLine ? 1 : 0) != 0) {
                const std::unique_ptr<CAVUnit> child(CreateChild(kind, rect));
                if (child) child->Draw();
            }
        }
        // Runs even for items that were rejected or could not be made, so a unit that waits for
        // its last line still sees it.
        AfterChild(kind);
    } while (layout->Next() != 0);
    return 0;
}

int CAVUnit::AcceptChild(int32_t kind, const plat::gfx::Rect& rect, int strict) {
    const CViewDrawContext& context = context_;
    // Without both rectangles there is no area to test against, and every item is accepted.
    if (context.paperRect == nullptr || context.deviceRect == nullptr) return 1;
    plat::gfx::Rect item = rect;
    if (kind == unit_kind::kLine && context.layout != nullptr && context.settings != nullptr &&
        (context.settings->Current().lineFlags & kLineRuledLines) != 0) {
        // This must come before the conversion below, because the paper rectangle and the line
        // boundaries are in layout coordinates. The cell word -1 leaves out the half-pitch step,
        // so the pitch of 0 is not used.
        AdjustLineRect(*context.layout, *context.paperRect, -1, 0, item);
    }
    const plat::gfx::Rect* area = context.paperRect;
    if (context.grow != 0 && context.canvas != nullptr) {
        plat::gfx::Rect device;
        // A rectangle the canvas cannot convert is drawn rather than lost.
        if (context.canvas->LogicalToDeviceRect(item, device) == 0) return 1;
        item = device;
        if (kind == unit_kind::kLine && context.layout != nullptr && CurrentLineRecord(*context.layout) == nullptr) {
            // Added after the conversion, so the 1 is a device pixel at every zoom.
            item = Inflated(item, 1, 1);
        }
        if (kind == unit_kind::kFrame) {
            plat::gfx::Size margin;
            // The margin is in logical units and has to be scaled before it can be added to a
            // device rectangle.
            if (context.canvas->LogicalToDeviceSize({kFrameMargin, kFrameMargin}, margin) == 0) return 1;
            item = Inflated(item, margin.width, margin.height);
        }
        area = context.deviceRect;
    } else if (kind == unit_kind::kFrame) {
        // A frame ending at 1000 still reaches an area starting at 1050, since its right edge
        // counts as 1064.
        item = Inflated(item, kFrameMargin, kFrameMargin);
    }
    return Reaches(item, *area, strict != 0) ? 1 : 0;
}

void CAVUnit::AfterChild(int32_t /*kind*/) {}

// The caller owns the returned unit; WalkChildren holds it in a unique_ptr, so it is gone before
// AfterChild runs. The new unit keeps a pointer to this one as its parent and must not outlive it.
CAVUnit* CAVUnit::CreateChild(int32_t kind, const plat::gfx::Rect& rect) {
    try {
        switch (kind) {
            case unit_kind::kPage:
                return new CAUPage(context_, this, rect);
            case unit_kind::kPageRoot:
            case unit_kind::kStage:
                return new CAUStage(context_, this, rect);
            case unit_kind::kLine:
                return new CAULine(context_, this, rect);
            case unit_kind::kObject:
                return new CAUObject(context_, this, rect);
            case unit_kind::kDiagram:
                return new CAUDiagram(context_, this, rect);
            case unit_kind::kFrame:
                return new CAUFrame(context_, this, rect);
            case unit_kind::kFigure:
                return new CAUFigure(context_, this, rect);
            case unit_kind::kDrawLine:
                return new CAUDrawLine(context_, this, rect);
            default:
                return new CAUDummy(context_, this, rect);
        }
    } catch (const plat::CMemoryException&) {
        // Only running out of memory is absorbed, in the library's form and the standard one. Any
        // other exception from a constructor leaves the walk.
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The search starts at the parent, so a frame unit's own setting does not count for itself here.
// One hidden frame at any depth above is enough for false.
bool CAVUnit::AllFramesShown() const {
    for (const CAVUnit* unit = parent_; unit != nullptr; unit = unit->parent_) {
        const auto* frame = dynamic_cast<const CAUFrame*>(unit);
        if (frame != nullptr && !frame->IsFrameShown()) return false;
    }
    return true;
}

}  // namespace vlk
