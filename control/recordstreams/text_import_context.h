#pragma once
// Drives the import of one stored text into its text store: paragraphs, character runs,
// ruled-line rows and stored items become the engine's units, field items and attribute
// records. One context serves the whole import of a document; ImportText runs once a text.

#include <array>
#include <cstdint>
#include <span>

#include "control/records/ruled_row_grid.h"
#include "control/records/stored_text_reader.h"
#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CStoredParagraphReader;
class CParagraphBlockEditor;
class CTextStore;

class CTextImportContext {
public:
    explicit CTextImportContext(StoredTextPass pass);
    ~CTextImportContext();
    CTextImportContext(const CTextImportContext&) = delete;
    CTextImportContext& operator=(const CTextImportContext&) = delete;

    // -- contexts: lifecycle, the text loop, frame anchors

    // -- paragraphs, runs, rows and paragraph headers
    // Header flag bits: line feeds become pending spaces and full-width spaces; cleared at each
    // paragraph start; printer-font styles are not applied.
    static constexpr uint8_t kHeaderLineFeedsAsSpaces = 0x1;
    static constexpr uint8_t kHeaderParagraphStart = 0x2;
    static constexpr uint8_t kHeaderNoPrinterFonts = 0x8;

    // Where the paragraph conversion finds the current paragraph's entry and its measured
    // characters (the stored-paragraph reader of the running text; not owned).
    void SetParagraphSource(IImportParagraphs* source) { paragraphs_ = source; }
    // Binds the stored-text reader to a stored text of length bytes and the unit writer to a
    // store at position, for a conversion outside ImportText (a phrase text); false, with
    // nothing bound, without byte buffer or store. DetachText flushes and lets both go.
    [[nodiscard]] bool AttachText(plat::GrowableBuffer* bytes, plat::GrowableBuffer* words, uint32_t length,
                                  CTextStore* store, int32_t position);
    void DetachText();
    // One paragraph of n stored bytes at the reader; the bytes consumed.
    uint32_t ConvertParagraph(uint32_t n);
    // Closes an open table: a code-32 item of kind 1 with value 0, then unit 10.
    void EndTable();
    // Converts n stored bytes of characters and items; the bytes consumed. A paragraph header
    // inside the run raises the exception.
    uint32_t ConvertRun(uint32_t n);
    // One character with the attribute codes before it; the bytes consumed.
    uint32_t ImportCharacter();
    // The attributes of a stored word into a character's record.
    void ApplyWord(std::span<const uint8_t> bytes, uint32_t word, CTextAttrRecord& record);
    // Writes the held-back spaces; the count becomes 0.
    void WritePendingSpaces();
    // The objects (header code 3) of the paragraph header of that length that ends at the reader,
    // then unit 10 with the reader at the paragraph's end (paragraphEnd); false, with neither
    // done, at an entry of an unknown kind.
    [[nodiscard]] bool ImportParagraphObjects(uint32_t headerLength, uint32_t paragraphEnd);
    // A ruled-line row of n stored bytes: its cells and their texts; the units written.
    int32_t ImportRowCells(uint32_t n);
    // One cell item from half position left to right and the cell's text [textStart, textEnd).
    void WriteCellItem(int32_t left, int32_t right, uint32_t textStart, uint32_t textEnd, uint32_t cellWord);
    // Header code 2: count bytes of ruled-line data at the reader as the row's bottom lines;
    // 1 when the row has such data, 0 when none of the bytes names a line.
    int32_t ImportBottomLines(uint32_t count);
    // The ruled-line cells of the current row into the grid arrays, then the grid into the
    // paragraph's attribute block.
    void ImportRowLines(CParagraphBlockEditor& editor);
    // Makes the row's grid arrays (raises when the row has no cells or memory runs out).
    void PrepareGridArrays();
    // The grid arrays as the row's grid item, then frees them.
    void StoreRowGrid(CParagraphBlockEditor& editor);
    // Clears the pattern bits of the words of a cell's text [start, end).
    void ClearCellColourBits(uint32_t start, uint32_t end);
    // With the reader on a 0x1F byte: reads and applies the paragraph header; the stored bytes
    // consumed, 0 when no header starts there.
    uint32_t ReadParagraphHeader();

    // -- ruled-line objects and layout-box anchors
    // Notes the anchors of the current text below stored position p at document position u.
    void CollectAnchors(uint32_t p, int32_t u);
    // Anchors of paragraph paragraphWord lying beyond the stored body text move to position.
    void RepairAnchorPositions(uint16_t paragraphWord, uint32_t position);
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
    CStoredArrayReader reader_;
    CTextUnitWriter writer_;
    uint32_t conversionFlags_ = 0;  // import_flag bits
    int32_t itemDepth_ = 0;
    uint32_t runEnd_ = 0;           // stored position of the last byte of the current kind-8 result

    // -- paragraphs, runs, rows and paragraph headers
    // Per-code handlers of a paragraph header; each reads its entry's data at the reader and
    // skips size bytes.
    void ApplyStyleEntry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyHeldSpacesEntry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyKey32Entry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyLeftIndentEntry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyRightIndentEntry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyKey80Entry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyAbstractRangeEntry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyFlagEntry(CParagraphBlockEditor& editor, uint32_t size, uint16_t key);
    void ApplyKey36Entry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyPitchEntry(CParagraphBlockEditor& editor, uint32_t size);
    void ApplyTextEntry(CParagraphBlockEditor& editor, uint32_t size, uint16_t code);
    // Key 38 with the indents of one side changed (codes 5 and 6).
    void ApplyIndentEntry(CParagraphBlockEditor& editor, uint32_t size, bool right);
    // The data of an entry of size bytes whose handler needs exactly `need` (raises when the
    // entry is too short); the reader then stands behind the entry.
    std::span<const uint8_t> TakeEntryData(uint32_t size, uint32_t need);
    // The entry of the paragraph being converted; raises without a paragraph source.
    const ImportParagraphEntry& CurrentEntry() const;
    // Raises the archive exception that fails the load as damaged data.
    [[noreturn]] static void RaiseDamaged();
    // Raises unless count stored bytes lie between the reader and the text's end.
    void RequireStored(uint32_t count);
    // Inserts at the writer position through insert (store, position) → units inserted, and
    // moves the writer behind them.
    template <class Insert>
    void InsertAtWriter(Insert insert);

    IImportParagraphs* paragraphs_ = nullptr;
    int32_t runDepth_ = 0;            // runs converted inside one another (item results, cells)
    bool headerObjects_ = false;      // the last paragraph header held code-3 entries
    // Set by an item whose text takes words with bits 22-23 as strike-through of kind 7.
    bool strikeAsKind7_ = false;
    uint8_t headerFlags_ = 0;         // kHeader bits
    std::array<uint16_t, 4> headerLayout_{};
    uint32_t pendingSpaces_ = 0;
    uint32_t keyChars_ = 0;           // characters counted while a page-index key is collected
    bool numberedCell_ = false;
    bool rowHasBottomLines_ = false;
    CRuledRowGrid grid_;

    // -- ruled-line objects and layout-box anchors

    // -- stored items to field items; numerals, dates and times

    // -- link-table, page-index, document-information, hyperlink and decoration items
};

}  // namespace vlk
