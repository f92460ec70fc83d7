#pragma once
// Walks the laid-out lines of one text and writes its stored text: paragraph headers, the
// characters with their attribute words, stored items for fields, ruled-line rows and frames
// as blank lines or table rows. One context serves one text; its result is final after Run.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/records/stored_chars.h"
#include "control/records/stored_text_writer.h"
#include "control/records/text_unit_cursors.h"
#include "control/recordstreams/anchor_list.h"
#include "control/recordstreams/cell_row_writer.h"
#include "control/recordstreams/export_paragraph_header_state.h"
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
struct CALineItem;
class CStoredParagraphReader;
class CTextStore;
struct CTextAttrRecord;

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
    // The stored attribute word of a record, with the character style's font class and the
    // bits of an open decorated run.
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
    // the document settings.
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
    // Exports the units first..last into a cell text and places it over the row's spaces at
    // position (bytesLeft columns left in its column, alignment 0 left, 1 centre, 2 right): where
    // it went. A text wider than its column raises -160.
    CellTextPlacement ExportCellText(uint32_t position, int32_t first, int32_t last, int32_t bytesLeft,
                                     int32_t alignment);
    // The cell attributes of the record at unit first into the words of count placed bytes.
    void ApplyCellAttributes(int32_t first, uint32_t position, uint32_t count);

    // -- stored item writers, field items and paragraph headers
    // The field item at the reader, limit units left in the enclosing span; the units
    // consumed.
    int32_t ExportField(int32_t limit);
    void ExportDeferredItems();
    // Consumes the in-text items at a paragraph start at the reader: the units consumed.
    int32_t TakeParagraphItems();
    // Writes the stored header of the paragraph whose laid-out line is line.
    void BeginParagraph(const CALayoutLine& line);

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
    static constexpr size_t kMaxLayoutBoxes = 7;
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
    // Frames as blank lines: the frames above a line, beside it, and those left at the text's
    // end; the line break written before blank lines.
    void ExportFramesAbove(const CALayoutLine& line);
    void ExportFramesBeside(const CALayoutLine& line);
    void ExportFramesAtEnd(const CALayoutLine* lastLine);
    void CloseStoredLine();
    FrameLineBox FrameBoxOf(int32_t frame) const;
    // Takes the pending frames whose tops lie in [fromTop, belowTop) off the list.
    std::vector<FrameLineBox> TakePendingFrames(int32_t fromTop, int32_t belowTop);
    void GiveFramesAsLines(std::span<const FrameLineBox> boxes, int32_t blankLines, int32_t pitch, int32_t cellPitch);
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
    // The ruled-line list's second pass: stored positions to the stored paragraphs holding them.
    void TranslateRuledLinesToParagraphs();
    // The cells' texts placed into the row through its columns.
    void PlaceRowTexts(const CALayoutLine& line, std::vector<CellRowColumn>& columns);

    // -- stored item writers, field items and paragraph headers
};

}  // namespace vlk
