#pragma once
// The document's answer to the pagination for page references: the page-reference table learns
// the page of each anchor the flow places in the main text, and of each anchor in the text of a
// footnote whose reference the flow places (a footnote's text stands on its reference's page),
// and of each anchor in the lines of a frame box the flow places (they stand on the box's page);
// the index entries' fields in those footnote and box texts go to the index the same way. When a
// pass ends the references whose anchor came to another page show their new page, in every text
// of the document, each text change told to the page layout so that their lines are laid out
// again.

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;
class CALineTable;
class CDocFrameTable;
class CDocumentModel;
class CPageIndexPages;
class CPageRefManager;
class CTextFieldAccess;
class CTextStore;

class CPageReferencePages {
public:
    // `indexEntries` takes the pages of the index entries' fields in footnote and box texts.
    CPageReferencePages(CDocumentModel& model, CPageIndexPages& indexEntries)
        : model_(model), indexEntries_(indexEntries) {}

    // Whether the document holds page references (the table is not made to answer).
    bool HasPageReferences() const;
    void AnchorPlaced(int32_t id, int32_t page, int32_t position);
    // The reference of footnote `id` stands on `page`: so do the anchors and index entries in its
    // text.
    void FootnotePlaced(int32_t id, int32_t page);
    // The box of frame `frame` was placed: so are the anchors and index entries in its lines.
    void FramePlaced(int32_t frame);
    // Writes the results of the references whose anchor moved; not marking the document modified.
    void PagesLaidOut(CALayoutManager& manager);
    // The page of the placed box of a frame's text that shows the position; -1 when none does.
    int32_t PageOfFrameText(const CTextStore& store, int32_t position) const;

private:
    // Whether the pages of footnote and box texts are wanted: the document holds page references
    // or index entries.
    bool FollowsPlacedTexts() const;
    // Gives the anchors and index entries' fields in the texts of the footnotes placed in this
    // pass their footnote's page (no anchors without `references`).
    void PlaceFootnoteFields(CPageRefManager* references);
    // Gives the anchors and index entries' fields in the lines of the frame boxes placed in this
    // pass their box's page.
    void PlaceFrameFields(CPageRefManager* references, CALayoutManager& manager);
    // Reports each anchor and index entry's field of `fields` from `start` to before `end` (-1:
    // to the text's end) on the page `pageAt` gives for its position (none when negative).
    void NoteFieldPages(CTextFieldAccess& fields, int32_t start, int32_t end, CPageRefManager* references,
                        const std::function<int32_t(int32_t)>& pageAt);
    // Recomputes every reference field of the store whose link is one of `moved` (sorted); the
    // area laying out the store, asked for at each change of length, takes it.
    void RedrawReferences(CTextStore& store, std::span<const int16_t> moved, const std::function<CAAreaLayout*()>& areaOf,
                          CALayoutManager& manager);
    // The area laying out the text of a frame: that of a placed box showing it; null when none is.
    CAAreaLayout* AreaOfFrameText(const CALayoutManager& manager, int32_t store) const;
    // The frames showing the text store (the boxes of a chain share one), from the store-to-frame
    // index, made once and again when the frame table changed its number of slots; a pass ends
    // with it dropped. Each frame's store is read again by the caller's lookups.
    std::span<const std::pair<int32_t, int32_t>> FramesOfStore(const CDocFrameTable& frames, int32_t store) const;
    // What a placed frame box shows: the text from `start` to before `end` of `table` on `page`;
    // no table when the box is not placed, has no text, or its lines are not known yet.
    struct ShownFrameText {
        int32_t page = -1;
        int32_t start = 0;
        int32_t end = 0;
        CALineTable* table = nullptr;
    };
    ShownFrameText ShownTextOfFrame(const CALayoutManager& manager, int32_t frame) const;
    // The frame's box on the page it was last placed on (in `page`, -1 when none); null when
    // the box is not there.
    const CALayoutObject* PlacedBox(const CALayoutManager& manager, int32_t frame, int32_t& page) const;

    CDocumentModel& model_;
    CPageIndexPages& indexEntries_;
    // The footnotes placed in this pass and their pages.
    std::unordered_map<int16_t, int32_t> placedFootnotes_;
    // The frames whose boxes were placed in this pass (a frame may come more than once).
    std::vector<int32_t> placedFrames_;
    // The store-to-frame index: (store, frame) pairs in order of store, and the frame table and
    // its number of slots when it was made (no table: not made).
    mutable std::vector<std::pair<int32_t, int32_t>> framesOfStores_;
    mutable const CDocFrameTable* indexedTable_ = nullptr;
    mutable int32_t indexedSlots_ = 0;
};

}  // namespace vlk
