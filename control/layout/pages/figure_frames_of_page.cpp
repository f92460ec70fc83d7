// Figure frames that have no placed box (as after a load: a figure has no anchor in the text for
// the flow to meet) are placed once the text has flowed into their page: a body figure in the
// column under its top-left corner, a layout box's figure in its box, as the figure editor first
// placed them.

#include <cstdint>

#include "control/frames/doc_frame.h"
#include "control/frames/doc_frame_table.h"
#include "control/frames/figure_manager.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

void CALayoutManager::PlaceFigureFramesOfPage(int32_t page) {
    CFigureManager* figures = frameTable_ != nullptr ? frameTable_->GetFigureManager() : nullptr;
    if (figures == nullptr || frameTable_->GetKindCount(CDocFrame::kFigure) == 0) return;
    for (int32_t frame = 0; frame < frameTable_->GetSlotCount(); ++frame) {
        if (frameTable_->GetFrameKind(frame) != CDocFrame::kFigure) continue;
        const CDocFrame* record = frameTable_->GetFrame(frame);
        const int32_t figure = record != nullptr ? record->GetFigureNumber() : -1;
        const CFigureEntry* entry = figure >= 0 ? figures->GetFigureEntry(figure) : nullptr;
        if (entry == nullptr || entry->inUse == 0) continue;
        // A body figure goes into the column under its corner on its page; a layout box's figure
        // into its box on the page the box stands on. Footnote figures stand in no body column.
        const int32_t kind = entry->destination.kind;
        if ((kind != CFigureManager::kBody || entry->destination.id != page) && kind != CFigureManager::kLayoutBox) continue;
        const CALayoutObject* box = FindFrameObjectAnywhere(MakeFrameKey(frame));
        if (box == nullptr || (box->IsFrameRoot() == 0 && !IsParked(*box))) continue;
        CALayoutObject* target = nullptr;
        if (kind == CFigureManager::kLayoutBox) {
            target = FindObjectOnPageByKindAndNumber(page, layout_kind::kLayoutBoxFrame, entry->destination.id);
        } else if (FrameRect bounds; figures->GetFigureBounds(figure, bounds) != 0) {
            target = HitTestPage(page, bounds.left, bounds.top);
        }
        if (target == nullptr) continue;
        const int32_t line = target->GetFirstLine();
        const CAAreaLayout* area = target->GetAreaLayout();
        const CALayoutLine* first = area != nullptr ? area->GetLine(line) : nullptr;
        (void)PlaceTextFrame(frame, target, page, line, 0, first != nullptr ? first->Y : 0, 0);
    }
}

}  // namespace vlk
