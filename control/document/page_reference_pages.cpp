// Page references by page: the anchors' pages reported by the pagination go to the page-reference
// table, and the references it marked changed are written again in the body and the footnote
// text.
#include "control/document/page_reference_pages.h"

#include <algorithm>
#include <vector>

#include "control/core/shell/modified_bits_scope.h"
#include "control/document/document_model.h"
#include "control/document/link_streams.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/link_result_text.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

bool CPageReferencePages::HasPageReferences() const {
    const CPageRefManager* references = model_.GetPageReferSettings(settings_getter::kAskOnly);
    return references != nullptr && references->GetCount() > 0;
}

void CPageReferencePages::AnchorPlaced(int32_t id, int32_t page, int32_t position) {
    if (CPageRefManager* references = model_.GetPageReferSettings(settings_getter::kAskOnly)) {
        // An anchor whose entry cannot be read leaves its reference showing the page it shows.
        static_cast<void>(references->NoteAnchorPage(static_cast<int16_t>(id), page, position));
    }
}

void CPageReferencePages::PagesLaidOut(CALayoutManager& manager) {
    CPageRefManager* references = model_.GetPageReferSettings(settings_getter::kAskOnly);
    if (references == nullptr) return;
    const std::vector<int16_t> moved = references->TakeMovedAnchors();
    CDocTextStores* stores = model_.GetTextStores();
    if (moved.empty() || stores == nullptr) return;
    // Pages that follow the layout are no change of the document.
    const CModifiedBitsScope modifiedBits(model_.GetControl());
    CTextStore* store = nullptr;
    if (stores->FindStore(CDocTextStores::kBodyStoreId, store)) {
        RedrawReferences(*store, moved, manager, [](CALayoutManager& m) { return m.GetMainArea(); });
    }
    if (stores->FindStore(CDocTextStores::kFootnoteStoreId, store)) {
        RedrawReferences(*store, moved, manager, [](CALayoutManager& m) { return m.GetFootnoteArea(); });
    }
}

void CPageReferencePages::RedrawReferences(CTextStore& store, std::span<const int16_t> moved, CALayoutManager& manager,
                                           CAAreaLayout* (*areaOf)(CALayoutManager&)) {
    CTextFieldAccess fields(&store, &model_);
    for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, CPageRefManager::kReferenceKind) != 0; ++pos) {
        if (!std::binary_search(moved.begin(), moved.end(), LinkIdOfField(fields, pos))) continue;
        FieldResultReport report;
        const int32_t before = store.GetCount();
        static_cast<void>(fields.UpdateFieldResult(pos, report));
        const int32_t change = store.GetCount() - before;
        if (change == 0) continue;
        if (CAAreaLayout* area = areaOf(manager)) manager.NoteTextChanged(*area, pos, change);
    }
}

}  // namespace vlk
