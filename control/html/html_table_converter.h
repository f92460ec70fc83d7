#pragma once
// CHtmlTableConverter: the HTML writer's ruled-line tables. Before the writer walks its working
// copy of the body, ExtractTables moves every ruled-line table (a run of paragraphs whose
// attribute blocks carry line data of one length, key 144) into a side text of its own and
// leaves a placeholder of object kind 0 in its place, the table's record in the writer's object
// table. For each such placeholder the writer asks WriteTable, which rebuilds the table from the
// side text as a grid of rows and cells (BuildGrid): cells from their markers (code-48 items) and
// from the line data where no marker placed one, borders and line colours from the line flags,
// cells with no line between them merged into the cell above. A one-row table that is only a
// line pattern keeps its row descriptors so that the layout can make it a rule or plain text.
// The layout (html_table_layout.cpp) spreads the grid over sub-tables side by side and decides
// borders, widths, spans, shading and alignment; the output (html_table_output.cpp) writes TABLE,
// TR and TD, each cell's text written by the converter's own page builder.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "control/html/html_object_cell.h"
#include "control/html/html_page_builder.h"
#include "control/html/html_table_grid.h"
#include "control/records/line_grid_item.h"

namespace vlk {

class CConvAttrResolver;
class CConvTextWalker;
class CHtmlPageBuilder;
class CHtmlTextBuffer;
class CLayoutStyleSheet;
class CTextStore;
struct HtmlExportSession;

inline constexpr int32_t kHtmlTableObjectKind = 0;

// The writer's record of one extracted table (object kind 0 of its object table).
struct HtmlWriterTableRecord {
    uint32_t SideTextId = 0;
    int32_t Start = 0;  // the table's paragraphs in the side text
    int32_t End = 0;
    uint16_t PageStyle = 0;  // page-layout style in force at the table
    uint32_t Columns = 0;    // 0 one column; v: v + 1 columns
    uint16_t FirstRow = 0;   // row descriptors (HtmlRowDescriptor bits)
    uint16_t LastRow = 0;
    int32_t Placeholder = -1;  // in the working text
    int32_t After = -1;        // behind the items the pre-pass put there

    std::array<HtmlObjectWord, kMaxHtmlObjectWords> ToWords() const;
    static HtmlWriterTableRecord FromWords(std::span<const HtmlObjectWord> words);
    bool operator==(const HtmlWriterTableRecord&) const = default;
};

// What a row's line pieces come to.
namespace html_row {
inline constexpr uint16_t kOnlyTop = 1;       // bit-4 pieces only
inline constexpr uint16_t kOnlyBottom = 2;    // bit-8 lines only
inline constexpr uint16_t kNoUpper = 4;       // no bit-1 piece
inline constexpr uint16_t kNoLower = 8;       // no bit-2 piece
}  // namespace html_row

class CHtmlTableConverter {
public:
    // The export's text stores, object table and styles; the page builder of the cells is made
    // with the first pre-pass.
    explicit CHtmlTableConverter(HtmlExportSession& session);
    ~CHtmlTableConverter();
    CHtmlTableConverter(const CHtmlTableConverter&) = delete;
    CHtmlTableConverter& operator=(const CHtmlTableConverter&) = delete;

    // The working text the pre-pass walks.
    void SetText(CTextStore* text) { working_ = text; }
    // The pre-pass from start: 1 when the walk reached the end of the text, 0 on failure.
    [[nodiscard]] int32_t ExtractTables(int32_t start);
    // Writes one stored table into out: 1, or 0 on failure (what was written of it stays).
    [[nodiscard]] int32_t WriteTable(const HtmlWriterTableRecord& record, CHtmlTextBuffer& out);

    // Rebuilds the stored table as the grid of sub-tables (Tables()), up to merged cells: 1, or 0
    // (no sub-tables) on failure. A later call starts a new grid.
    [[nodiscard]] int32_t BuildGrid(const HtmlWriterTableRecord& record);
    const CHtmlOwnedList<CHtmlTable>& Tables() const { return tables_; }
    // Whether the grid must be split into sub-tables (else a single row written on its own).
    bool SplitFlag() const { return split_; }
    int32_t RowCount() const { return rowCount_; }
    // The column width of the table being built: 0.01 mm, and ten times it in screen pixels.
    int32_t ColumnWidth() const { return width_; }
    int32_t ColumnPixels10() const { return width10_; }
    // The side text (null before the first pre-pass) and its id.
    CTextStore* SideText() const { return side_; }
    uint16_t SideTextId() const { return sideId_; }

    // The layout and output of the grid BuildGrid made, each 1 or 0 on failure: the cells
    // spread over sub-tables, their attributes decided, the tables written; a one-row line
    // pattern as a rule or plain paragraphs.
    [[nodiscard]] int32_t SplitTables();
    [[nodiscard]] int32_t FormatTables();
    [[nodiscard]] int32_t Emit(CHtmlTextBuffer& out);
    [[nodiscard]] int32_t WriteSingleRow(CHtmlTextBuffer& out);

private:
    struct Scan {
        int32_t Stop = 0;
        uint16_t Edge = 0;
        uint32_t Color = CHtmlTableCell::kNoColor;
        uint16_t Style = CHtmlTableCell::kNoStyle;
    };

    [[nodiscard]] bool Prepare();
    // 1 with the walker at what stands at the table's start now, -1 when the walk has nothing
    // more to read, 0 on failure.
    [[nodiscard]] int32_t MeasureTable(CConvTextWalker& walker);
    [[nodiscard]] bool StoreTable(int32_t start, int32_t end);
    [[nodiscard]] bool MoveToSideText(int32_t start, int32_t end);
    // The number of line entries of the block at pos; 0 without whole line data.
    int32_t RowLengthAt(CTextStore& text, int32_t pos) const;

    [[nodiscard]] bool BuildRows(const HtmlWriterTableRecord& record);
    // The row whose paragraph ends at rowEnd, with its cell markers {start, end}.
    [[nodiscard]] bool BuildRow(int32_t rowEnd, const std::vector<std::pair<int32_t, int32_t>>& markers);
    [[nodiscard]] bool AddMarkedCell(CHtmlTableRow& row, int32_t markerPos, int32_t markerEnd);
    void CellBorders(CHtmlTableCell& cell) const;
    [[nodiscard]] bool CompleteRow(CHtmlTableRow& row);
    // A cell without a marker: one range with no text, in the row's block.
    [[nodiscard]] bool InitGapCell(CHtmlTableCell& cell) const;
    // The extent, borders and lines of a cell from the lines, from edge on; edge moves past it.
    void ScanCell(CHtmlTableCell& cell, int32_t& edge);
    // The cell spans edge up to the stop of its end scan; edge moves to that stop.
    void Place(CHtmlTableCell& cell, int32_t& edge, int32_t stop) const;
    void GroupOpenCells(CHtmlTableRow& row) const;
    void LinkWithRowAbove(CHtmlTableRow& lower);
    [[nodiscard]] bool MergeCells(CHtmlTable& table) const;

    // ---- layout ----
    // Where a cell that is not open-bordered goes among the sub-tables before the last one.
    [[nodiscard]] bool PlaceCell(std::unique_ptr<CHtmlTableCell> cell);
    // A new sub-table (bordered unless stand-alone) with one row holding the cell, inserted
    // in left-to-right order before the table being emptied.
    [[nodiscard]] bool NewSubTable(std::unique_ptr<CHtmlTableCell> cell, bool standAlone);
    [[nodiscard]] bool IsOpenBordered(const CHtmlTableCell& cell) const;
    void FormatCells(CHtmlTableRow& row, const CHtmlTable& table);
    static int16_t RowSpan(const CHtmlTable& table, const CHtmlTableCell& cell);
    static int16_t ColumnSpan(const CHtmlTable& table, const CHtmlTableCell& cell);

    // ---- output ----
    [[nodiscard]] bool EmitTable(const CHtmlTable& table, CHtmlTextBuffer& out, bool noWidth);
    [[nodiscard]] bool EmitSideBySide(CHtmlTextBuffer& out);
    // The cell's ranges with text, as the page builder takes them.
    static std::vector<HtmlTextRange> TextRanges(const CHtmlTableCell& cell);

    // The line of the first bit of mask that the entry at pos has, in the order 1, 2, 8, 4;
    // false outside the row.
    static bool LineAt(const std::vector<LineGridEntry>& lines, int32_t pos, uint16_t mask, uint32_t& color,
                       uint16_t& style);
    static uint16_t BitsAt(const std::vector<LineGridEntry>& lines, int32_t pos);
    Scan ScanStart(int32_t start) const;
    Scan ScanEnd(int32_t start, uint16_t startEdge);
    static uint16_t BorderCode(uint16_t start, uint16_t end);
    // Whether every position of [first, last] of the lines has a styled bottom line.
    static bool StyledBottomLine(const std::vector<LineGridEntry>& lines, int32_t first, int32_t last);

    HtmlExportSession& session_;
    CLayoutStyleSheet* styles_ = nullptr;
    CTextStore* working_ = nullptr;
    CTextStore* side_ = nullptr;
    uint16_t sideId_ = 0;
    std::unique_ptr<CConvAttrResolver> resolver_;
    std::unique_ptr<CHtmlPageBuilder> builder_;
    bool ready_ = false;

    // Pre-pass state.
    int32_t rowLength_ = 0;
    uint16_t pageStyle_ = 0;
    uint32_t columns_ = 0;
    uint16_t firstRow_ = 0;
    uint16_t lastRow_ = 0;

    // Grid state.
    int32_t n_ = 0;  // half positions of the table's rows
    std::vector<LineGridEntry> lines_;
    std::vector<LineGridEntry> above_;
    bool hasAbove_ = false;
    CHtmlOwnedList<CHtmlTable> tables_;
    CHtmlTable* table_ = nullptr;
    int32_t rowIndex_ = 0;
    int32_t rowCount_ = 0;
    int32_t rowStart_ = -1;  // the row's attribute block
    int32_t rowBlockEnd_ = -1;
    int32_t width_ = 0;  // W, 0.01 mm
    int32_t width10_ = 0;  // 10 W in pixels
    bool openCells_ = false;
    int32_t balance_ = 0;
    bool split_ = false;
    HtmlWriterTableRecord record_;  // the table being built
    HtmlWriterTableRecord last_;
    bool hasLast_ = false;
};

}  // namespace vlk
