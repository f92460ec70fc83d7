// Page references by page: the anchors' pages reported by the pagination go to the page-reference
// table, and the references it marked changed are written again in every text of the document;
// the index entries' fields in footnote and box texts take their pages with the anchors there.
#include "control/document/page_reference_pages.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "control/core/shell/modified_bits_scope.h"
#include "control/document/document_model.h"
#include "control/document/link_streams.h"
#include "control/document/page_index_pages.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"
#include "control/links/footnote_manager.h"
#include "control/links/link_result_text.h"
#include "control/links/page_index_manager.h"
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

bool CPageReferencePages::FollowsPlacedTexts() const {
    return HasPageReferences() || indexEntries_.HasIndexEntries();
}

void CPageReferencePages::AnchorPlaced(int32_t id, int32_t page, int32_t position) {
    if (CPageRefManager* references = model_.GetPageReferSettings(settings_getter::kAskOnly)) {
        // An anchor whose entry cannot be read leaves its reference showing the page it shows.
        static_cast<void>(references->NoteAnchorPage(static_cast<int16_t>(id), page, position));
    }
}

void CPageReferencePages::FootnotePlaced(int32_t id, int32_t page) {
    if (!FollowsPlacedTexts()) return;
    try {
        placedFootnotes_[static_cast<int16_t>(id)] = page;
    } catch (const std::bad_alloc&) {
        // The fields in its text keep their pages until its reference is placed again.
    }
}

void CPageReferencePages::NoteFieldPages(CTextFieldAccess& fields, int32_t start, int32_t end,
                                         CPageRefManager* references, const std::function<int32_t(int32_t)>& pageAt) {
    const int32_t last = end < 0 ? -1 : end - 1;
    if (references != nullptr) {
        for (int32_t pos = start; fields.FindFieldOfKind(pos, last, CPageRefManager::kAnchorKind) != 0; ++pos) {
            const int32_t page = pageAt(pos);
            // An anchor whose entry cannot be read leaves its reference showing the page it shows.
            if (page >= 0) static_cast<void>(references->NoteAnchorPage(LinkIdOfField(fields, pos), page, pos));
        }
    }
    if (!indexEntries_.HasIndexEntries()) return;
    for (int32_t pos = start; fields.FindFieldOfKind(pos, last, CPageIndexManager::kFieldKind) != 0; ++pos) {
        const int32_t page = pageAt(pos);
        // The entry number is the field's first data unit, as its update reads it.
        const int16_t number = LinkIdOfField(fields, pos);
        if (page >= 0 && number >= 0) indexEntries_.EntryPlaced(number, page, pos);
    }
}

void CPageReferencePages::PlaceFootnoteFields(CPageRefManager* references) {
    const std::unordered_map<int16_t, int32_t> placed = std::exchange(placedFootnotes_, {});
    CDocTextStores* stores = model_.GetTextStores();
    CTextStore* notes = nullptr;
    if (placed.empty() || stores == nullptr || !stores->FindStore(CDocTextStores::kFootnoteStoreId, notes)) return;
    CTextFieldAccess fields(notes, &model_);
    // Each footnote's text starts at its number field: the footnote of a field is that of the
    // last number before it (the end of the text has a number of no footnote).
    std::vector<std::pair<int32_t, int16_t>> starts;
    for (int32_t pos = 0; fields.FindFieldOfKind(pos, -1, CFootnoteManager::kAreaKind) != 0; ++pos) {
        starts.emplace_back(pos, LinkIdOfField(fields, pos));
    }
    NoteFieldPages(fields, 0, -1, references, [&](int32_t pos) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), pos,
                                            [](int32_t at, const std::pair<int32_t, int16_t>& start) { return at < start.first; });
        if (after == starts.begin()) return -1;
        const auto footnote = placed.find(std::prev(after)->second);
        return footnote != placed.end() ? footnote->second : -1;
    });
}

void CPageReferencePages::FramePlaced(int32_t frame) {
    if (!FollowsPlacedTexts()) return;
    try {
        placedFrames_.push_back(frame);
    } catch (const std::bad_alloc&) {
        // The fields in its text keep their pages until its box is placed again.
    }
}

void CPageReferencePages::PlaceFrameFields(CPageRefManager* references, CALayoutManager& manager) {
    std::vector<int32_t> placed = std::exchange(placedFrames_, {});
    std::sort(placed.begin(), placed.end());
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
    for (const int32_t frame : placed) {
        const ShownFrameText shown = ShownTextOfFrame(manager, frame);
        CTextFieldAccess* fields = shown.table != nullptr ? shown.table->FieldAccess() : nullptr;
        if (fields == nullptr) continue;  // placed on no page since, a box without text, or lines not known
        NoteFieldPages(*fields, shown.start, shown.end, references, [&](int32_t) { return shown.page; });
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

std::span<const std::pair<int32_t, int32_t>> CPageReferencePages::FramesOfStore(const CDocFrameTable& frames,
                                                                               int32_t store) const {
    if (indexedTable_ != &frames || indexedSlots_ != frames.GetSlotCount()) {
        indexedTable_ = nullptr;
        framesOfStores_.clear();
        for (int32_t frame = 0; frame < frames.GetSlotCount(); ++frame) {
            const int32_t id = frames.GetFrameTextStoreId(frame);
            if (id >= 0) framesOfStores_.emplace_back(id, frame);
        }
        std::sort(framesOfStores_.begin(), framesOfStores_.end());
        indexedTable_ = &frames;
        indexedSlots_ = frames.GetSlotCount();
    }
    const auto first = std::lower_bound(framesOfStores_.begin(), framesOfStores_.end(),
                                        std::pair<int32_t, int32_t>(store, std::numeric_limits<int32_t>::min()));
    const auto last = std::upper_bound(first, framesOfStores_.end(),
                                       std::pair<int32_t, int32_t>(store, std::numeric_limits<int32_t>::max()));
    return {first, last};
}

int32_t CPageReferencePages::PageOfFrameText(const CTextStore& store, int32_t position) const {
    const CDocFrameTable* frames = model_.GetFrameTable();
    const CALayoutManager* manager = model_.GetLayoutManager();
    if (frames == nullptr || manager == nullptr) return -1;
    try {
        for (const auto& [id, frame] : FramesOfStore(*frames, store.GetId())) {
            // A frame that shows another text since the index was made is passed.
            if (frames->GetFrameTextStoreId(frame) != id) continue;
            const ShownFrameText shown = ShownTextOfFrame(*manager, frame);
            if (shown.table != nullptr && position >= shown.start && position < shown.end) return shown.page;
        }
    } catch (const std::bad_alloc&) {
        indexedTable_ = nullptr;  // the anchor keeps its page until its box is placed again
    }
    return -1;
}

CAAreaLayout* CPageReferencePages::AreaOfFrameText(const CALayoutManager& manager, int32_t store) const {
    const CDocFrameTable* frames = model_.GetFrameTable();
    if (frames == nullptr) return nullptr;
    // The boxes of a chain share one area: any of them placed tells it.
    for (const auto& [id, frame] : FramesOfStore(*frames, store)) {
        int32_t page = -1;
        const CALayoutObject* box = frames->GetFrameTextStoreId(frame) == id ? PlacedBox(manager, frame, page) : nullptr;
        if (box != nullptr && box->GetAreaLayout() != nullptr) return box->GetAreaLayout();
    }
    return nullptr;
}

void CPageReferencePages::PagesLaidOut(CALayoutManager& manager) {
    // The frames may have changed since the last pass: the index is made again when asked for.
    indexedTable_ = nullptr;
    CPageRefManager* references = model_.GetPageReferSettings(settings_getter::kAskOnly);
    try {
        PlaceFootnoteFields(references);
        PlaceFrameFields(references, manager);
    } catch (const std::bad_alloc&) {
        // The fields not reached keep their pages until their footnotes or boxes are placed
        // again.
    }
    if (references == nullptr) return;
    const std::vector<int16_t> moved = references->TakeMovedAnchors();
    CDocTextStores* stores = model_.GetTextStores();
    if (moved.empty() || stores == nullptr) return;
    // Pages that follow the layout are no change of the document.
    const CModifiedBitsScope modifiedBits(model_.GetControl());
    // Every text of the document may hold references: the body, the footnotes, the frames' texts.
    CDocTextStores::Iterator at;
    for (CTextStore* store = stores->FirstStore(at); store != nullptr && at.phase == 1; store = stores->NextStore(at)) {
        const uint16_t id = store->GetId();
        RedrawReferences(*store, moved, [&]() -> CAAreaLayout* {
            if (id == CDocTextStores::kBodyStoreId) return manager.GetMainArea();
            if (id == CDocTextStores::kFootnoteStoreId) return manager.GetFootnoteArea();
            try {
                return AreaOfFrameText(manager, id);
            } catch (const std::bad_alloc&) {
                indexedTable_ = nullptr;
                return nullptr;  // no box is told: its lines keep the old positions until laid out anew
            }
        }, manager);
    }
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
