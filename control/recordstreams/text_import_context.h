#pragma once
// Drives the import of one stored text into its text store: paragraphs, character runs,
// ruled-line rows and stored items become the engine's units, field items and attribute
// records. One context serves the whole import of a document; ImportText runs once a text.

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "control/records/ruled_row_grid.h"
#include "control/records/stored_item_headers.h"
#include "control/records/stored_text_reader.h"
#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/pending_layout_box_anchors.h"
#include "control/recordstreams/ruled_line_object_codec.h"
#include "control/recordstreams/stored_text_pass.h"
#include "control/textstore/text_attr_record.h"

namespace vlk {

class CDocFrameTable;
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
    // Converts the paragraphs of the reader's text (its area kind and frame) from
    // firstParagraph on into the text's store; all but the last when lastParagraph is 0, the
    // last then taking the figures left at the text's end. Raises plat::CException for missing
    // objects or a bad area kind, plat::CArchiveException for a paragraph outside the text.
    void ImportText(CStoredParagraphReader& paragraphs, int32_t firstParagraph, int32_t lastParagraph);
    // Writes the 27 units of a frame anchor (field kind 48) for frame number frameNumber; a frame
    // the text anchored already gets no second anchor.
    void WriteFrameAnchor(int32_t frameNumber, int32_t flag);
    // Sets the frame's width (which 1) or height (which 0) to value, unless onlyShrink and the
    // value is not below the present one. An object's frame keeps the size its object showed.
    void SetFrameExtent(int32_t frame, int32_t value, int32_t which, int32_t onlyShrink);
    CDocFrameTable* FrameTable() const { return pass_.frames; }
    // Area codes of the text being written: 1 body, 2 footnote text, 4 frame text.
    int32_t AreaCode() const { return areaCode_; }
    uint16_t TargetStoreId() const { return storeId_; }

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
    // which stays there: the paragraph's text follows them. False at an entry of an unknown kind
    // (the objects before it stay).
    [[nodiscard]] bool ImportParagraphObjects(uint32_t headerLength);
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
    // Character columns of the current row: its line's columns, or more when the stored row
    // ends further right (a row written wider than the stored page's line).
    int32_t RowColumns();
    // The grid arrays as the row's grid item, then frees them.
    void StoreRowGrid(CParagraphBlockEditor& editor);
    // Clears the pattern bits of the words of a cell's text [start, end).
    void ClearCellColourBits(uint32_t start, uint32_t end);
    // With the reader on a 0x1F byte: reads and applies the paragraph header; the stored bytes
    // consumed, 0 when no header starts there.
    uint32_t ReadParagraphHeader();

    // -- ruled-line objects and layout-box anchors
    // Anchors of the paragraph word stored past the body's stored text take stored position p.
    void RepairAnchorPositions(uint16_t paragraphWord, uint32_t p);
    // Notes the anchors of the body or footnote text being imported whose stored position lies
    // below p at document position u.
    void CollectAnchors(uint32_t p, int32_t u);
    // At the end of a text: the anchors left of it, at the position the writer reached.
    void CollectRemainingAnchors();
    // The noted anchors into the layout-box table; raises plat::CMemoryException on failure.
    void RegisterAnchors();
    // After ImportText: the ruled-line records of the text just imported become objects of the
    // document's list, their anchors where the import put the reader's stored paragraphs.
    // Raises plat::CException when the document's list cannot be searched.
    void RestoreRuledLineObjects(CStoredParagraphReader& paragraphs);
    // One object from a record of that text: false when an anchor paragraph has no position in
    // it.
    bool RuledLineObjectFromRecord(const RuledLineRecord& record, CStoredParagraphReader& paragraphs,
                                   CKeisenObject& out) const;

    // -- stored items to field items; numerals, dates and times
    // The looks a parameter item's first four units carry (0 and 0xFFFF: unset): the character
    // size, the width and height ratios (low and high byte) and one font per unit.
    struct ParamLooks {
        uint16_t size = 0;
        uint16_t ratios = 0;
        std::array<uint16_t, 4> fonts{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    };

    // With the reader on a 0x1E byte: converts one stored item; the stored bytes consumed. A
    // damaged item (a length its window or the text cannot hold, nesting deeper than
    // kMaxItemNesting) raises plat::CArchiveException; an embedded-object item (kinds 32 and
    // 33) raises plat::COleException with E_NOTIMPL.
    uint32_t ConvertItem();
    // A field item of kind, value, flags and data; start is the item's stored position (the
    // anchors before start + the item's length go to the writer position; negative raises).
    // Held spaces are written first, their count into written when given. attributes: the
    // record of the head and tail units (null: the blank record).
    void WriteFieldHeader(uint16_t kind, uint32_t flags, uint16_t value, std::span<const char16_t> data,
                          int64_t start, const CTextAttrRecord* attributes, int32_t* written);
    // A parameter item of key and value with blank records.
    void WriteParam(uint16_t key, uint16_t value);
    // The same, its first four units with the looks.
    void WriteParamWithAttrs(uint16_t key, uint16_t value, const ParamLooks& looks);
    // An end mark; first closes a page-index key that is open inside another item.
    void WriteEndMark();
    // The record of an item's head: the blank record with the attribute word at the reader's
    // 0x1E byte applied and, inside a marked run when withRunStates, the run's two switches on.
    void MakeItemAttributes(CTextAttrRecord& record, bool withRunStates = true);
    static constexpr int32_t kMaxItemNesting = 64;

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
    // Key characters a page-index key takes at most: the run is closed after the 64th.
    static constexpr uint32_t kMaxKeyChars = 64;

private:
    StoredTextPass pass_;

    // -- contexts: lifecycle, the text loop, frame anchors
    void BindText(const CStoredParagraphReader& paragraphs);
    void ImportParagraph(CStoredParagraphReader& paragraphs, int32_t n, bool endOfText);
    // The frames the stored lines of paragraph n placed beside or within them are anchored at the
    // paragraph's start, as a frame of this document is anchored in its paragraph.
    void AnchorPlacedFrames(CStoredParagraphReader& paragraphs, int32_t n);
    void FinishText();

    CStoredArrayReader reader_;
    CTextUnitWriter writer_;
    uint32_t conversionFlags_ = 0;  // import_flag bits
    int32_t itemDepth_ = 0;
    int32_t areaCode_ = 0;
    uint16_t storeId_ = 0;
    int32_t areaKind_ = 0;
    int32_t frameIndex_ = -1;
    uint8_t lastTableState_ = 0;
    uint8_t columnMode_ = 0;        // the column mode that the paragraph objects written put in force
    uint8_t runState_ = 0;          // bit 7: an end mark is pending
    int32_t numberedObjects_ = 0;   // handed to the settings after the body
    std::unordered_set<int32_t> anchoredFrames_;  // the frames the text anchored
    friend struct TextImportContextProbe;  // the tests' access to the unit writer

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
    // The first `need` data bytes of an entry of size bytes, peeked at the reader; raises when
    // the entry is shorter (the header loop moves the reader behind the entry).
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
    uint32_t pendingSpaces_ = 0;
    uint32_t keyChars_ = 0;           // characters counted while a page-index key is collected
    bool numberedCell_ = false;
    bool rowHasBottomLines_ = false;
    CRuledRowGrid grid_;

    // -- ruled-line objects and layout-box anchors
    bool ConvertsAnchoredText() const;
    bool ConvertsFootnoteText() const;
    // The document position of the text's end, where the import stands after it.
    int32_t TextLength() const;

    CPendingLayoutBoxAnchors pendingAnchors_;

    // -- stored items to field items; numerals, dates and times
    // An item as the dispatcher found it: its stored position and header.
    struct ItemAt {
        uint32_t start = 0;
        StoredItemHeader header;
        uint32_t End() const { return start + header.length; }
    };
    // The numbered pair that begins the data of numbered items: {1, number} or {0, -1}.
    struct NumberedPair {
        bool numbered = false;
        uint16_t number = 0xFFFF;
    };

    // The checked readers of an item's pieces at the reader; each raises
    // plat::CArchiveException for a piece that its item (or the open window) does not hold.
    ItemAt PeekItem();
    StoredItemHeaderEx ReadExtendedHeader(const ItemAt& item);
    void SkipExtendedBody(const ItemAt& item, const StoredItemHeaderEx& header);
    StoredResultHeader PeekResultHeader(const ItemAt& item);
    StoredResultHeader ReadResultHeader(const ItemAt& item);
    std::vector<uint8_t> PeekWithin(const ItemAt& item, uint32_t n);
    std::vector<uint8_t> ReadWithin(const ItemAt& item, uint32_t n);
    void SkipWithin(const ItemAt& item, uint32_t n);
    // Converts the n stored bytes of a result text at the reader; a conversion that does not
    // end with them raises.
    void ConvertResultText(uint32_t n);
    // The end of what the item being converted may cover: its result's end, else the text's.
    uint32_t WindowEnd() const;
    // Writes the held-back spaces when the conversion holds spaces back.
    void WriteHeldSpaces();
    // The numbered pair of an item: {1, number} when its extended flags ask (or always).
    NumberedPair NumberOfItem(const StoredItemHeaderEx& header, bool always);

    uint32_t ConvertItemOfKind(const ItemAt& item);
    uint32_t ConvertTwinResultItem(const ItemAt& item);
    uint32_t ConvertFixedWidthItem(const ItemAt& item);
    uint32_t ConvertKind7Item(const ItemAt& item);
    uint32_t ConvertMarkedRun(const ItemAt& item);
    uint32_t ConvertTabItem(const ItemAt& item);
    uint32_t ConvertCharacterField(const ItemAt& item, bool frameItem);
    uint32_t ConvertFrameItem(const ItemAt& item);
    uint32_t ConvertKind28Item(const ItemAt& item);
    uint32_t ConvertFillItem(const ItemAt& item);
    uint32_t ConvertNumeralItem(const ItemAt& item);
    // Date items (stored kind 20) and time items (21).
    uint32_t ConvertClockItem(const ItemAt& item, bool time);
    // Writes the units of a text with blank records.
    void WriteTextUnits(std::u16string_view text);
    // The looks of the first character (or item) of the n-byte result text at the reader:
    // converted, taken into record and deleted again; the reader stays.
    void TakeFirstCharacterLooks(CTextAttrRecord& record, uint32_t n);

    int32_t itemNesting_ = 0;       // items open around the conversion, every kind counted
    uint32_t runEnd_ = 0;           // stored position of the last byte of the open marked run
    uint16_t itemSerial_ = 0;       // the last number given to a numbered item
    uint32_t windowEnd_ = UINT32_MAX;  // end of the result being converted

    // -- link-table, page-index, document-information, hyperlink and decoration items
    bool pageIndexNested_ = false;  // the open page-index item lies inside another item
    // The area value the link tables take for the text being written: 0 body, 1 footnote text,
    // 3 layout-box text.
    int32_t LinkAreaValue() const;
    // Whether the open page-index key goes on at the reader (the reader stays); force: only
    // what must be taken into the key still is.
    bool PageIndexKeyGoesOn(int32_t force);
    // Whether the result [position, end) keeps the key run going: every character has the key
    // bit and stays within the key's length, and no page-index item lies in it.
    bool KeyResultGoesOn(uint32_t position, uint32_t end, uint32_t& counted);
    // The result text of the item at stored position at; empty when it has none.
    struct ResultSpan {
        uint32_t start = 0;
        uint32_t end = 0;
    };
    ResultSpan ResultOfItem(uint32_t at, const StoredItemHeader& header);
    // n stored bytes at position (the reader moves there); raises when the text has fewer.
    const uint8_t* StoredBytesAt(uint32_t position, uint32_t n);
    // Takes the key of the open page-index item into its entry and writes the reading (slot 1).
    void ClosePageIndexKey();
    // Closes the open run: the key of a page-index item first, then the end mark of its slot.
    void CloseOpenRun();

    int32_t pageIndexEntry_ = -1;          // the number of the open page-index entry
    int32_t pageIndexPosition_ = -1;       // its field's document position
    int32_t pageIndexKeyStart_ = -1;       // where its key text starts in the document text
    int32_t pageIndexReadingAt_ = -1;      // the stored position and length of its reading
    int32_t pageIndexReadingLength_ = -1;
};

}  // namespace vlk
