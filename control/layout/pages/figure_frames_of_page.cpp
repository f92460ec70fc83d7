// Figure frames of the body that have no placed box (as after a load: a figure has no anchor in
// the text for the flow to meet) are placed once the text has flowed into their page, in the body
// column under their figure's top-left corner, as the figure editor first placed them.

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
        // Figures of layout boxes and footnotes stand in those boxes' text, not on the body's page.
        if (entry == nullptr || entry->inUse == 0 || entry->destination.kind != 0 || entry->destination.id != page) continue;
        const CALayoutObject* box = FindFrameObjectAnywhere(MakeFrameKey(frame));
        if (box == nullptr || (box->IsFrameRoot() == 0 && !IsParked(*box))) continue;
        FrameRect bounds;
        CALayoutObject* target = figures->GetFigureBounds(figure, bounds) != 0 ? HitTestPage(page, bounds.left, bounds.top) : nullptr;
        if (target == nullptr) continue;
        const int32_t line = target->GetFirstLine();
        const CAAreaLayout* area = target->GetAreaLayout();
        const CALayoutLine* first = area != nullptr ? area->GetLine(line) : nullptr;
        (void)PlaceTextFrame(frame, target, page, line, 0, first != nullptr ? first->Y : 0, 0);
    }
}

}  // namespace vlk
