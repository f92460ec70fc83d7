// What the document's summary asks of the edit root: the caret's body position kept across a
// display change, and the panes' abstract view, which shows only the body's picked-out ranges.

#include <algorithm>

#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/layout/pages/layout_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_store.h"

namespace vlk {

int32_t CEditPublic::GetCaretBodyPosition() const {
    if (!HasControl()) return -1;
    const CEditCaret& caret = GetCaretAsPlaced();
    return caret.GetTextId() == CDocTextStores::kBodyStoreId ? caret.GetCharIndex() : -1;
}

void CEditPublic::PutCaretAtBodyPosition(int32_t position) {
    if (!HasControl() || position < 0) return;
    CTextStore* body = nullptr;
    if (textStores_ == nullptr || !textStores_->GetStore(CDocTextStores::kBodyStoreId, body)) return;
    CEditCaret& caret = GetCaret();
    if (caret.GetTextId() != CDocTextStores::kBodyStoreId) return;
    // A caret that cannot stand there stays where the layout left it.
    static_cast<void>(caret.MoveToCharIndexQuiet(std::min(position, body->GetCount() - 1)));
}

bool CEditPublic::IsAbstractViewShown() const {
    const IControlPanes* panes = HasControl() ? GetControl().GetPanes() : nullptr;
    return panes != nullptr && panes->IsSummaryPickShown();
}

void CEditPublic::ShowAbstractView(bool on) {
    if (!HasControl()) return;
    IControlPanes* panes = GetControl().GetPanes();
    if (panes == nullptr) return;
    panes->ShowSummaryPick(on);
    // Every line of the document is built again: the paragraphs left out lose their height.
    CALayoutManager& layout = GetLayoutManager();
    static_cast<void>(layout.ResetLayout(0));
    static_cast<void>(layout.LayoutAll());
    OnLayoutReset();
    SyncViewState();
    static_cast<void>(GetCaret().RefreshCaret());
    RedrawView(0);
}

}  // namespace vlk
