// The layout cursor's free stretches of a line's band: the shape of a frame box narrows the
// bands of its own text, and the frame boxes the text of the current box flows around cut the
// band into free and occupied stretches (see layout_cursor.h).

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "control/frames/doc_frame_table.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_cursor.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/page_box_geometry.h"
#include "control/layout/pages/page_geometry.h"
#include "control/layout/pages/line_building_kit.h"
#include "platform/util/saturate.h"

namespace vlk {

namespace {

// Objects of these kinds in a page's main list never stand in a body column's text: the page
// root, footnote boxes, figures and the other page furniture.
constexpr std::initializer_list<int32_t> kPageListPassedOver = {1, 3, 9, 12, 13, 15, 17};
// Children of a box that its text does not avoid: ruled-line boxes, figures and kind 5.
constexpr std::initializer_list<int32_t> kChildrenPassedOver = {5, 11, 13};

bool IsOneOf(int32_t kind, std::initializer_list<int32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Whether `object` is the box or one of the boxes it stands in.
bool HoldsBox(const CALayoutObject& object, const CALayoutObject* box) {
    for (; box != nullptr; box = box->GetParent()) {
        if (box == &object) return true;
    }
    return false;
}

// What cutting the obstacles of one box's band needs.
struct ObstacleCut {
    const CALayoutManager& manager;
    std::function<int32_t(const CALayoutObject&)> frameType;
    const CALayoutObject* box;
    CALayoutRect flow;  // the box's flow rectangle, line coordinates
    bool vertical;
    int32_t paperWidth;
    CAStretchBand band;  // the line's band: x from the flow's left, y in line coordinates
    CAFreeStretchList& stretches;
    const CALineTable* table;
    const CALayoutLine* builtLine;  // the line being built: a row of cells widens its wrap bands

    // The extent an obstacle takes on the band of one stretch: the frame's wrap interval in
    // horizontal writing, its rectangle in vertical writing.
    bool Span(int32_t frame, const CALayoutRect& page, const CAStretchBand& stretchBand, CAStretchBand& out) const {
        const CALayoutRect line = ToLineCoordinates(page, vertical, paperWidth);
        out = {plat::SaturateInt32(int64_t{line.Left} - flow.Left), line.Top,
               plat::SaturateInt32(int64_t{line.Right} - flow.Left), line.Bottom};
        const CDocFrameTable* frames = manager.GetFrameTable();
        if (vertical || frames == nullptr) return true;
        // On a row of ruled-table cells the frame wraps against whole cells: the band reaches
        // from the start of the cell it starts in to the end of the cell it ends in.
        int32_t left = stretchBand.Left;
        int32_t right = stretchBand.Right;
        if (builtLine != nullptr) table->RowCellExtent(*builtLine, left, right);
        const FrameRect lineRect{plat::SaturateInt32(int64_t{left} + flow.Left), stretchBand.Top,
                                 plat::SaturateInt32(int64_t{right} + flow.Left), stretchBand.Bottom};
        int32_t start = 0;
        int32_t end = 0;
        if (frames->GetFrameBlockedSpan(frame, true, FramePoint{page.Left, page.Top}, lineRect, start, end) == 0)
            return false;
        out.Left = plat::SaturateInt32(int64_t{start} - flow.Left);
        out.Right = plat::SaturateInt32(int64_t{end} - flow.Left);
        return true;
    }

    int32_t CutList(CALayoutObjectList& list, std::initializer_list<int32_t> passedOver) const {
        int32_t change = 0;
        for (const std::unique_ptr<CALayoutObject>& object : list) {
            if (IsOneOf(object->Kind(), passedOver) || object->IsFrameBox() == 0 || HoldsBox(*object, box)) continue;
            const int32_t frame = object->GetKey().Number;
            // In-line frames stand in the text; frames waiting for their place stand nowhere.
            if (frameType(*object) == 0 || object->NeedsPlacement() != 0) continue;
            const CALayoutRect page = object->GetAbsoluteRect();
            const CALayoutRect line = ToLineCoordinates(page, vertical, paperWidth);
            if (line.Top >= band.Bottom || line.Bottom <= band.Top) continue;
            change += stretches.CutObstacle(band, frame, [&](const CAStretchBand& stretchBand, CAStretchBand& out) {
                return Span(frame, page, stretchBand, out);
            });
        }
        return change;
    }
};

// A frame box's own shape narrows the band of a line of its text to the part the shape
// covers: false when it covers nothing of the band.
bool NarrowToShape(const CALayoutManager& manager, const CALayoutObject& box, const CALayoutRect& flow, bool vertical,
                   int32_t paperWidth, CAStretchBand& band) {
    const CDocFrameTable* frames = manager.GetFrameTable();
    if (frames == nullptr) return true;
    // The band relative to the frame's top left corner in line coordinates.
    const CALayoutRect frame = ToLineCoordinates(box.GetAbsoluteRect(), vertical, paperWidth);
    const auto fromFrame = [](int64_t value, int32_t origin) { return plat::SaturateInt32(value - origin); };
    const FrameRect inFrame{fromFrame(int64_t{flow.Left} + band.Left, frame.Left), fromFrame(band.Top, frame.Top),
                            fromFrame(int64_t{flow.Left} + band.Right, frame.Left), fromFrame(band.Bottom, frame.Top)};
    FrameRect covered;
    if (frames->ClipBandToShape(box.GetKey().Number, !vertical, covered, inFrame) == 0) return false;
    // Only the extent along the line narrows: the band keeps its height for the obstacles.
    const int64_t offset = int64_t{frame.Left} - flow.Left;
    band.Left = plat::SaturateInt32(std::max<int64_t>(band.Left, covered.left + offset));
    band.Right = plat::SaturateInt32(std::min<int64_t>(band.Right, covered.right + offset));
    return band.Left < band.Right;
}

}  // namespace

int32_t CALayoutCursor::GetLineStretches(int32_t top, int32_t bottom, const CALayoutLine* line,
                                         CAFreeStretchList& stretches) {
    stretches.Clear();
    if (box_ == nullptr || kit_ == nullptr) return 1;
    // A band that starts inside the box is cut at its end: what lies below is the next box's.
    const int32_t height = flowRect_.Height();
    if (top < height && bottom > height) bottom = height;
    CAStretchBand band{0, plat::SaturateInt32(int64_t{flowRect_.Top} + top), flowRect_.Width(),
                       plat::SaturateInt32(int64_t{flowRect_.Top} + bottom)};
    // Only vertical writing needs the paper's width to turn rectangles into line coordinates.
    const bool vertical = IsVerticalWriting() != 0;
    const int32_t paperWidth = vertical ? ReadPageStyleValues(kit_->Context()).PaperWidth : 0;
    // A band below the box is left whole: the fit test ends the box there.
    if (box_->IsFrameBox() != 0 && top < height &&
        !NarrowToShape(manager_, *box_, flowRect_, vertical, paperWidth, band)) {
        return 0;
    }
    stretches.AddFullStretch(band.Left, band.Right);
    const auto frameType = [this](const CALayoutObject& object) { return manager_.FrameTypeOf(object); };
    const ObstacleCut cut{manager_, frameType, box_, flowRect_, vertical, paperWidth, band, stretches,
                          &area_.Table(), line};
    int32_t free = 1;
    if (box_->Kind() == layout_kind::kBody) {
        if (CALayoutPage* page = manager_.GetPage(page_)) free += cut.CutList(page->MainList, kPageListPassedOver);
    }
    if (box_->HasChildren() != 0) free += cut.CutList(box_->GetChildren(), kChildrenPassedOver);
    // Nothing stands in the band and no shape narrows it: the line takes the whole width.
    if (stretches.Count() == 1 && stretches.Stretches().front() == CAFreeStretch{0, flowRect_.Width()})
        stretches.Clear();
    return free == 0 ? 0 : 1;
}

}  // namespace vlk
