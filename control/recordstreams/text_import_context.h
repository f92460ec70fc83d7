#pragma once
// Drives the import of one stored text into its text store: paragraphs, character runs,
// ruled-line rows and stored items become the engine's units, field items and attribute
// records. One context serves the whole import of a document; ImportText runs once a text.

#include <cstdint>

#include "control/records/stored_text_reader.h"
#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CDocFrameTable;
class CStoredParagraphReader;

class CTextImportContext {
public:
    explicit CTextImportContext(StoredTextPass pass);
    ~CTextImportContext();
    CTextImportContext(const CTextImportContext&) = delete;
    CTextImportContext& operator=(const CTextImportContext&) = delete;

    // -- contexts: lifecycle, the text loop, frame anchors
    // Converts the paragraphs of the reader's text (its area kind and frame) from
    // firstParagraph on into the text's store; all but the last when lastParagraph is 0, the
    // last then taking the figures left at the text's end. Raises plat::CException for missing
    // objects or a bad area kind, plat::CArchiveException for a paragraph outside the text.
    void ImportText(CStoredParagraphReader& paragraphs, int32_t firstParagraph, int32_t lastParagraph);
    // Writes the 27 units of a frame anchor (field kind 48) for frame number frameNumber.
    void WriteFrameAnchor(int32_t frameNumber, int32_t flag);
    // Sets the frame's width (which 1) or height (which 0) to value, unless onlyShrink and the
    // value is not below the present one.
    void SetFrameExtent(int32_t frame, int32_t value, int32_t which, int32_t onlyShrink);
    CDocFrameTable* FrameTable() const { return pass_.frames; }
    // Area codes of the text being written: 1 body, 2 footnote text, 4 frame text.
    int32_t AreaCode() const { return areaCode_; }
    uint16_t TargetStoreId() const { return storeId_; }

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
    void BindText(const CStoredParagraphReader& paragraphs);
    void ImportParagraph(CStoredParagraphReader& paragraphs, int32_t n, bool endOfText);
    void FinishText();

    CStoredArrayReader reader_;
    CTextUnitWriter writer_;
    int32_t areaCode_ = 0;
    uint16_t storeId_ = 0;
    int32_t areaKind_ = 0;
    int32_t frameIndex_ = -1;
    uint8_t lastTableState_ = 0;
    uint8_t runState_ = 0;          // bit 7: an end mark is pending
    int32_t numberedObjects_ = 0;   // handed to the settings after the body
    friend struct TextImportContextProbe;  // the tests' access to the unit writer

    // -- paragraphs, runs, rows and paragraph headers

    // -- ruled-line objects and layout-box anchors

    // -- stored items to field items; numerals, dates and times

    // -- link-table, page-index, document-information, hyperlink and decoration items
};

}  // namespace vlk
