#pragma once
// Drives the import of one stored text into its text store: paragraphs, character runs,
// ruled-line rows and stored items become the engine's units, field items and attribute
// records. One context serves the whole import of a document; ImportText runs once a text.

#include <cstdint>

#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CStoredParagraphReader;

class CTextImportContext {
public:
    explicit CTextImportContext(StoredTextPass pass);
    ~CTextImportContext();
    CTextImportContext(const CTextImportContext&) = delete;
    CTextImportContext& operator=(const CTextImportContext&) = delete;

    // -- contexts: lifecycle, the text loop, frame anchors

    // -- paragraphs, runs, rows and paragraph headers
    // One paragraph of n stored bytes; the bytes consumed.
    uint32_t ConvertParagraph(uint32_t n);
    // Closes an open table: a code-32 item of kind 1 with value 0, then unit 10.
    void EndTable();

    // -- ruled-line objects and layout-box anchors
    // Notes the anchors of the current text below stored position p at document position u.
    void CollectAnchors(uint32_t p, int32_t u);
    void CollectRemainingAnchors();
    void RegisterAnchors();
    void RestoreRuledLineObjects();

    // -- stored items to field items; numerals, dates and times
    // With the reader on a 0x1E byte: converts one stored item; the stored bytes consumed, 0
    // after a failure.
    uint32_t ConvertItem();
    void WriteEndMark();

    // -- link-table, page-index, document-information, hyperlink and decoration items
    // Each with the reader on the item's 0x1E byte; the stored bytes consumed.
    uint32_t ConvertLinkItem();
    uint32_t ConvertPageRefTarget();
    uint32_t ConvertNamedRangeItem();
    uint32_t ConvertNoteItem();
    uint32_t ConvertPageIndexItem();
    uint32_t ConvertDecoratedRun();
    uint32_t ConvertDocInfoItem();
    uint32_t ConvertHyperLinkItem();
    // Closes an open page-index or decorated run that does not go on (force: close it).
    void FlushPageIndex(int32_t force);

private:
    StoredTextPass pass_;

    // -- contexts: lifecycle, the text loop, frame anchors

    // -- paragraphs, runs, rows and paragraph headers

    // -- ruled-line objects and layout-box anchors

    // -- stored items to field items; numerals, dates and times

    // -- link-table, page-index, document-information, hyperlink and decoration items
};

}  // namespace vlk
