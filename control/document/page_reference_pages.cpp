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
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_result_text.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/doc_text_stores.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

// The text positions from `start` to before `end` that the frame box shows: the lines laid out
// in it (the boxes of a chain share one text), or, before they are, the whole text of a box
// alone with it. False for a box of a chain whose lines are not known yet.
bool ShownText(const CALayoutObject& box, CALineTable& table, const CDocFrameTable& frames, int32_t& start,
               int32_t& end) {
    const int32_t first = box.GetFirstLine();
    const int32_t last = box.GetLastLine();
    const CALayoutLine* firstLine = first >= 0 && last >= first && last < table.LineCount() ? table.GetLine(first) : nullptr;
    if (firstLine != nullptr && firstLine->StartPos() >= 0) {
        start = firstLine->StartPos();
        const CALayoutLine* after = last + 1 < table.LineCount() ? table.GetLine(last + 1) : nullptr;
        end = after != nullptr && after->StartPos() > start ? after->StartPos() : table.TextEnd() + 1;
        return true;
    }
    int32_t next = box.GetKey().Number;
    int32_t previous = next;
    if (frames.StepToNextLink(next) != 0 || frames.StepToPrevLink(previous) != 0) return false;
    start = 0;
    end = table.TextEnd() + 1;
    return true;
}

}  // namespace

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

void CPageReferencePages::FramePlaced(int32_t frame) {
    if (!HasPageReferences()) return;
    try {
        placedFrames_.push_back(frame);
    } catch (const std::bad_alloc&) {
        // The anchors in its text keep their pages until its box is placed again.
    }
}

void CPageReferencePages::PlaceFrameAnchors(CPageRefManager& references, CALayoutManager& manager) {
    std::vector<int32_t> placed = std::exchange(placedFrames_, {});
    std::sort(placed.begin(), placed.end());
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
    const CDocFrameTable* frames = model_.GetFrameTable();
    if (frames == nullptr) return;
    for (const int32_t frame : placed) {
        // The box is looked for on the page it was last placed on only.
        const int32_t page = frames->GetPlacedPage(frame);
        const CALayoutObject* box = page >= 0 ? manager.FindObjectOnPage(page, manager.MakeFrameKey(frame)) : nullptr;
        CAAreaLayout* area = box != nullptr ? box->GetAreaLayout() : nullptr;
        if (area == nullptr) continue;  // placed on no page since, or a box without text
        CALineTable& table = area->Table();
        CTextFieldAccess* fields = table.FieldAccess();
        if (fields == nullptr) continue;
        int32_t start = 0;
        int32_t end = 0;
        if (!ShownText(*box, table, *frames, start, end)) continue;
        for (int32_t pos = start; fields->FindFieldOfKind(pos, end - 1, CPageRefManager::kAnchorKind) != 0; ++pos) {
            // An anchor whose entry cannot be read leaves its reference showing the page it shows.
            static_cast<void>(references.NoteAnchorPage(LinkIdOfField(*fields, pos), page, pos));
        }
    }
}

void CPageReferencePages::PagesLaidOut(CALayoutManager& manager) {
    CPageRefManager* references = model_.GetPageReferSettings(settings_getter::kAskOnly);
    if (references == nullptr) return;
    try {
        PlaceFootnoteAnchors(*references);
        PlaceFrameAnchors(*references, manager);
    } catch (const std::bad_alloc&) {
        // The anchors not reached keep their pages until their footnotes or boxes are placed
        // again.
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
