// The page layout's part in saving and loading a whole document (see document_pagination.h).

#include "control/document/document_pagination.h"

#include "control/document/document_model.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

bool HoldsFiguresInFrames(CDocFrameTable& frames) {
    FrameIterator iterator;
    if (frames.NextFrame(iterator, 0) == 0) return false;
    const CFigureManager* figures = frames.GetFigureManager();
    return figures != nullptr && figures->GetFigureCount() > 0;
}

}  // namespace

void PaginateBeforeSave(CDocumentModel& model) {
    CALayoutManager* manager = model.GetLayoutManager();
    CDocFrameTable* frames = model.GetFrameTable();
    if (manager == nullptr || frames == nullptr || !HoldsFiguresInFrames(*frames)) return;
    (void)manager->LayoutAll();  // a pagination that stops early leaves the save as it is
}

void ClearPaginationBeforeLoad(CDocumentModel& model) {
    CALayoutManager* manager = model.GetLayoutManager();
    if (manager == nullptr) return;
    (void)manager->ClearPagination();  // always 1
    // A paper that cannot be laid out now is laid out again when the load restarts the pagination.
    (void)manager->LayoutPapersTo(0, 0);
}

void RestartPaginationAfterLoad(CDocumentModel& model) {
    CALayoutManager* manager = model.GetLayoutManager();
    if (manager == nullptr) return;
    (void)manager->ResetLayout(0);  // pages are laid out on demand from here
}

}  // namespace vlk
