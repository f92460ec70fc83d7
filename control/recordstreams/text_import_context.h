#pragma once
// Drives the import of one stored text into its text store: paragraphs, character runs,
// ruled-line rows and stored items become the engine's units, field items and attribute
// records. One context serves the whole import of a document; ImportText runs once a text.

#include <cstdint>

#include "control/recordstreams/pending_layout_box_anchors.h"
#include "control/recordstreams/ruled_line_object_codec.h"
#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CStoredParagraphReader;
class CTextUnitWriter;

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
    // The text being imported, for its anchors and ruled-line objects: its area code (1 body,
    // 2 footnote text, 4 frame text), the writer into its text store, and the document position
    // the import noted for a stored paragraph. ImportText calls it once the writer is attached.
    void BeginObjectsOfText(int32_t areaCode, const CTextUnitWriter* writer, StoredParagraphPosition positionOf);
    // Anchors of the paragraph word stored past the body's stored text take stored position p.
    void RepairAnchorPositions(uint16_t paragraphWord, uint32_t p);
    // Notes the anchors of the current text below stored position p at document position u.
    void CollectAnchors(uint32_t p, int32_t u);
    // At the end of a text: the anchors left of it, at the position the writer reached.
    void CollectRemainingAnchors();
    // The noted anchors into the layout-box table; raises plat::CMemoryException on failure.
    void RegisterAnchors();
    // At the end of a text: its ruled-line records become objects of the document's list.
    void RestoreRuledLineObjects();
    // One object from a record of the text: false when an anchor paragraph has no position in it.
    bool RuledLineObjectFromRecord(const RuledLineRecord& record, CKeisenObject& out) const;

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
    bool ConvertsAnchoredText() const;
    bool ConvertsFootnoteText() const;
    int32_t ReachedPosition() const;

    int32_t objectsArea_ = 0;
    const CTextUnitWriter* objectsWriter_ = nullptr;
    StoredParagraphPosition paragraphPosition_;
    CPendingLayoutBoxAnchors pendingAnchors_;

    // -- stored items to field items; numerals, dates and times

    // -- link-table, page-index, document-information, hyperlink and decoration items
};

}  // namespace vlk
