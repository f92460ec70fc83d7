#pragma once
// What the pagination tells the document of the fields whose results show pages: the page on
// which it placed each footnote reference, each page-reference anchor, each page-number field and
// each index entry's field of the main text, each frame box it placed on a page, and, once the
// outermost pass of the pagination ends, that the results whose page changed may show other
// text. The document model implements it over its footnote, page-reference and index tables and
// text stores; the manager holds it borrowed (CALayoutManager::SetFootnotePageHook).

#include <cstdint>

namespace vlk {

class CALayoutManager;

class IFootnotePageHook {
public:
    // The reference mark of footnote `id`, at `position` of the main text, stands on `page`.
    virtual void FootnoteReferencePlaced(int32_t id, int32_t page, int32_t position) = 0;
    // Whether the document holds page references: only then are the laid-out lines searched for
    // their anchors.
    virtual bool HasPageReferences() = 0;
    // The anchor of page reference `id`, at `position` of the main text, stands on `page`.
    virtual void PageReferenceAnchorPlaced(int32_t id, int32_t page, int32_t position) = 0;
    // The page-number field at `position` of the main text stands on `page`.
    virtual void PageNumberFieldPlaced(int32_t page, int32_t position) = 0;
    // Whether the document holds index entries: only then are the laid-out lines searched for
    // their fields.
    virtual bool HasIndexEntries() = 0;
    // The field of index entry `number`, at `position` of the main text, stands on `page`.
    virtual void IndexEntryPlaced(int32_t number, int32_t page, int32_t position) = 0;
    // The box of frame `frame` was placed on a page: the anchors in its text stand there.
    virtual void FramePlaced(int32_t frame) = 0;
    // A pass ended: the footnotes are numbered again and the results that changed are written,
    // the page references' and page-number fields' too (the index entries take their pages), each text change told to the manager (NoteTextChanged), which
    // lays the lines out again when they are next asked for. Nothing is laid out here.
    virtual void PagesLaidOut(CALayoutManager& manager) = 0;

protected:
    ~IFootnotePageHook() = default;
};

}  // namespace vlk
