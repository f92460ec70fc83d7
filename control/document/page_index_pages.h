#pragma once
// The document's answer to the pagination for the index entries: the flow reports the page of
// each entry's field it places in the main text (those in footnote and box texts come through
// CPageReferencePages with their footnote's or box's page), and when a pass ends the entries take those
// pages (the page values the index table lists) and their fields' positions. Nothing of the text
// changes, and the document stays as saved.

#include <cstdint>
#include <vector>

#include "control/links/page_index_manager.h"

namespace vlk {

class CDocumentModel;

class CPageIndexPages {
public:
    explicit CPageIndexPages(CDocumentModel& model) : model_(model) {}

    // Whether the document's list holds entries (the index is not made to answer).
    bool HasIndexEntries() const;
    // The field of entry `number` at `position` of its text stands on `page` (from 0).
    void EntryPlaced(int32_t number, int32_t page, int32_t position);
    // The entries whose fields were placed since the last call take their pages.
    void PagesLaidOut();

private:
    CDocumentModel& model_;
    std::vector<PageIndexPlacement> placed_;
};

}  // namespace vlk
