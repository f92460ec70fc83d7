#pragma once
// The document's answer to the pagination for footnote numbers by page: the footnote table
// learns the page of each reference the flow places, and when a pass ends the footnotes whose
// numbers changed have their reference marks and footnote-area numbers written again, each text
// change told to the page layout so that their lines are laid out again. The same hook carries
// the pages of the page-reference anchors to CPageReferencePages, those of the page-number
// fields to CPageNumberFieldPages and those of the index entries' fields to CPageIndexPages.

#include <cstdint>

#include "control/document/page_index_pages.h"
#include "control/document/page_number_field_pages.h"
#include "control/document/page_reference_pages.h"
#include "control/layout/pages/footnote_page_hook.h"

namespace vlk {

class CAAreaLayout;
class CDocumentModel;
class CTextFieldAccess;
class CTextStore;

class CFootnotePageNumbers final : public IFootnotePageHook {
public:
    explicit CFootnotePageNumbers(CDocumentModel& model)
        : model_(model), indexEntries_(model), pageReferences_(model, indexEntries_), pageNumberFields_(model) {}

    void FootnoteReferencePlaced(int32_t id, int32_t page, int32_t position) override;
    bool HasPageReferences() override { return pageReferences_.HasPageReferences(); }
    void PageReferenceAnchorPlaced(int32_t id, int32_t page, int32_t position) override {
        pageReferences_.AnchorPlaced(id, page, position);
    }
    void PageNumberFieldPlaced(int32_t page, int32_t position) override {
        pageNumberFields_.FieldPlaced(page, position);
    }
    bool HasIndexEntries() override { return indexEntries_.HasIndexEntries(); }
    void IndexEntryPlaced(int32_t number, int32_t page, int32_t position) override {
        indexEntries_.EntryPlaced(number, page, position);
    }
    void FramePlaced(int32_t frame) override { pageReferences_.FramePlaced(frame); }
    void PagesLaidOut(CALayoutManager& manager) override;
    // The numbers shown in place of the results of the main text's page-number fields.
    const IFieldDisplayTexts& PageNumberDisplays() const { return pageNumberFields_; }
    const CPageReferencePages& PageReferences() const { return pageReferences_; }

private:
    void RenumberFootnotes(CALayoutManager& manager);
    // Writes the result of the footnote's field of the kind at position + shift when the field
    // there is the footnote's; the change of the store's length goes into shift and to the
    // area's lines.
    void RedrawField(CTextStore& store, CTextFieldAccess& fields, int32_t position, uint16_t kind, int16_t id,
                     int32_t page, CALayoutManager& manager, CAAreaLayout* area, int32_t& shift);

    CDocumentModel& model_;
    // (before the page references, which report the entries in footnote and box texts to it)
    CPageIndexPages indexEntries_;
    CPageReferencePages pageReferences_;
    CPageNumberFieldPages pageNumberFields_;
};

}  // namespace vlk
