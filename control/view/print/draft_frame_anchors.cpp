/*
 * Puts a small picture at the inline place of the figure frames whose anchor lines a paint band
 * takes in. The work goes in two passes: the frames the collector finds are first turned into
 * device points while the canvas still maps logical units, then the canvas goes over to pixels and
 * the picture is drawn at each stored point. A band without such points leaves the canvas mapping
 * untouched.
 */
#include "control/view/print/draft_frame_anchors.h"

#include <vector>

#include "control/layout/line_records.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/line_collector.h"
#include "control/view/canvas/canvas_scopes.h"
#include "control/view/canvas/rir_canvas.h"
#include "control/view/feedback/anchor_glyph.h"
#include "control/view/panes/view_settings.h"
#include "control/view/print/draft_block_drawer.h"
#include "control/view/print/draft_separators.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

constexpr plat::gfx::Colour kGlyphInk = 0x000000;

// The picture with its top-left corner at a pixel of the canvas.
void DrawGlyph(CRirCanvas& canvas, plat::gfx::Point corner) {
    ForEachAnchorGlyphRun(corner, [&canvas](const plat::gfx::Rect& run) {
        static_cast<void>(canvas.FillRectColour(run, kGlyphInk, 0, false, false));  // drawing reports nothing
    });
}

}  // namespace

int32_t DrawDraftFrameAnchors(CALayoutManager& manager, const CDraftBlockCanvas& draw, const CALayoutRect& band,
                              int16_t areaId) {
    if (draw.canvas == nullptr || draw.settings == nullptr || (draw.settings->Draft().draftFlags & kDraftFigureMark) == 0) {
        return 0;
    }
    CAAreaLayout* area = manager.GetAreaLayoutById(areaId);
    CALineCollector collector;
    if (area == nullptr || collector.CollectInRect(manager, band, 1, areaId, layout_kind::kFigureFrame) == 0) return 0;
    CRirCanvas& canvas = *draw.canvas;
    // Where each mark stands in pixels, found before the canvas goes over to pixels.
    std::vector<plat::gfx::Point> corners;
    for (int32_t frame = collector.First(); frame != -1; frame = collector.Next()) {
        const int32_t line = collector.GetAnchorLine();
        // A frame with a negative anchor line gets no record here and is skipped, just as one
        // anchored in a hidden paragraph is.
        const CALayoutLine* record = line >= 0 ? area->GetLine(line) : nullptr;
        if (record == nullptr || IsDraftHiddenParagraph(record->Flags, *draw.settings)) continue;
        // The sums are made in 64 bits and then clamped, so a position near the int32 limit stays
        // at that limit instead of wrapping to the other side.
        const plat::gfx::Point at{plat::SaturateInt32(int64_t{collector.GetInlinePosition()} + draw.corner.x),
                                  plat::SaturateInt32(int64_t{area->LinesAt(line).GetLineDraftY(line)} + draw.corner.y)};
        plat::gfx::Point device;
        // A point that cannot be converted is dropped, so the returned count leaves it out as
        // well.
        if (canvas.LogicalToDevicePoint(at, device) != 0) corners.push_back(device);
    }
    if (corners.empty()) return 0;
    // The scope lasts until the return. It must stay below the loop above, whose conversions need
    // the logical mapping.
    const CanvasPixelScope pixels(canvas);
    if (!pixels.IsReady()) return 0;
    for (const plat::gfx::Point corner : corners) DrawGlyph(canvas, corner);
    return static_cast<int32_t>(corners.size());
}

}  // namespace vlk
