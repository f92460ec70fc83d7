/*
 * Finds the layout record of the line under the cursor, grows line rectangles towards the table
 * rules around them, and draws guide lines. AdjustLineRect changes its rectangle in place, first
 * from the line's boundary and the neighbouring band, then by half a line pitch. DrawGuideLine
 * applies the same half pitch, which it gets from the page style through PageLinePitch, and limits
 * the result to a page or stage rectangle. The layout cursor is read where it stands, so callers
 * must have placed it on the line.
 */
#include "control/view/units/line_guides.h"

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/document/document_engine.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_manager.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/decorations/canvas_scopes.h"
#include "control/view/panes/view_settings.h"
#include "control/view/units/view_unit.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Red is the low byte of a colour here, so this is red, not blue.
constexpr plat::gfx::Colour kGuideColour = 0x0000FF;
constexpr int32_t kDottedPen = 2;

plat::gfx::Rect United(const plat::gfx::Rect& a, const plat::gfx::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

const CALayoutLine* RecordAt(const CALayoutCommonInterface& layout, int32_t line) {
    const CALayoutObject* object = layout.CurrentObject();
    const CAAreaLayout* area = object != nullptr ? object->GetAreaLayout() : nullptr;
    if (area == nullptr || line < 0 || line >= area->GetLastLineIndex()) return nullptr;
    return area->GetLine(line);
}

bool CrossesTable(const CALayoutLine* record) {
    return record != nullptr && record->Cells != nullptr && !record->Cells->Cells.empty();
}

}  // namespace

// A result of 0 is harmless to DrawGuideLine: half of it is 0, so the guide line falls on the
// line's own edge.
int32_t PageLinePitch(const CViewDrawContext& context) {
    if (context.control == nullptr || context.layout == nullptr) return 0;
    CALayoutManager* manager = GetLayoutManager(*context.control);
    CTextAreaContext* style = manager != nullptr ? manager->GetPageStyle(context.layout->PageIndex()) : nullptr;
    return style != nullptr ? style->GetPageLinePitch() : 0;
}

const CALayoutLine* CurrentLineRecord(const CALayoutCommonInterface& layout) {
    if (layout.Level() != walk_level::kLine) return nullptr;
    return RecordAt(layout, layout.LineIndex());
}

void AdjustLineRect(CALayoutCommonInterface& layout, const plat::gfx::Rect& box, int32_t cellWord,
                    int32_t linePitch, plat::gfx::Rect& rect) {
    const bool vertical = layout.IsVertical() != 0;
    if (layout.LineHasCells() != 0) {
        CALayoutRect inner;
        if (layout.GetObjectInnerRect(inner) != nullptr) {
            // Across the lines: before the box means above it, or right of it in vertical writing.
            const bool before = vertical ? rect.left >= box.right : rect.bottom <= box.top;
            // A line that overlaps the box in this direction is neither before nor after it, and
            // keeps its rectangle up to the half-pitch step.
            const bool after = vertical ? rect.right <= box.left : rect.top >= box.bottom;
            const int32_t line = layout.LineIndex();
            CALayoutRect band;
            if (before) {
                // Boundaries count from the side where the lines begin: the top, or the right edge
                // in vertical writing. With a boundary of 300, an inner.Top of 1000 puts the
                // bottom at 1300, and an inner.Right of 5000 puts the left at 4700.
                const int32_t edge = layout.GetLineBottomBoundary();
                (vertical ? rect.left : rect.bottom) = vertical ? inner.Right - edge : inner.Top + edge;
                if (CrossesTable(RecordAt(layout, line + 1)) && layout.GetNextLineBand(band) != nullptr) {
                    rect = United(rect, ToDrawRect(band));
                }
            } else if (after) {
                const int32_t edge = layout.GetLineTopBoundary();
                (vertical ? rect.right : rect.top) = vertical ? inner.Right - edge : inner.Top + edge;
                if (CrossesTable(RecordAt(layout, line - 1)) && layout.GetPrevLineBand(band) != nullptr) {
                    rect = United(rect, ToDrawRect(band));
                }
            }
        }
    }
    if (cellWord == -1) return;
    const int32_t half = linePitch / 2;
    if (vertical) {
        rect.right += half;
    } else {
        rect.top -= half;
    }
}

void DrawGuideLine(const CAULine& line, int32_t cellWord) {
    const CViewDrawContext& context = line.Context();
    if (context.settings == nullptr || context.canvas == nullptr || context.layout == nullptr) return;
    if ((context.settings->CurrentImageFamily().imageFlags & kImageGuideLine) == 0) return;
    plat::gfx::Rect reference;
    if (plat::LowHalf(cellWord) == 0) {
        const CAUPage* page = line.FindAncestor<CAUPage>();
        if (page == nullptr) return;
        reference = page->FrameInfo();
    } else {
        const CAUStage* stage = line.FindAncestor<CAUStage>();
        if (stage == nullptr) return;
        reference = stage->Rect();
    }
    const int32_t half = PageLinePitch(context) / 2;
    CRirCanvas& canvas = *context.canvas;
    // Both scopes last until the function returns, and the pen scope ends before the mode scope.
    const CanvasModeScope mode(canvas, CRirMode{plat::gfx::kRopCopy, 1, 0, plat::gfx::kWhite}, false);
    const CanvasPenScope pen(canvas, CRirPen{kDottedPen, 0, kGuideColour, false});
    if (!pen.IsSet()) return;
    if (context.layout->IsVertical() != 0) {
        // In vertical writing "before the line" is to its right. A right edge of 5000 with a half
        // pitch of 180 gives 5180, but a reference ending at 5100 holds it at 5100.
        const int32_t x = std::min(line.Rect().right + half, reference.right);
        static_cast<void>(canvas.DrawLine(x, reference.top, x, reference.bottom, false));  // drawing reports nothing
    } else {
        const int32_t y = std::max(line.Rect().top - half, reference.top);
        static_cast<void>(canvas.DrawLine(reference.left, y, reference.right, y, false));
    }
}

}  // namespace vlk
