#pragma once
// Splits a stored text into paragraphs and lines and keeps their tables: the paragraph
// entries, the frame item entries and the measured characters. One reader serves a text pass
// of the import or of the export; it measures stored lines the way the stored layout did, so
// that frames, tabs and cells land where the stored text put them.

#include <array>
#include <cstdint>
#include <vector>

#include "control/recordstreams/stored_line_state.h"
#include "control/recordstreams/stored_paragraph_tables.h"
#include "control/recordstreams/stored_text_pass.h"

namespace vlk {

class CStoredTexts;
class CTextExportContext;
struct StoredTextBuffers;
class CTextImportContext;

class CStoredParagraphReader {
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
    const std::vector<uint16_t>& UsedFonts() const { return usedFonts_; }
    // The tab width in cells (settings; 8 when none).
    int32_t TabCells() const { return tabCells_; }
    void SetTabCells(int32_t cells) { tabCells_ = cells > 0 ? cells : 8; }
    int32_t Direction() const { return direction_; }
    int32_t AreaKind() const { return areaKind_; }
    int32_t FrameIndex() const { return frameIndex_; }
    uint32_t StartPosition() const { return start_; }
    uint32_t TextLength() const { return textLength_; }

    // -- line measurement and line layout of stored paragraphs
    // The whole reading of a text from the stored start position: 1, or 0 on failure.
    int32_t ReadParagraphs(uint32_t start);

    // -- page layout blocks, run measurement and side frames
    // Measures paragraph index into the measured-character list: 1, or 0 on failure.
    int32_t MeasureParagraphAt(int32_t index);
    // The end-of-text step of a body import: the frames' final extents.
    void FinishFrameExtents();
    // The margins of text style styleNumber (255: none) over the page's: 1, 0 without the style.
    int32_t GetStyleMargins(std::array<int16_t, 4>& out, uint16_t pageStyle, uint8_t styleNumber);

private:
    StoredTextPass pass_;

    // -- contexts: lifecycle, paragraph and item tables, measured characters
    // The common reading of ReadForImport and ReadForExport.
    int32_t Read(int32_t direction, int32_t areaKind, int32_t frameIndex, uint32_t start, StoredAttrState* attrs);
    void FinishReading();

    CTextImportContext* importContext_ = nullptr;
    CTextExportContext* exportContext_ = nullptr;
    const CStoredTexts* mainTexts_ = nullptr;
    int32_t direction_ = 0;  // 0 import, 1 export
    int32_t areaKind_ = 0;
    int32_t frameIndex_ = -1;
    uint32_t start_ = 0;
    uint32_t textLength_ = 0;
    std::vector<StoredParagraphEntry> paragraphs_;
    int32_t current_ = 0;
    std::vector<StoredItemEntry> items_;
    std::vector<StoredMeasuredChar> measured_;
    StoredAttrState* readerAttrs_ = nullptr;  // the reading's attribute state
    StoredAttrState ownReaderAttrs_;
    int32_t tabCells_ = 8;
    int32_t measuredIndex_ = -1;  // the paragraph measured last, -1 none
    int32_t measuredCount_ = 0;
    std::vector<uint16_t> usedFonts_;
    uint32_t measureFlag_ = 0;  // kEntryMeasured while the line measurement asks for it
    const StoredTextBuffers* cellText_ = nullptr;  // ReadForCells: the export's own bytes

    // -- line measurement and line layout of stored paragraphs

    // -- page layout blocks, run measurement and side frames
};

}  // namespace vlk
