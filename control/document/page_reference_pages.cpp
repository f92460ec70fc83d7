// Page references by page: the anchors' pages reported by the pagination go to the page-reference
// table, and the references it marked changed are written again in every text of the document.
#include "control/document/page_reference_pages.h"

#include <algorithm>
#include <functional>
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
// in it (the boxes of a chain share one text) and, for the chain's last box, the rest of the text
// after them; before they are laid out, the whole text of a box alone with it. False for a box of
// a chain whose lines are not known yet.
bool ShownText(const CALayoutObject& box, CALineTable& table, const CDocFrameTable& frames, int32_t& start,
               int32_t& end) {
    const int32_t first = box.GetFirstLine();
    const int32_t last = box.GetLastLine();
    int32_t next = box.GetKey().Number;
    int32_t previous = next;
    const bool lastOfChain = frames.StepToNextLink(next) == 0;
    const CALayoutLine* firstLine = first >= 0 && last >= first && last < table.LineCount() ? table.GetLine(first) : nullptr;
    if (firstLine != nullptr && firstLine->StartPos() >= 0) {
        start = firstLine->StartPos();
        const CALayoutLine* after = last + 1 < table.LineCount() ? table.GetLine(last + 1) : nullptr;
        // The text past the last box's lines (its overflow) is shown by no box: it counts as on
        // the last box's page.
        end = !lastOfChain && after != nullptr && after->StartPos() > start ? after->StartPos() : table.TextEnd() + 1;
        return true;
    }
    if (!lastOfChain || frames.StepToPrevLink(previous) != 0) return false;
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
        const ShownFrameText shown = ShownTextOfFrame(manager, frame);
        CTextFieldAccess* fields = shown.table != nullptr ? shown.table->FieldAccess() : nullptr;
        if (fields == nullptr) continue;  // placed on no page since, a box without text, or lines not known
        for (int32_t pos = shown.start; fields->FindFieldOfKind(pos, shown.end - 1, CPageRefManager::kAnchorKind) != 0;
             ++pos) {
            // An anchor whose entry cannot be read leaves its reference showing the page it shows.
            static_cast<void>(references.NoteAnchorPage(LinkIdOfField(*fields, pos), shown.page, pos));
        }
    }
}

CPageReferencePages::ShownFrameText CPageReferencePages::ShownTextOfFrame(const CALayoutManager& manager,
                                                                          int32_t frame) const {
    ShownFrameText shown;
    const CDocFrameTable* frames = model_.GetFrameTable();
    if (frames == nullptr) return shown;
    int32_t page = -1;
    const CALayoutObject* box = PlacedBox(manager, frame, page);
    CAAreaLayout* area = box != nullptr ? box->GetAreaLayout() : nullptr;
    if (area == nullptr || !ShownText(*box, area->Table(), *frames, shown.start, shown.end)) return shown;
    shown.page = page;
    shown.table = &area->Table();
    return shown;
}

int32_t CPageReferencePages::PageOfFrameText(const CTextStore& store, int32_t position) const {
    const CDocFrameTable* frames = model_.GetFrameTable();
    const CALayoutManager* manager = model_.GetLayoutManager();
    if (frames == nullptr || manager == nullptr) return -1;
    for (int32_t frame = 0; frame < frames->GetSlotCount(); ++frame) {
        if (frames->GetFrameTextStoreId(frame) != store.GetId()) continue;
        const ShownFrameText shown = ShownTextOfFrame(*manager, frame);
        if (shown.table != nullptr && position >= shown.start && position < shown.end) return shown.page;
    }
    return -1;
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
    // Every text of the document may hold references: the body, the footnotes, the frames' texts.
    std::unordered_map<int32_t, int32_t> frameOfStore;
    bool framesListed = false;
    CDocTextStores::Iterator at;
    for (CTextStore* store = stores->FirstStore(at); store != nullptr && at.phase == 1; store = stores->NextStore(at)) {
        const uint16_t id = store->GetId();
        RedrawReferences(*store, moved, [&]() -> CAAreaLayout* {
            if (id == CDocTextStores::kBodyStoreId) return manager.GetMainArea();
            if (id == CDocTextStores::kFootnoteStoreId) return manager.GetFootnoteArea();
            if (!framesListed) {
                framesListed = true;
                try {
                    frameOfStore = FramesOfStores();
                } catch (const std::bad_alloc&) {
                    return nullptr;  // no box is told: its lines keep the old positions until laid out anew
                }
            }
            const auto frame = frameOfStore.find(id);
            int32_t page = -1;
            const CALayoutObject* box = frame != frameOfStore.end() ? PlacedBox(manager, frame->second, page) : nullptr;
            return box != nullptr ? box->GetAreaLayout() : nullptr;
        }, manager);
    }
}

std::unordered_map<int32_t, int32_t> CPageReferencePages::FramesOfStores() const {
    std::unordered_map<int32_t, int32_t> frameOfStore;
    const CDocFrameTable* frames = model_.GetFrameTable();
    if (frames == nullptr) return frameOfStore;
    for (int32_t frame = 0; frame < frames->GetSlotCount(); ++frame) {
        const int32_t store = frames->GetFrameTextStoreId(frame);
        if (store >= 0) frameOfStore.emplace(store, frame);  // a chain's boxes share one area
    }
    return frameOfStore;
}

const CALayoutObject* CPageReferencePages::PlacedBox(const CALayoutManager& manager, int32_t frame, int32_t& page) const {
    // The box is looked for on the page it was last placed on only.
    const CDocFrameTable* frames = model_.GetFrameTable();
    page = frames != nullptr ? frames->GetPlacedPage(frame) : -1;
    return page >= 0 ? manager.FindObjectOnPage(page, manager.MakeFrameKey(frame)) : nullptr;
}

void CPageReferencePages::RedrawReferences(CTextStore& store, std::span<const int16_t> moved,
                                           const std::function<CAAreaLayout*()>& areaOf, CALayoutManager& manager) {
    CTextFieldAccess fields(&store, &model_);
    for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, CPageRefManager::kReferenceKind) != 0; ++pos) {
        if (!std::binary_search(moved.begin(), moved.end(), LinkIdOfField(fields, pos))) continue;
        FieldResultReport report;
        const int32_t before = store.GetCount();
        static_cast<void>(fields.UpdateFieldResult(pos, report));
        const int32_t change = store.GetCount() - before;
        if (change == 0) continue;
        if (CAAreaLayout* area = areaOf()) manager.NoteTextChanged(*area, pos, change);
    }
}

}  // namespace vlk
