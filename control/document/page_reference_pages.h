#pragma once
// The document's answer to the pagination for page references: the page-reference table learns
// the page of each anchor the flow places in the main text, and of each anchor in the text of a
// footnote whose reference the flow places (a footnote's text stands on its reference's page),
// and of each anchor in the lines of a frame box the flow places (they stand on the box's page);
// when a pass ends the references whose anchor came to another page show their new page, each
// text change told to the page layout so that their lines are laid out again.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CDocumentModel;
class CPageRefManager;
class CTextStore;

class CPageReferencePages {
public:
    explicit CPageReferencePages(CDocumentModel& model) : model_(model) {}

    // Whether the document holds page references (the table is not made to answer).
    bool HasPageReferences() const;
    void AnchorPlaced(int32_t id, int32_t page, int32_t position);
    // The reference of footnote `id` stands on `page`: so do the anchors in its text.
    void FootnotePlaced(int32_t id, int32_t page);
    // The box of frame `frame` was placed: so are the anchors in the lines it shows.
    void FramePlaced(int32_t frame);
    // Writes the results of the references whose anchor moved; not marking the document modified.
    void PagesLaidOut(CALayoutManager& manager);

private:
    // Gives the anchors in the texts of the footnotes placed in this pass their footnote's page.
    void PlaceFootnoteAnchors(CPageRefManager& references);
    // Gives the anchors in the lines of the frame boxes placed in this pass their box's page.
    void PlaceFrameAnchors(CPageRefManager& references, CALayoutManager& manager);
    // Recomputes every reference field of the store whose link is one of `moved` (sorted); the
    // area, asked for on the first change only, takes each change of length.
    void RedrawReferences(CTextStore& store, std::span<const int16_t> moved, CALayoutManager& manager,
                          CAAreaLayout* (*areaOf)(CALayoutManager&));

    CDocumentModel& model_;
    // The footnotes placed in this pass and their pages.
    std::unordered_map<int16_t, int32_t> placedFootnotes_;
    // The frames whose boxes were placed in this pass (a frame may come more than once).
    std::vector<int32_t> placedFrames_;
};

}  // namespace vlk
