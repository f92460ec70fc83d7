#pragma once
// Walks the laid-out lines of one text and writes its stored text: paragraph headers, the
// characters with their attribute words, stored items for fields, ruled-line rows and frames
// as blank lines or table rows. One context serves one text; its result is final after Run.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control/records/stored_chars.h"
#include "control/records/stored_text_writer.h"
#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/anchor_list.h"
#include "control/recordstreams/cell_row_frames.h"
#include "control/recordstreams/cell_row_writer.h"
#include "control/recordstreams/export_field_head.h"
#include "control/recordstreams/export_paragraph_header_state.h"
#include "control/recordstreams/font_key_list.h"
#include "control/recordstreams/keyed_entry_list.h"
#include "control/recordstreams/pending_frame_lists.h"
#include "control/recordstreams/ruled_line_list.h"
#include "control/recordstreams/ruled_line_object_codec.h"
#include "control/recordstreams/stored_frame_lines.h"
#include "control/recordstreams/stored_text_pass.h"
#include "control/textstore/text_field_access.h"
#include "platform/text/font_description.h"

namespace vlk {

class CAAreaLayout;
class CALayoutLine;
class CAttrBlock;
struct CALayoutRect;
struct CALineItem;
class CStoredParagraphReader;
class CTextStore;
struct CTextAttrRecord;
struct CTextLayoutStyle;

class CTextExportContext {
public:
    CTextExportContext(StoredTextPass pass, int32_t formatCode, int32_t flagsCode);
    ~CTextExportContext();
    CTextExportContext(const CTextExportContext&) = delete;
    CTextExportContext& operator=(const CTextExportContext&) = delete;

    // -- contexts, lists and the export walk (document text to stored text)
    // Area kinds of a text: the body, the footnote text, a frame's text, and kind 4, which
    // exports text store 0 without the body's page walk.
    static constexpr int32_t kAreaBody = 0;
    static constexpr int32_t kAreaFootnote = 1;
    static constexpr int32_t kAreaFrame = 3;
    static constexpr int32_t kAreaBodyStore = 4;
    // Walks the laid-out lines of the text and writes its stored text: 1 or the failure code
    // (-7 memory, -3 a failure without a code of its own, or a refined export code).
    [[nodiscard]] int32_t Run(CStoredParagraphReader& paragraphs, int32_t areaKind, int32_t frameIndex);
    // Fails the export with code: raises after recording it.
    [[noreturn]] void Raise(int32_t code);
    int32_t Result() const { return result_; }
    // Maps the failure code to the code of the text's area; in the body the page layout and
    // the caret are told the line of the failure.
    void RefineExportError();
    // 1 while a table row is open or the current line holds a table.
    [[nodiscard]] int32_t HasPendingTables() const;
    // Closes an open table row: the result code.
    [[nodiscard]] int32_t FinishTables();
    // After Run: hands the figure anchors of the paragraphs from firstParagraph on to the
    // figure placement (StoredTextPass::placeFigure); the result code.
    [[nodiscard]] int32_t PlaceFigureAnchors(CStoredParagraphReader& paragraphs, int32_t areaKind, int32_t areaIndex,
                                             int32_t firstParagraph, int32_t endFlag);

    // Exports n units of document text from the reader position; the units consumed (at least
    // n unless the text ends).
    int32_t ExportSpan(int32_t n);
    // Exports the unit at the reader (spanStart: the stored position where the enclosing span
    // began); 1.
    int32_t ExportCharacter(uint32_t spanStart);
    // The stored attribute word of a record with its bold and italic, the character style's
    // font class and the bits of an open decorated run.
    uint32_t AttributeWordOf(const CTextAttrRecord& record, char16_t unit) const;
    // The font of the character for its conversion (null: the default) and its font code word
    // (0: none).
    const plat::FontDescription* SymbolTableOf(const CTextAttrRecord& record, uint16_t& fontWord);
    // The size code of the record (17 in the mode of conversion flag 0x20).
    uint16_t SizeCodeOf(const CTextAttrRecord& record, StoredChar* character) const;
    // Writes a tab: byte 9, or a kind-9 item when the paragraph's tabs have leaders.
    void ExportTab(uint32_t word);
    // The width of the tab's laid-out item at the reader in half-width columns (full = 0) or
    // layout units (full = 1); 1 when the item is not found.
    int32_t TabWidth(int32_t full);
    // The distance from the tab's item to the preceding tab stop of the line, -1 when not found.
    int32_t TabItemOffset();
    // Closes the open kind-8 run of length stored bytes.
    void CloseMarkedRun(uint32_t length);
    // 1 when the open kind-8 run ends within the next n units.
    int32_t MarkedRunEndsIn(int32_t n);
    // The 30-byte kind-28 item of unit 4.
    void WriteUnit4Item();
    // The layout boxes whose chain holds the text, earliest start last; NoteLayoutBoxStarts
    // gives each box the reader has passed its stored start; RegisterLayoutBoxes hands them to
    // the document settings' anchors, which keep seven and count the boxes they drop.
    void CollectLayoutBoxes(uint16_t textId);
    void NoteLayoutBoxStarts();
    void RegisterLayoutBoxes();
    // Replaces the last count stored bytes by min(width, 256) bytes "=".
    void FillWithEquals(uint32_t count, int32_t width);
    CStoredTextWriter& Writer() { return writer_; }
    CTextUnitReader& Reader() { return reader_; }

    // -- ruled-line objects and rows of the export
    // At the start of the walk: the ruled-line objects of the text into the ruled-line list.
    void BuildRuledLineList();
    // After the walk and the reading of its stored paragraphs: the objects of the list, their
    // stored positions taken to the stored paragraphs that hold them, become the records of the
    // text's list (the footnote list for the footnote text). 1, also without objects; 0 when the
    // list or a record cannot be kept.
    int32_t CollectRuledLineObjects();
    // One record from an object and its stored anchor paragraphs.
    static RuledLineRecord RecordFromRuledLineObject(const CKeisenObject& object,
                                                     const RuledLineAnchorParagraphs& paragraphs);
    // A line of a ruled-line table (or of an open row): its cells, texts and row end.
    void ExportTableRow(const CALayoutLine& line);
    // A line without cells that frames beside it turn into a row: a paragraph of its own marked
    // as a row, the line in spaces, 0xFE "F", then the frames and the line's texts in their
    // columns.
    void ExportRuledLineRow(const CALayoutLine& line);
    // Exports the units first..last into a cell text and places it over the row's spaces at
    // position (bytesLeft columns left in its column, alignment 0 left, 1 centre, 2 right): where
    // it went. A text wider than its column raises -160.
    CellTextPlacement ExportCellText(uint32_t position, int32_t first, int32_t last, int32_t bytesLeft,
                                     int32_t alignment);
    // The cell attributes of the record at unit first into the words of count placed bytes.
    void ApplyCellAttributes(int32_t first, uint32_t position, uint32_t count);
    // Frames in stored rows. The laid-out rectangle of a frame on the current page: 1, or 0 for
    // a frame that is not an embedded object, layout box or merge field, or is not laid out.
    int32_t GetFrameRect(int32_t frame, CALayoutRect& rect) const;
    // Replaces the frame item (placeholder) at position by the stored item of the frame's entry,
    // columns wide and rows high; the memory exception when no item starts there.
    void WriteFrameItem(uint32_t position, int32_t frame, const FrameTableEntry& entry, uint16_t columns,
                        uint16_t rows);
    // Puts each frame's item placeholder over its columns of the row whose first column is at
    // rowStart and notes where it went; raises -198 for a frame beyond the line, -162 for
    // overlapping frames, -3 for a frame without columns.
    void PlaceRowFrames(uint32_t rowStart, std::vector<RowFrameColumns>& frames, int32_t lineColumns);
    // Frames that lines cannot give, as rows rows (at least one): a row of spaces with the
    // placeholders of the frames whose tops lie in it, a covered row where none begins; then
    // each frame's entry is completed (StoredTextPass::storeFrame) and its item written.
    void WriteFrameRows(std::span<const FrameLineBox> boxes, int32_t rows, const FrameRowMetrics& metrics);
    // Frames the pass refused to store: their columns stay spaces, the save goes on.
    int32_t DroppedFrameCount() const { return droppedFrames_; }

    // -- stored item writers, field items and paragraph headers
    // The field item at the reader, limit units left in the enclosing span; the units
    // consumed. A kind without a stored form is skipped whole.
    int32_t ExportField(int32_t limit);
    // Exports the named ranges taken at the paragraph start (after its header), then returns
    // the reader to where it stood.
    void ExportDeferredItems();
    // Consumes the in-text items at a paragraph start at the reader: paragraph-level field
    // items and the attribute block, whose position is noted for the header. The units consumed.
    int32_t TakeParagraphItems();
    // Writes the stored header of the paragraph whose first laid-out line is line, at the
    // writer position: a table row's always, another paragraph's at the text start or after a
    // break code.
    void BeginParagraph(const CALayoutLine& line);
    // The header entries of the attribute block at blockPosition (-1 none) and the collected
    // paragraph values, into the header at the noted header position.
    void WriteParagraphHeader(int32_t blockPosition, const CALayoutLine& line);
    // The entries of the block's keys.
    void ExportAttributeKeys(int32_t blockPosition, const CALayoutLine& line);
    // One paragraph-level field item at the reader (flag bit 0x20000): named ranges are kept
    // for ExportDeferredItems, frame anchors exported, others skipped. The units consumed;
    // noMore is set, with nothing consumed, when no such item stands there.
    int32_t TakeParagraphItem(bool& noMore);
    // Skips the field at the reader with its parameters: its length.
    int32_t SkipItem();
    // Units of the slot (parameter item, text, end mark) at position, -1 the reader's; 0 when
    // no parameter item stands there.
    int32_t SlotLength(int32_t position);
    // The field item at the reader, which stays; raises -2 when none (or a damaged one) is there.
    ExportFieldHead ReadFieldHead();
    // The header writers: position -1 appends, any other inserts there. Each answers the
    // bytes written.
    uint32_t WriteItemHeader(uint8_t flagByte, uint16_t length, uint16_t width, uint16_t kind, uint32_t flags,
                             uint32_t word, int32_t position);
    // values: the u16 values at offsets 18-28 (26 the item number); the last is set to the
    // body length.
    uint32_t WriteExtendedPart(uint32_t extendedFlags, uint8_t byte16, uint8_t byte17, std::array<uint16_t, 6> values,
                               std::span<const uint8_t> body, int32_t position);
    uint32_t WriteResultHeader(uint16_t length, uint16_t width, uint16_t third, uint16_t fourth, uint16_t fifth,
                               int32_t position);
    // The stored attribute word of an item's looks record, after its text style (styleId, or
    // the record's own when 0xFFFF) filled what it leaves unset.
    uint32_t PrepareItemRecord(CTextAttrRecord& record, uint16_t styleId);
    // Writes the entry {code, size, data} into the paragraph header at headerPosition, keeping
    // the entries sorted by code and replacing one of the same code (words: one per entry
    // byte, or empty for 0). A header is made when none is there, unless replaceOnly. 1 when
    // written, 0 when not.
    int32_t PutHeaderEntry(int32_t headerPosition, std::span<const uint8_t> entry, std::span<const uint32_t> words,
                           bool replaceOnly);
    // Results and values cut or dropped to fit their stored form (a hyperlink result wider than
    // 31 columns, a link string too long, a type-10 link kept as its text): the save goes on
    // and reports this count.
    int32_t CutItemCount() const { return cutItems_; }

private:
    StoredTextPass pass_;
    int32_t formatCode_ = 0;
    int32_t flagsCode_ = 0;

    // -- contexts, lists and the export walk
    // Bits of conversionFlags_.
    static constexpr uint32_t kAllSizesHalf = 0x20;      // every size code is 17
    static constexpr uint32_t kMarkedRunOpen = 0x40;     // a kind-8 run is open
    static constexpr uint32_t kDecoratedRunOpen = 0x80;  // a decorated run is open
    static constexpr uint32_t kSpecialLineFeeds = 0x800;
    // Bits of nestingFlags_ (one per kind of enclosing field being exported).
    static constexpr uint32_t kNestMarkedRun = 0x4;
    static constexpr uint32_t kNestRunAllowed = 0x40;
    static constexpr uint32_t kNestNoRuns = 0x200;
    static constexpr uint32_t kNestFieldKinds = 0x6C93;
    static constexpr int32_t kMarkedRunDepth = 24;
    struct LayoutBoxStart {
        int32_t box = 0;
        int32_t documentPosition = 0;
        int32_t storedPosition = -1;
        std::string name;
    };

    void StartRun(CStoredParagraphReader& paragraphs, int32_t areaKind, int32_t frameIndex);
    void ExportLines();
    void ExportLine(int32_t line);
    void AdvancePage(int32_t line);
    void FinishRun();
    // Frames as blank lines: the frames above a line, beside it, and those left at the end of a
    // page (after its last line) or of the text; the line break written before blank lines.
    void ExportFramesAbove(const CALayoutLine& line);
    void ExportFramesBeside(const CALayoutLine& line);
    void ExportFramesAtEnd(const CALayoutLine* lastLine);
    void CloseStoredLine();
    FrameLineBox FrameBoxOf(int32_t frame) const;
    // Takes the pending frames whose tops lie in [fromTop, belowTop) off the list.
    std::vector<FrameLineBox> TakePendingFrames(int32_t fromTop, int32_t belowTop);
    void GiveFramesAsLines(std::span<const FrameLineBox> boxes, int32_t blankLines, const FrameRowMetrics& row);
    static FrameRowMetrics RowMetricsOf(const CALayoutLine& line);
    void AddFrameItem(const FrameLineBox& box, FrameSide side, int32_t lines, int32_t cellPitch);
    // The laid-out frame area of a text store; null when the layout has none.
    CAAreaLayout* AreaOfStore(uint16_t storeId) const;
    // A frame text laid out only in part: text follows the last laid-out line.
    bool FrameTextOverflows() const;
    // Writes the bytes of a stored character with its attribute codes.
    void WriteCharacterBytes(const StoredChar& bytes, uint32_t word, uint16_t fontWord, uint16_t sizeCode);
    // Opens, continues or closes the kind-8 run by the record's mark bits.
    void FollowMarkedRun(const CTextAttrRecord& record, uint32_t written, uint32_t spanStart);
    void CloseMarkedRunAtEnd();
    void WriteBreak(char letter, uint32_t word);
    // The laid-out item of the unit at the reader in the current line (null: none); the end of
    // the line's tab item before it, -1 when none.
    const CALineItem* TabItemAtReader(int32_t* previousTabEnd);
    // The current line's grid step (half a full-width character), 0 when unknown.
    int32_t LinePitch() const;
    // A full-width character at half width (size code 1) becomes its 1-byte form, size code 0.
    static void TakeHalfWidthForm(StoredChar& bytes, uint16_t& sizeCode);

    CStoredTextWriter writer_;
    CTextUnitReader reader_;
    CStoredParagraphReader* paragraphs_ = nullptr;
    CTextStore* store_ = nullptr;
    CAAreaLayout* area_ = nullptr;
    int32_t areaKind_ = kAreaBody;
    int32_t frameIndex_ = -1;
    uint16_t storeId_ = 0;
    // Lists of the walk: frames still to place, the ruled-line objects with their positions,
    // the figure anchors met, the column map of a table row, the paragraph header being built.
    CPendingFrameLists pendingFrames_;
    CRuledLineList ruledLines_;
    CAnchorList anchors_;
    CKeyedEntryList columnMap_;
    ExportParagraphHeaderState headerState_;
    // Table-row state: a row in progress, a table in the current line, a cell open.
    int32_t rowOpen_ = 0;
    int32_t lineTable_ = 0;
    int32_t cellOpen_ = 0;
    int32_t inTable_ = 0;  // the characters go into ruled-line table cells
    int32_t currentLine_ = 0;
    int32_t currentPage_ = 0;
    int32_t pageLastLine_ = -1;
    uint32_t lineStart_ = 0;
    int32_t chainCount_ = 0;
    int32_t result_ = 1;
    // The character walk.
    uint32_t conversionFlags_ = 0;
    uint32_t decorationWord_ = 0;
    uint32_t decorationMask_ = 0;
    uint32_t nestingFlags_ = 0;
    int64_t runStart_ = -1;
    int32_t depthOffset_ = 0;
    int32_t converting_ = 0;
    int32_t convertingResult_ = 0;  // a field's result is being exported
    int32_t runEndsLater_ = 0;      // an enclosing field's result ends after the run
    int32_t stripSizes_ = 0;        // records lose their size and ratios
    int32_t takeEnclosingRatios_ = 0;
    uint8_t enclosingRatios_[2] = {0, 0};
    int32_t forceTabItems_ = 0;
    int32_t suppressPitchCodes_ = 0;
    int64_t lastBreakPosition_ = -1;
    uint32_t paragraphStyleFlags_ = 0;  // style flags of the paragraph being exported
    friend struct TextExportContextProbe;  // the tests' access to the walk's state
    friend struct TextExportFrameProbe;
    std::vector<LayoutBoxStart> layoutBoxes_;
    int32_t nextLayoutBox_ = -1;  // the next box whose start the walk waits for
    CTextFieldAccess fieldAccess_;
    // The stored font of the last document font asked for.
    int32_t lastFontId_ = -1;
    uint16_t lastFontWord_ = 0;
    bool lastFontKnown_ = false;
    plat::FontDescription lastFontDescription_;

    // -- ruled-line objects and rows of the export
    // The ruled lines of the table row that line opens (its grid item, else none over its
    // cells) into grid: whether the row needs the narrow form.
    bool LoadRowGrid(const CALayoutLine& line, CKeisenLineGrid& grid);
    // The ruled-line list's second pass: stored positions to the stored paragraphs holding them.
    void TranslateRuledLinesToParagraphs();
    // A text the row places: its units, the column it starts at, its alignment and whether it is
    // a cell's (whose attributes its placed bytes take).
    struct RowTextSpan {
        int32_t first = 0;
        int32_t last = 0;
        int32_t leftColumn = 0;
        int32_t alignment = 0;
        bool inCell = false;
    };
    std::vector<RowTextSpan> RowTextsOf(const CALayoutLine& line) const;
    // The frames beside the row and the texts of the line placed into the row through its columns.
    void PlaceRowTexts(const CALayoutLine& line, std::vector<CellRowColumn>& columns);
    // A frame's columns in a row of the line: its width in columns, placed by its alignment.
    static RowFrameColumns ColumnsOfFrame(const FrameLineBox& box, const FrameRowMetrics& metrics);
    // The entries of the frames whose placeholders the rows hold, into their items.
    void StoreRowFrames(std::span<const FrameLineBox> boxes, const FrameRowMetrics& metrics);
    // Replaces the item at position by bytes (zero words); the memory exception when no item
    // starts there.
    void ReplaceFrameItem(uint32_t position, std::span<const uint8_t> bytes);
    // Raises -204 when a stored font of the cell's text is one the stored-font map cannot store.
    void CheckCellFonts(std::span<const uint16_t> fonts);
    // While a cell's text is exported: the stored fonts its characters take (each once).
    CFontKeyList* cellFonts_ = nullptr;
    // Replaces the width spaces at position by a frame's item placeholder and notes where it went:
    // the bytes the row grew by.
    int64_t PutFramePlaceholder(uint32_t at, int32_t frame, int32_t width);
    int32_t droppedFrames_ = 0;
    // The current line goes out as a row: frames beside it make a layout lines cannot give.
    bool lineAsRow_ = false;

    // -- stored item writers, field items and paragraph headers
    // What an item handler inserts in front of its exported result.
    struct ItemPlan {
        uint8_t flagByte = 0;
        uint16_t kind = 0;
        uint32_t flags = 0;
        uint32_t word = 0;
        uint16_t width = 0;
        bool extended = false;
        uint32_t extendedFlags = 0;
        uint16_t itemNumber = 0xFFFF;
        std::vector<uint8_t> body;
        bool result = true;
        std::array<uint16_t, 3> resultValues{0, 1024, 1024};
    };
    // The pitch values of code 13 collected from keys 1 and 2.
    struct CollectedPitch {
        bool collected = false;
        uint8_t charactersPerLine = 0;
        uint16_t pitchWord = 0;
    };
    // The store the reader walks; raises -2 without one.
    CTextStore& ReaderStore();
    // The item width of a field: its value / 10 (bit 0x10 of its flags: / half the pitch).
    uint16_t ItemWidth(const ExportFieldHead& head);
    // At the reader on a parameter item: exports the slot's text and moves past its end mark;
    // value receives the parameter's value. The slot's length, 0 when none stands there.
    int32_t ExportSlot(uint16_t& value);
    // At the reader on a field: exports its first slot and moves past the whole field; the
    // slot's parameter value.
    uint16_t ExportFirstSlot(const ExportFieldHead& head);
    // The attribute word of the field's looks.
    uint32_t HeadWord(const ExportFieldHead& head);
    // Fails with code when the field stands in another field's result.
    void RefuseNesting(int32_t code);
    // Bit of nestingFlags_ while a field's result is exported.
    static constexpr uint32_t kNestFieldResult = 0x1;
    // Inserts the headers of plan at start in front of the result written since start.
    void InsertItem(uint32_t start, ItemPlan plan);
    // Keeps of the result written since start the whole characters that fit in columns.
    void CutResult(uint32_t start, int32_t columns);
    // The word bits 0x10 and 0x40 that every result byte from start carries.
    uint32_t SharedResultBits(uint32_t start);
    int32_t ExportLinkField(const ExportFieldHead& head);
    int32_t ExportHyperLinkField(const ExportFieldHead& head);
    int32_t ExportValueField(const ExportFieldHead& head);
    int32_t ExportCharacterField(const ExportFieldHead& head);
    int32_t ExportTextOnly(const ExportFieldHead& head);
    int32_t ExportTwinField(const ExportFieldHead& head);
    int32_t ExportKind7Field(const ExportFieldHead& head);
    // Tab (9) and space (21) fields: their laid-out width as spaces or a kind-9 item.
    int32_t ExportWidthField(const ExportFieldHead& head);
    int32_t ExportFrameAnchor(const ExportFieldHead& head);
    // An embedded object in the text: stored with its entry in the object tables, then written
    // as an anchor item that names the entry and spans its cells; an object that cannot be
    // stored is left out.
    void WriteObjectAnchor(const ExportFieldHead& head, int32_t frame);
    int32_t ExportNoteField(const ExportFieldHead& head);
    // Decorated runs (65, 66): the item, then the run's text with the decoration's bits.
    int32_t ExportDecoratedField(const ExportFieldHead& head);
    // Document information (54), and last-print dates and times under lastPrintName.
    int32_t ExportDocInfoField(const ExportFieldHead& head, std::u16string_view lastPrintName);
    int32_t ExportNamedRange(const ExportFieldHead& head);
    // Numbering marks (10), numbering references (11) and page references (13): the item with
    // the link number the link records store, and the field's looks into the records' looks list.
    int32_t ExportListLinkField(const ExportFieldHead& head);
    // Page-index entries (17): the item with the reading as its body, then the key text as a run.
    int32_t ExportPageIndexField(const ExportFieldHead& head);
    // The four fonts of a slot's looks: the fonts of the first four records of its parameter
    // item, each unset one from the text style styleId (0xFFFF: none).
    std::array<uint16_t, 4> FillLooks(const CTextAttrRecord* records, uint16_t styleId);
    // The text style of the id from the document's style sheet; false when there is none.
    bool TextStyleOf(uint16_t styleId, CTextLayoutStyle& style);
    // The 104-byte body of a hyperlink: u16 link type, then the 8-bit link string (type 10:
    // the link-code library's text of the code). resolved is cleared, with no body, when a
    // type-10 code cannot be resolved.
    std::vector<uint8_t> HyperLinkBody(const ExportFieldHead& head, bool& resolved);
    void PutEntry(uint8_t code, std::span<const uint8_t> data);
    // The code-32 item at the reader as the paragraph object of code 3; its length.
    int32_t TakeCode32Item();
    // Code 0 of a style: fromKey for key 0, whose style the save's table must hold; a style
    // taken from the rank the table lacks writes nothing.
    void PutStyleEntry(uint16_t styleId, bool fromKey);
    // The paragraph's style: its characters' style flags, code 0 when no key 0 named it, code 9
    // from its keep field when no key 46 was met.
    void NoteParagraphStyle(uint16_t styleId, bool keyMet46, bool fromKey);
    // Keys 128-134: the key's text as stored characters in their fonts, at most 120 bytes.
    void PutTextEntry(CAttrBlock& block, uint16_t key);
    void CollectPitch(int32_t linePitch, CollectedPitch& pitch);
    void CollectPitchByte(std::span<const char16_t> values, CollectedPitch& pitch);
    void PutKey32Entry(std::span<const char16_t> values, const CALayoutLine& line);
    void PutIndentEntries(std::span<const char16_t> values, const CALayoutLine& line);
    // Key 80: code 7 {8 - rank}, the rank's special style marked as used by the save.
    void PutKey80Entry(std::span<const char16_t> values);
    // Key 143 (the row grid of the block at blockPosition): code 2 with the grid's bottom
    // lines, when it has any.
    void PutBorderEntry(int32_t blockPosition);

    std::vector<int32_t> deferredRanges_;
    int32_t cutItems_ = 0;
    int32_t headerPosition_ = -1;
    int32_t blockPosition_ = -1;
    // The paragraph object {number, value} of header code 3 taken at the paragraph start.
    std::array<uint8_t, 2> paragraphObject_{};
    bool hasParagraphObject_ = false;
    // Header code 8: an abstract range starts at the body paragraph.
    bool abstractRangeMark_ = false;
    // Code 1 of a table row's header: 1 a row of the wide form, 2 of the narrow form; 0 outside
    // tables.
    uint8_t tableState_ = 0;
};

}  // namespace vlk
