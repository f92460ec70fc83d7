// The redraw of what the view shows, asked by the line cursor after changes that reach beyond
// the lines it re-laid out.
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

void CParaCursor::RedrawShownPages() {
    CEditPublic* root = state_.GetEditRoot();
    if (root == nullptr) return;
    IEditViewSite& view = root->ViewSite();
    if (state_.IsDraftView()) {
        view.RedrawView(0);
        return;
    }
    int32_t firstPaper = 0;
    int32_t lastPaper = 0;
    if (!view.GetShownPapers(firstPaper, lastPaper) || firstPaper < 0 || lastPaper < firstPaper) return;
    CALayoutManager& manager = state_.GetLayoutManager();
    const int32_t firstPage = manager.PaperToPage(firstPaper);
    const int32_t lastPage = manager.PaperToPage(lastPaper) + manager.GetPaperPageCount(lastPaper) - 1;
    for (int32_t page = firstPage; page <= lastPage && manager.GetPage(page) != nullptr; ++page) view.RedrawPage(page);
}

}  // namespace vlk
