#pragma once
// The document's answer to the pagination for the page-number fields of the main text: the flow
// reports the page of each such field it places, and when a pass ends every field that came to
// another page shows that page's number when it has as many digits as the one shown (the undo
// journal replays the text by position, so a result keeps its length). The results follow the
// pages: they neither mark the document modified nor enter the undo journal.

#include <cstdint>
#include <map>

namespace vlk {

class CDocumentModel;

class CPageNumberFieldPages {
public:
    explicit CPageNumberFieldPages(CDocumentModel& model) : model_(model) {}

    // The page-number field at `position` of the main text stands on `page` (0-based).
    void FieldPlaced(int32_t page, int32_t position);
    // Writes the results of the fields placed since the last call whose page number changed.
    void PagesLaidOut();

private:
    CDocumentModel& model_;
    // The page of each field placed in this pass, by its position (a line laid out again
    // replaces what it reported before).
    std::map<int32_t, int32_t> placed_;
};

}  // namespace vlk
