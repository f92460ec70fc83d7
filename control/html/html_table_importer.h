#pragma once
// The HTML table import: one TABLE of the HTML model becomes ruled-line rows of the body text.
// The table layout library ("vlntb32.dll", called through the run-time library table) lays the
// table out in character columns for the body's line; the importer reads back every grid
// position's cell data and writes, at one position of the body:
//   - a leading row that carries the first row's top borders, with one empty cell across it;
//   - per table row a row paragraph: an attribute block whose key 144 holds the row's line
//     data (a flag word and a line record per half-character position), a cell item (type 48)
//     before each cell's text, and the row end (14).
// A cell closes at a right border; cells without one join the cells to their right, their
// texts one after the other (a space between), and what is left of the line after the last
// border is one more cell. Breaks inside a cell's text become spaces, so that a row stays one
// paragraph; a text holding a cut in-text item keeps its units but not the item frame.
//
// CellMarkerWidth tells the reader how wide the cell around a position is, to keep pictures
// and controls inside it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "control/html/html_object_cell.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/text_attr_record.h"
#include "platform/modules/html/html_model_records.h"

namespace vlk {

struct HtmlImportSession;

// The table record of object kind 3, five words as the object table holds them: the model's
// table data (a data block whose first tag-data handle holds the table's HtmlTableDatum; the
// block is the object table's), the table's first position in the body when it was read, and
// its text: count units and their 40-byte records, both C-heap buffers that the object table
// frees with the entry.
struct HtmlTableRecord {
    HtmlDataBlock* data = nullptr;          // word 0
    int32_t start = 0;                       // word 1
    int32_t count = 0;                       // word 2
    char16_t* units = nullptr;               // word 3
    CTextAttrRecord* records = nullptr;      // word 4

    static constexpr size_t kWords = 5;
    [[nodiscard]] std::array<HtmlObjectWord, kWords> ToWords() const;
    // The record of an object cell's words (at least kWords); a count below 0 reads as 0.
    [[nodiscard]] static HtmlTableRecord FromWords(std::span<const HtmlObjectWord> words);
};

class CHtmlTableImporter {
public:
    // Largest line the importer lays a table out for, in characters: a row's line data (21
    // units per half position) stays within one attribute-block value.
    static constexpr int32_t kMaxCharsPerLine = 1000;

    explicit CHtmlTableImporter(HtmlImportSession& session);

    // Builds the table at pos of the body: the units inserted, or -1 when the layout fails or a
    // row's line data cannot be stored (rows already written stay).
    [[nodiscard]] int32_t Build(const HtmlTableRecord& record, int32_t pos);

    // The width (last - first half position) of the cell item of the row paragraph that holds
    // pos: 1 with the width, or 0 when pos lies in no row cell.
    [[nodiscard]] int32_t CellMarkerWidth(int32_t pos, int32_t& width);

private:
    enum class EntryKind : int32_t { kHorizontalLine = 0, kVerticalLine = 1, kCell = 2, kRowEnd = 4 };
    // A text range of the record's text, [start, end).
    struct TextRange {
        int32_t start = 0;
        int32_t end = 0;
    };
    struct Entry {
        EntryKind kind = EntryKind::kCell;
        int32_t start = 0;  // half positions; a vertical line's position is start
        int32_t end = 0;
        int16_t style = 0;
        bool noStyle = false;
        uint32_t colour = 0;
        bool hasData = false;
        plat::html::HtmlTableCellData data;
        std::vector<TextRange> texts;  // a cell's texts, in order
    };
    struct RowCounts {
        size_t lines = 0;
        size_t cells = 0;
    };
    // A run of equal borders along a row's top or bottom edge.
    struct BorderRun {
        int32_t start = 0;
        int32_t kind = -1;
        int32_t colour = 0;
    };

    [[nodiscard]] bool Layout();
    [[nodiscard]] bool ReadLine(int32_t& chars, int32_t& width10, int32_t& height10) const;
    [[nodiscard]] bool LayOutCells(plat::ModuleWord library, int32_t rows, int32_t columns);
    [[nodiscard]] int32_t Emit();
    [[nodiscard]] int32_t EmitRow(std::span<const Entry> cells, std::span<const Entry> lines);
    [[nodiscard]] bool ApplyEntry(const Entry& entry, int32_t& inserted);
    [[nodiscard]] bool InsertCell(const Entry& entry, int32_t& inserted);
    [[nodiscard]] int32_t WriteRowLines();

    static Entry LineEntry(EntryKind kind, int32_t start, int32_t end, int32_t borderKind, int32_t colour);
    static Entry CellEntry(int32_t start, int32_t end);
    // Records the run that ends at end, when it has a border, and starts the next at start.
    static void CloseRun(BorderRun& run, int32_t end, std::vector<Entry>& lines);

    HtmlImportSession& session_;
    HtmlTableRecord record_;
    int32_t pos_ = 0;
    int32_t positions_ = 0;  // half positions per line
    std::vector<Entry> topLines_;
    std::vector<Entry> topCells_;
    std::vector<Entry> rowLines_;
    std::vector<Entry> rowCells_;
    std::vector<RowCounts> rows_;
    std::vector<LineGridEntry> grid_;  // the row being written: a flag word and a line record a position
};

}  // namespace vlk
