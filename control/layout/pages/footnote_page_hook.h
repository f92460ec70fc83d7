#pragma once
// What the pagination tells the document of its footnote references: the page on which it placed
// each one, and, once the outermost pass of the pagination ends, that the footnotes whose page
// changed may show other numbers. The document model implements it over its footnote table and
// text stores; the manager holds it borrowed (CALayoutManager::SetFootnotePageHook).

#include <cstdint>

namespace vlk {

class CALayoutManager;

class IFootnotePageHook {
public:
    // The reference mark of footnote `id`, at `position` of the main text, stands on `page`.
    virtual void FootnoteReferencePlaced(int32_t id, int32_t page, int32_t position) = 0;
    // A pass ended: the footnotes are numbered again and the results that changed are written,
    // each text change told to the manager (NoteTextChanged), which lays the lines out again
    // when they are next asked for. Nothing is laid out here.
    virtual void FootnotePagesLaidOut(CALayoutManager& manager) = 0;

protected:
    ~IFootnotePageHook() = default;
};

}  // namespace vlk
