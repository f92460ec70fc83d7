// Page references by page: the anchors' pages reported by the pagination go to the page-reference
// table, and the references it marked changed are written again in the body and the footnote
// text.
#include "control/document/page_reference_pages.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>
#include <vector>

#include "control/core/shell/modified_bits_scope.h"
#include "control/document/document_model.h"
#include "control/document/link_streams.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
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

void CPageReferencePages::FootnotePlaced(int32_t id, int32_t page) {
    if (!HasPageReferences()) return;
    try {
        placedFootnotes_[static_cast<int16_t>(id)] = page;
    } catch (const std::bad_alloc&) {
        // The anchors in its text keep their pages until its reference is placed again.
    }
}

void CPageReferencePages::PlaceFootnoteAnchors(CPageRefManager& references) {
    const std::unordered_map<int16_t, int32_t> placed = std::exchange(placedFootnotes_, {});
    CDocTextStores* stores = model_.GetTextStores();
    CTextStore* notes = nullptr;
    if (placed.empty() || stores == nullptr || !stores->FindStore(CDocTextStores::kFootnoteStoreId, notes)) return;
    CTextFieldAccess fields(notes, &model_);
    // Each footnote's text starts at its number field: the footnote of an anchor is that of the
    // last number before it (the end of the text has a number of no footnote).
    std::vector<std::pair<int32_t, int16_t>> starts;
    for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, CFootnoteManager::kAreaKind) != 0; ++pos) {
        starts.emplace_back(pos, LinkIdOfField(fields, pos));
    }
    for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, CPageRefManager::kAnchorKind) != 0; ++pos) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), pos,
                                            [](int32_t at, const std::pair<int32_t, int16_t>& start) { return at < start.first; });
        if (after == starts.begin()) continue;
        const auto footnote = placed.find(std::prev(after)->second);
        if (footnote == placed.end()) continue;
        // An anchor whose entry cannot be read leaves its reference showing the page it shows.
        static_cast<void>(references.NoteAnchorPage(LinkIdOfField(fields, pos), footnote->second, pos));
    }
}

void CPageReferencePages::PagesLaidOut(CALayoutManager& manager) {
    CPageRefManager* references = model_.GetPageReferSettings(settings_getter::kAskOnly);
    if (references == nullptr) return;
    try {
        PlaceFootnoteAnchors(*references);
    } catch (const std::bad_alloc&) {
        // The anchors not reached keep their pages until their footnotes are placed again.
    }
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
