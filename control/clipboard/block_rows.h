#pragma once
// The rows of a rectangle (box) range: one band of display columns across consecutive display
// lines of one text. Columns are the line's display columns (a half-width character takes one,
// a full-width character two); a row takes the characters that begin inside the band, and a
// character that the right edge cuts goes with its row (the row's end column moves past it),
// one that the left edge cuts stays out. Blanks stand for the columns between the band's edges
// and the row's characters, so that every row keeps its place in the band. On a table row a
// cell's item takes no column: it stands at the column where its cell's text begins, and the
// band [start, end) holds it when that column does (the cells that begin at the band's start
// edge are copied with their items, those that begin at its end edge are not).

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

class CEditPublic;
class CParaCursor;
class CRangeUnit;
class CTextStore;
struct CTransferRange;

// The band: display lines [firstLine, lastLine] of a text, columns [startColumn, endColumn).
struct CBlockRange {
    uint16_t textId = 0;
    int32_t firstLine = 0;
    int32_t lastLine = 0;
    int32_t startColumn = 0;
    int32_t endColumn = 0;
};

struct CBlockRow {
    int32_t line = 0;
    int32_t startChar = 0;     // the characters [startChar, endChar) of the text
    int32_t endChar = 0;       // equal to startChar when no character belongs to the row
    int32_t copyStart = 0;     // where the row's copy begins: before startChar the items of the
                               // cells that begin at the band's start edge
    int32_t leadingFill = 0;   // blanks before the characters
    int32_t trailingFill = 0;  // blanks after them, up to the band's end
    int32_t endColumn = 0;     // the row's end column (past a cut character at the right edge)
    bool ruled = false;        // the row's line is a line of a ruled-line table
    int32_t lineColumns = 0;   // the columns a line of the row's area holds (0 unknown)
    bool HasText() const { return endChar > startChar; }
    bool HasCopy() const { return endChar > copyStart; }  // characters or cell items to copy
};

// The band of a selected box range: its corners' columns on their own lines. 1, or -98 when the
// corners share a column, -7 when the range's text or lines cannot be had.
[[nodiscard]] int32_t BlockRangeOf(CEditPublic& root, const CRangeUnit& unit, CBlockRange& out);

// The rows of the band, one for every display line; a line without laid-out items gets a row of
// blanks only. Throws CpErrorCode: -98 a band without width, -7 the text or a line (or its
// columns) that cannot be had.
[[nodiscard]] std::vector<CBlockRow> LoadBlockRows(CEditPublic& root, const CBlockRange& range);

// Whether the rows lie in areas of one width: 1, or -97 when a row's line holds another number
// of columns than the first row's (rows whose width is unknown are not compared).
[[nodiscard]] int32_t CheckRowColumns(std::span<const CBlockRow> rows);

// The columns a display line of its area holds: its area's line advance, counted in half-width
// characters; 0 when the line's area cannot be had.
[[nodiscard]] int32_t LineColumnCount(CParaCursor& cursor, int32_t line);

// The character spans of the rows that hold characters, in row order.
[[nodiscard]] std::vector<CTransferRange> BlockRowSpans(const CBlockRange& range, std::span<const CBlockRow> rows);

// The text store of the text. Throws CpErrorCode(-7) when it cannot be had.
[[nodiscard]] CTextStore& StoreOf(CEditPublic& root, uint16_t textId);

// The text's display columns before the character index on its line (the caret's column); -1
// when the text or line cannot be had.
[[nodiscard]] int32_t ColumnOfIndex(CEditPublic& root, uint16_t textId, int32_t index, int32_t& line);

// Where a column begins on a line: the index of the first character that starts at or after
// it, or the end of the line's text when the line is shorter, and the column of that index.
struct CLinePlace {
    int32_t index = 0;
    int32_t column = 0;
    bool operator==(const CLinePlace&) const = default;
};

// The places of column `column` on the `count` display lines from `firstLine`. Empty when the
// text or one of the lines cannot be had.
[[nodiscard]] std::vector<CLinePlace> PlacesAtColumn(CEditPublic& root, uint16_t textId, int32_t firstLine,
                                                     int32_t count, int32_t column);

}  // namespace vlk
