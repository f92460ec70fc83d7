#pragma once
// Splits a stored text into paragraphs and lines and keeps their tables: the paragraph
// entries, the frame item entries and the measured characters. One reader serves a text pass
// of the import or of the export; it measures stored lines the way the stored layout did, so
// that frames, tabs and cells land where the stored text put them.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "control/recordstreams/font_key_list.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/page_layout_block.h"
#include "control/recordstreams/stored_frame_slots.h"
#include "control/recordstreams/stored_glyph_widths.h"
#include "control/recordstreams/stored_line_break_lists.h"
#include "control/recordstreams/stored_line_state.h"
#include "control/recordstreams/stored_paragraph_tables.h"
#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CStoredTexts;
class CTextExportContext;
struct StoredResultHeader;
struct StoredTextBuffers;
class CTextImportContext;

class CStoredParagraphReader final : public IImportParagraphs {
public:
    explicit CStoredParagraphReader(StoredTextPass pass);
    ~CStoredParagraphReader();
    CStoredParagraphReader(const CStoredParagraphReader&) = delete;
    CStoredParagraphReader& operator=(const CStoredParagraphReader&) = delete;

    // -- contexts: lifecycle, paragraph and item tables, measured characters
    // Empties the tables between texts; mainTexts (or null) are the main pass's stored texts,
    // whose main length a frame-text export reads.
    void Reset(const CStoredTexts* mainTexts);
    // Reads the paragraphs of the text of area kind (0 body, 1 footnote text, 3 frame text)
    // from the stored start: the paragraph count, 0 on failure. attrs: the caller's attribute
    // state (null: the reader's own).
    int32_t ReadForImport(CTextImportContext& context, int32_t areaKind, int32_t frameIndex, uint32_t start,
                          StoredAttrState* attrs);
    // The same for the export; 0 without reading when nothing asks for it (no items, no
    // pending table, and no caller's state or one with bit 4 of its flags).
    int32_t ReadForExport(CTextExportContext& context, int32_t areaKind, int32_t frameIndex, uint32_t start,
                          StoredAttrState* attrs);
    // The paragraphs of a ruled-line cell's text that the export wrote into cellText; the font
    // keys met go to fontKeys (null: none kept).
    int32_t ReadForCells(CTextExportContext& context, uint32_t start, int32_t areaKind, int32_t frameIndex,
                         const StoredTextBuffers* cellText, std::vector<uint16_t>* fontKeys);
    // The measured-character count of paragraph index, measuring it unless it was the last.
    int32_t MeasureParagraph(int32_t index);
    // The margins of the current paragraph from its page style and text style: 1, or 0.
    int32_t ParagraphLayout(std::array<int16_t, 4>& margins);
    // Selects paragraph n, appending empty entries up to it.
    void SelectParagraph(int32_t n);
    int32_t CurrentParagraph() const { return current_; }
    int32_t ParagraphCount() const { return static_cast<int32_t>(paragraphs_.size()); }
    // Entry n; raises plat::CArchiveException outside the table.
    StoredParagraphEntry& Entry(int32_t n);
    uint32_t TotalLength() const;
    // The stored position of the current paragraph's i-th item, -1 when none.
    int32_t ItemOfParagraph(int32_t i) const;
    // Fills entry n from the line record of a paragraph header (on import with its frames
    // appended to the item table first).
    void FillParagraphEntry(int32_t n, const StoredLineRecord& header);
    // What the paragraph import reads of the selected paragraph: its entry, and the
    // characters its measurement meets (measured on first use).
    const ImportParagraphEntry& ImportEntry() override;
    std::span<const MeasuredRowChar> MeasuredChars() override;
    void AddItemEntry(uint32_t position, uint32_t frame, uint16_t lineCount, uint16_t width, uint8_t leftGap,
                      uint8_t rightGap, uint8_t placement);
    int32_t ItemCount() const { return static_cast<int32_t>(items_.size()); }
    // False for an index outside the table.
    [[nodiscard]] bool GetItemEntry(int32_t i, StoredItemEntry& out) const;
    void AddMeasuredChar(const StoredMeasuredChar& character);
    int32_t MeasuredCharCount() const { return static_cast<int32_t>(measured_.size()); }
    // The column of measured character i (-1 for other characters) with its code and word;
    // -1 with both 0 outside the list.
    int32_t GetMeasuredChar(int32_t i, uint8_t& code, uint32_t& word) const;
    // Notes a font key once.
    void RecordUsedFont(uint16_t key);
    const std::vector<uint16_t>& UsedFonts() const { return usedFonts_.Keys(); }
    int32_t AreaKind() const { return scope_.areaKind; }
    int32_t FrameIndex() const { return scope_.frameIndex; }

    // -- line measurement and line layout of stored paragraphs
    // The whole reading of a text from the stored start position: 1, or 0 on failure (a
    // damaged paragraph header or item).
    int32_t ReadParagraphs(uint32_t start);

    // Line measurement. The next line of the state's paragraph with the line-break rules; a
    // fresh state (no column pitch) first takes the paragraph values.
    void MeasureParagraphLine(StoredLineState& state);
    // One line without the line-break rules; its end state (kLine*), or kLineDamaged when a
    // character or item runs past the text or its window.
    int32_t MeasureLine(StoredLineState& state);
    // Classifies the stored character at the state's position into state.current: false when
    // its bytes cannot be read whole.
    [[nodiscard]] bool ClassifyStoredChar(StoredLineState& state);
    // The advance of the classified character in internal units (also kept in state.current).
    int32_t CharAdvance(StoredLineState& state);
    // The advance and marks of the classified item; -1 when the item is damaged.
    int32_t ItemMetrics(StoredLineState& state);
    // Line length, pitch and margins of the paragraph into the paragraph values; state (when
    // given) takes them. flag: the line is a table row or carries an object.
    void ParagraphValues(StoredLineState* state, uint16_t pageStyle, uint32_t position, uint8_t columnMode,
                         int32_t flag);

    // The steps of the reading loop.
    void StartReading(uint16_t firstLine);
    int32_t ReadNextParagraphs();
    int32_t ReadParagraphLines();
    int32_t ReadLine();
    void PrepareLineHeader();
    int32_t LayOutLine(StoredLineState& state);
    int32_t AdvanceLine(const StoredLineState& state);
    void ApplyParagraphObject();
    // The paragraph header at the reading's position into the attribute state: its length.
    uint32_t ReadLayoutHeader();
    // The header at position into attrs: its length, 0 when there is none (attrs reset).
    uint32_t ReadHeaderEntries(uint32_t position, uint16_t pageStyle, StoredAttrState& attrs);
    // Applies the entries of one piece of length bytes; the bytes taken. code2Offset (when
    // given) receives the offset of a code-2 entry in the piece.
    uint32_t ApplyHeaderEntries(StoredAttrState& attrs, std::span<const uint8_t> bytes, uint32_t length,
                                int32_t* code2Offset = nullptr);
    // The defaults of text style number into attrs: 1, 0 without the style.
    int32_t ApplyTextStyle(StoredAttrState& attrs, uint16_t pageStyle, uint8_t styleNumber);
    // Characters per line of the line.
    int32_t LineColumns(const StoredLineRecord& record, const StoredAttrState& attrs);
    // (left, right) columns of the line's frames and indents; the columns.
    int32_t LineIndents(std::array<int32_t, 2>& leftRight, int32_t columns, StoredLineState* state);
    int32_t ComputeIndents(StoredIndents& indents, int32_t columns, StoredLineRecord& record,
                           const StoredAttrState& attrs);
    // Stored bytes and attribute words of the text being read: the count copied (0 when none).
    uint32_t ReadStoredBytes(uint32_t position, std::span<uint8_t> destination);
    uint32_t ReadStoredWords(uint32_t position, std::span<uint32_t> destination);
    // The font code a character is measured with; 8 when no query is made.
    uint16_t QueryCharFont(const StoredLineState& state);
    // Whether the line no longer fits the frame text's height (it then counts no height).
    int32_t FrameTextFull();
    // Footnote page styles: noted for each mark of the body, found for the footnote text.
    void AddFootnotePageStyle(uint16_t key);
    uint16_t FindFootnotePageStyle(uint16_t key) const;
    int32_t FootnotePageStyle(uint16_t& pageStyle);
    int32_t FindFootnoteTextItem(uint32_t position, uint16_t& key);

    // What a reading is over; set before ReadParagraphs or a measurement outside a reading.
    void SetReadingScope(const StoredReadingScope& scope) { scope_ = scope; }
    const StoredReadingScope& ReadingScope() const { return scope_; }
    // The attribute state of the reading: the caller's, or the reader's own (null).
    void SetReadingAttrs(StoredAttrState* attrs) { attrs_ = attrs != nullptr ? attrs : &ownAttrs_; }
    // The settings the measurement uses: the tab width and the line-break lists.
    void LoadLineSettings();

    // -- page layout blocks, run measurement and side frames
    // Empties the side-frame slots, their frame records and the run measurement between texts.
    void ResetLayoutState();

    // Page layout blocks. A page-style value with bit 7 set, or a frame text, takes the frame's
    // placement block; a block that cannot be had falls back to the document's.
    // The layout values of a line: the frame's block, or the document's with page style
    // (low byte) laid over it; margins resolved and merged. 1.
    int32_t GetPageLayout(uint16_t pageStyle, StoredPageLayout& layout);
    void GetDocumentPageData(PageLayoutBlock& out);
    void GetPageData(uint16_t pageStyle, PageLayoutBlock& out);
    // The page's margins with the caller's margins and kinds laid over them; margins.values
    // receives the result. 1.
    int32_t GetMargins(uint16_t pageStyle, StoredMargins& margins);
    // The margins of text style styleNumber (255: none, the page's stay) over the page's: 1, 0
    // when the style cannot be found.
    int32_t GetStyleMargins(MarginValues& out, uint16_t pageStyle, uint8_t styleNumber);
    // The first sixteen 16-bit values of the text frame's placement block in the page layout
    // form: 1, 0 when the text is no layout box's.
    int32_t GetFramePlacement(std::span<uint16_t, 16> values);
    // Characters per line of a column mode.
    int32_t ColumnsForMode(uint16_t pageStyle, uint8_t columnMode);

    // Run measurement: a paragraph, or a ruled-line cell's text, measured as one run without
    // line breaking into the measured-character list.
    struct RunValues {
        uint32_t paragraphStart = 0;  // stored position the run's offsets count from
        uint32_t start = 0;           // bytes into the paragraph where the run begins
        uint32_t length = 0;          // bytes into the paragraph where it ends
        int32_t columns = 0;          // characters per line
        int32_t rightColumns = 0;
        int32_t cellColumns = 0;      // a cell's width in columns; 0 for a paragraph
        uint16_t startColumn = 0;
    };
    // A ruled-line cell's text that the export wrote: its paragraph header in the stored text
    // and the bytes and words of the cell.
    struct CellTextRun {
        uint32_t headerPosition = 0;
        uint16_t pageStyle = 0;
        uint8_t columnMode = 0;
        const StoredTextBuffers* text = nullptr;
    };
    // 1, or 0 for an index outside the table or a run that cannot be read whole.
    int32_t MeasureParagraphAt(int32_t index);
    // The selected entry's characters per line; headerLength receives its header's length.
    int32_t ParagraphColumns(uint32_t& headerLength);
    // The cell's text as a run of at most cellColumns columns: 1, 0 when it cannot be read.
    // RunEndState() tells whether it filled the cell.
    int32_t MeasureCellText(int32_t cellColumns, const CellTextRun& cell);
    // The cell's characters per line; headerLength receives its header's length.
    int32_t CellColumns(const CellTextRun& cell, uint32_t& headerLength);
    // Measures a run; its end state: kLineRunning when it was measured whole, kLineWrapped
    // when it filled the columns (or the cell), kLineDamaged when its bytes cannot be read or
    // a character passes them.
    int32_t MeasureRun(const RunValues& values, StoredLineState& run);
    // Reads the run in windows of 512 bytes, walking the characters that start in the first
    // 500 of a full one.
    void MeasureRunChunks(StoredLineState& run, uint32_t length, bool cell);
    // Walks the characters that start below walkEnd (bytes into the paragraph); false when a
    // character ends the run.
    bool MeasureRunBytes(StoredLineState& run, uint32_t walkEnd, uint32_t length, bool cell);
    // The last run (the cache of MeasureParagraph): its bytes, its columns less the start
    // column, its end state.
    uint32_t RunBytes() const { return runBytes_; }
    int32_t RunColumns() const { return runColumns_; }
    int32_t RunEndState() const { return runEndState_; }

    // Side frames of the body's lines.
    int32_t PlaceSideFrames(uint16_t lineNumber, int32_t lineWidth, int32_t columns, int32_t pitch);
    void AdvanceFrameSlots(int32_t lineHeight);
    // The line record's three width values of c columns of a line w stored units wide.
    void SplitLineWidth(int32_t lineWidth, int32_t columns);
    // A frame item met while a line is measured (load): the frame in the line. 1.
    int32_t InlineFrameItem(StoredLineState& state);
    // The end-of-text step of a body import: the frames' final extents.
    void FinishFrameExtents();
    const CStoredFrameSlots& SideFrames() const { return sideFrames_; }

private:
    StoredTextPass pass_;

    // -- contexts: lifecycle, paragraph and item tables, measured characters
    // The common reading of ReadForImport and ReadForExport.
    int32_t Read(int32_t direction, int32_t areaKind, int32_t frameIndex, uint32_t start, StoredAttrState* attrs);
    void FinishReading();

    CTextImportContext* importContext_ = nullptr;
    CTextExportContext* exportContext_ = nullptr;
    std::vector<StoredParagraphEntry> paragraphs_;
    int32_t current_ = 0;
    ImportParagraphEntry currentImport_;
    std::vector<StoredItemEntry> items_;
    std::vector<StoredMeasuredChar> measured_;
    int32_t measuredIndex_ = -1;  // the paragraph measured last, -1 none
    int32_t measuredCount_ = 0;
    CFontKeyList usedFonts_;
    uint32_t measureFlag_ = 0;  // kEntryMeasured while the line measurement asks for it

    // -- line measurement and line layout of stored paragraphs
    // The stored position where the state's paragraph ends (an unknown length: the end of the
    // text, at most kMostParagraphBytes on).
    uint32_t ParagraphEnd(const StoredLineState& state) const;
    // Notes a frame item taken onto the line being laid out.
    void NoteInlineFrame(const StoredLineState& state);
    // The line-break rules applied to a line that wrapped.
    void ApplyBreakRules(StoredLineState& state);
    // Hangs the characters of the hanging list that follow a wrapped line; where the paragraph
    // limits the overhang and one would pass it, the line ends before the run of hanging
    // characters and the character that carries them instead.
    void HangCharacters(StoredLineState& state, uint32_t length);
    // The widest line of the item result whose header stands at headerAt; -1 when damaged.
    int32_t ResultTextWidth(const StoredLineState& state, uint32_t headerAt, const StoredResultHeader& result);
    // The line gap of the record's gap code (step 9 of the line layout).
    void ApplyLineGap(const StoredLineState& state);
    std::vector<StoredFootnotePageStyle> footnotePageStyles_;
    StoredLineBreakLists breakLists_;
    StoredGlyphWidths glyphWidths_;
    // What the reading is over (the reading's caller sets it) and its working values.
    StoredReadingScope scope_;
    StoredHeaderState headerState_;
    StoredAttrState ownAttrs_;
    StoredAttrState* attrs_ = &ownAttrs_;     // the caller's, or ownAttrs_
    StoredLineRecord lineRecord_;
    StoredParagraphValues paragraphValues_;
    uint32_t lineDirection_ = 0;              // from the page layout block
    std::array<StoredFrameSlot, 2> frameSlots_{};  // filled by the side-frame placement
    int32_t tabWidth_ = 8;                    // columns between tab stops
    uint32_t settingsParagraphFlags_ = 0;     // word wrap and width spacing of the line settings
    bool layingOutLine_ = false;              // a line of the reading is being laid out
    std::array<uint16_t, 256> singleByteFonts_{};  // QueryCharFont's answers (0: not asked yet)
    // The frame items taken by the line being laid out, each with the state where it stands;
    // their frames are made once the line's measurement is final.
    std::vector<StoredLineState> inlineFrames_;

    // -- page layout blocks, run measurement and side frames
    // Whether page style value pageStyle takes the frame's placement block.
    bool UsesFrameLayout(uint16_t pageStyle) const;
    bool GetFramePageLayout(PageLayoutBlock& out);
    bool GetPageStyleLayout(uint16_t pageStyle, PageLayoutBlock& out) const;
    SideFrameLine SideFrameLineOf(uint16_t lineNumber, int32_t lineWidth, int32_t columns, int32_t pitch);
    CStoredFrameSlots::Direction FrameDirection() const;
    FrameSlotServices SideFrameServices();

    CStoredFrameSlots sideFrames_{frameSlots_, SideFrameServices()};
    uint32_t runBytes_ = 0;
    int32_t runColumns_ = 0;
    int32_t runEndState_ = 0;
};

}  // namespace vlk
