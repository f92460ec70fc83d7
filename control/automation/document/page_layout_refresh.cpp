/*
 * Lays the document out again and brings the edit view back in step with the result. Both refresh
 * functions share one routine and differ only in the page it restarts from, the caret's page or
 * page 0. CaretPage is separate: it places the caret again and then reads its page.
 */
#include "control/automation/document/page_layout_refresh.h"

#include "control/core/shell/control_redraw.h"
#include "control/core/shell/vireon_control.h"
#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/text_pos.h"
#include "control/layout/pages/layout_manager.h"
#include "control/window/tiles/sheet_redraw.h"

namespace vlk {

namespace {

void RelayOutFrom(CVireonControl& control, bool fromCaret) {
    CEditPublic* root = FindEditRoot(control);
    int32_t page = 0;
    if (root != nullptr && fromCaret) {
        // The page is read before the layout is reset; without an edit root, or for a whole
        // relayout, it stays 0.
        CTextPos caret;
        root->GetCaret().CopyPos(caret);
        page = caret.Page;
    }
    if (CALayoutManager* manager = GetLayoutManager(control)) static_cast<void>(manager->ResetLayout(page));
    if (root != nullptr) root->OnLayoutReset();
    RedrawAllSheets(control, kNoPaperLimit);
    // The layout is reset and the sheets are redrawn even without an edit root; the steps below
    // need one.
    if (root == nullptr) return;
    root->SyncViewState();
    // A caret that cannot be placed again stays where the layout left it.
    static_cast<void>(root->GetCaret().RefreshCaret());
    root->GetCaret().DropCurrentRange();
    const IControlRedraw* redraw = control.GetRedrawSite();
    if (redraw != nullptr && redraw->GetDrawingState() == 1) root->RedrawView(0);
}

}  // namespace

void RelayOutFromCaret(CVireonControl& control) { RelayOutFrom(control, true); }

void RelayOutWhole(CVireonControl& control) { RelayOutFrom(control, false); }

int32_t CaretPage(CVireonControl& control) {
    CEditPublic* root = GetEditRoot(control);
    if (root == nullptr) return 0;
    // A caret that cannot be placed again keeps the position it has.
    static_cast<void>(root->GetCaret().RefreshCaret());
    CTextPos caret;
    root->GetCaret().CopyPos(caret);
    return caret.Page;
}

}  // namespace vlk
