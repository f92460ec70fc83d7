#pragma once
// The document's answer to the pagination for the page-number fields of the main text: the flow
// reports the page of each such field it places, and when a pass ends every field that came to
// another page shows that page's number. A number with as many characters as the result is
// written into it; one with more or fewer is shown in its place for display only (the undo
// journal replays the text by position, so a result keeps its length), and its line is laid out
// again. The results follow the pages: they neither mark the document modified nor enter the
// undo journal.

#include <cstdint>
#include <map>
#include <string>

#include "control/core/shell/field_display_texts.h"

namespace vlk {

class CALayoutManager;
class CDocumentModel;
class CTextFieldAccess;

class CPageNumberFieldPages final : public IFieldDisplayTexts {
public:
    explicit CPageNumberFieldPages(CDocumentModel& model) : model_(model) {}

    // The page-number field at `position` of the main text stands on `page` (0-based).
    void FieldPlaced(int32_t page, int32_t position);
    // Shows the page numbers of the fields placed since the last call whose page number changed.
    void PagesLaidOut(CALayoutManager& manager);

    // The number shown in place of the result of the field at `field` of the main text. Every
    // change of the main text's length lets the numbers shown go: each comes back when the
    // pagination places its field again.
    [[nodiscard]] bool DisplayTextOf(int32_t field, std::u16string_view& text) const override;

private:
    // Shows the page's number in the field at position: written when it keeps the result's
    // length, else kept as the field's display. True when the display of the field changed.
    bool ShowPage(CTextFieldAccess& fields, int32_t position, int32_t page);
    int32_t MainTextLength() const;

    CDocumentModel& model_;
    // The page of each field placed in this pass, by its position (a line laid out again
    // replaces what it reported before).
    std::map<int32_t, int32_t> placed_;
    // The numbers shown in place of results, by field position, valid while the main text
    // has the length displaysLength_.
    std::map<int32_t, std::u16string> displays_;
    int32_t displaysLength_ = -1;
};

}  // namespace vlk
