#pragma once
// The ruled lines of one table row in memory: for each half position across the row (x in half
// character cells) a 16-bit flag word and a 40-byte line record. A grid is bound to one text
// through a line cursor (the table-line cursor it makes at the caret, or a drawer's cursor); a
// row is a display line of that text, a half row one of its two edges (even: the top edge, odd:
// the bottom edge). The row's grid item (key 144 of its attribute block) stores the flag words
// and records; the row's cell items (type 48) say which half positions each cell covers.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "control/keisen/keisen_row_cells.h"
#include "control/layout/pages/layout_keys.h"
#include "control/records/line_grid_item.h"

namespace vlk {

class CEditPublic;
class CKeisenTextAligner;
class CParaCursor;
class CTableParaCursor;
class CTextPos;
class CTextStore;
struct LineGridEntry;
class CTransferOp;

// The line record of a half position; index 0 upper vertical, 1 lower vertical, 2 top line,
// 3 bottom line. Corner marks 1-4 are Corner[0..3]. Stored in the grid item exactly so.
struct KeisenLineRecord {
    int16_t Style[4] = {};
    uint8_t Back[4] = {};
    uint8_t Corner[4] = {};
    uint8_t Kept[8] = {};  // stored and read back unchanged
    uint32_t Color[4] = {};

    bool operator==(const KeisenLineRecord&) const = default;
};
static_assert(sizeof(KeisenLineRecord) == 40);

// The lines a drawer or a test sets: a position or range, the sides (bit 1 upper or top, bit 2
// lower or bottom), the line's attributes and its kind code (0x10 or 0x20).
struct KeisenLineEntry {
    int32_t From = 0;
    int32_t To = 0;
    uint16_t Sides = 0;
    int16_t Style = 0;
    uint32_t Color = 0;
    uint8_t Back = 0;
    uint16_t Code = 0;
};

// A ruled-line segment of a table in half positions (x) and half rows (y): vertical when
// X1 = X2, horizontal when Y1 = Y2; with its line attributes and kind code.
struct KeisenGridSegment {
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    int16_t Style = 0;
    uint32_t Color = 0;
    uint8_t Back = 0;
    uint16_t Code = 0;
};

// A column range of a row between its ruled lines (half positions Start..End).
struct KeisenColumnRange {
    int16_t Start = 0;
    int16_t End = 0;
    int32_t Next = 0;  // low 16 bits: the following range's start, filled by the row edits
    int32_t Reserved = 0;
};

// The lines around the character cell of a text position, as the present position reports it:
// four corner switches (top-right, bottom-right, top-left, bottom-left), then style, colour and
// back colour of the vertical lines (upper, lower) at the cell's right edge, at its left edge,
// and of the horizontal lines (top left half, top right half, bottom left half, bottom right half).
// A change of line attributes: which of style, colour and back colour are replaced.
struct LineAttributeChange {
    int16_t Style = 0;
    uint32_t Color = 0;
    uint8_t Back = 0;
    bool ChangeStyle = false;
    bool ChangeColor = false;
    bool ChangeBack = false;
};

struct KeisenPieceLine {
    int32_t Style = 0;
    uint32_t Color = 0;
    int32_t Back = 0;
};
struct KeisenPiece {
    int32_t Corners[4] = {};
    KeisenPieceLine RightEdge[2];
    KeisenPieceLine LeftEdge[2];
    KeisenPieceLine Horizontal[4];
};

class CKeisenLineGrid {
public:
    // Error codes.
    static constexpr int32_t kErrorText = 1;    // a text or item operation failed; no row reached
    static constexpr int32_t kErrorRow = 1;
    static constexpr int32_t kErrorSpan = 2;    // removing a span failed or the row's text was not found
    static constexpr int32_t kErrorMemory = 4;  // a count the row cannot back

    // The grid of the edit root object's control; null makes a grid that binds only like
    // another or to a drawer's cursor.
    explicit CKeisenLineGrid(CEditPublic* editRoot = nullptr);
    ~CKeisenLineGrid();
    CKeisenLineGrid(const CKeisenLineGrid&) = delete;
    CKeisenLineGrid& operator=(const CKeisenLineGrid&) = delete;

    // ---- binding ----
    // Drops the aligner, the transfer operation, the cursor it made and the arrays; unbound
    // afterwards.
    void Release();
    // With a key: the grid takes it and the page; without one, the caret's position gives them.
    // Makes its own table-line cursor over the edit root object and seeks it to the key. 1; 0
    // when the cursor cannot reach the key, there is no edit root object or the aligner cannot
    // be bound.
    [[nodiscard]] int BindAtCaret(const CALayoutKey* key, int32_t page);
    // Takes a drawer's bound cursor with its layout key and page (borrowed). 1; 0 when the
    // aligner cannot be bound.
    [[nodiscard]] int BindToDrawer(CParaCursor& cursor, const CALayoutKey& key, int32_t page);
    // Takes the other grid's cursor, key and page, owning none; such a grid only reads. 1; 0
    // when the other is not bound or the aligner cannot be bound.
    [[nodiscard]] int BindLike(const CKeisenLineGrid& other);
    CParaCursor* GetCursor() const { return cursor_; }
    const CALayoutKey& GetLayoutKey() const { return key_; }
    int32_t GetPage() const { return page_; }

    // ---- rows ----
    // Stands the grid on a row: its first character and 2 x its advance half positions (with
    // `previous`, the advance of the row before). A row past the text stands after the last
    // row's text with the past-the-end flag. With reset the arrays are cleared (also for an
    // unchanged count), else resized keeping their contents. Nothing to do for the current row.
    // 1; 0 with error 1 when no row can be reached (the grid stays on its row).
    [[nodiscard]] int SetRow(int32_t row, bool reset, bool previous);
    // SetRow, then both sides of the row (half row 2 x row); a negative row is 0.
    [[nodiscard]] int SetRowWhole(int32_t row, bool reset, bool previous);
    // SetRow(halfRow / 2), then the side of the half row: odd 2 (bottom), even 1 (top).
    [[nodiscard]] int SetHalfRow(int32_t halfRow, bool reset, bool previous);
    // The other grid's row, half row, sides, first character and lines. 1; 0 with error 4 when
    // its count cannot be backed.
    [[nodiscard]] int CopyFrom(const CKeisenLineGrid& other);

    // ---- arrays ----
    // n cleared entries, the first min(old, n) kept; 0 with error 4 for a negative n or one
    // past the largest row.
    [[nodiscard]] int Resize(int32_t n);
    // Zeroes the flag words and records.
    void ClearArrays();
    bool OwnsArrays() const { return count_ >= 0; }

    int32_t GetCount() const { return count_; }
    int32_t GetRow() const { return row_; }
    int32_t GetHalfRow() const { return halfRow_; }
    uint16_t GetSides() const { return sides_; }
    bool IsValid() const { return valid_; }
    bool IsPastEnd() const { return pastEnd_; }
    bool IsLoaded() const { return loaded_; }
    // The row's first character (the item position); -1 none.
    int32_t GetFirstChar() const { return firstChar_; }
    int32_t GetError() const { return error_; }
    bool GetAnchorsMoved() const { return anchorsMoved_; }
    int32_t GetChangedBits() const { return changedBits_; }
    void ResetChangedBits() { changedBits_ = 0; }
    // The flag word at i; 0 outside the grid.
    uint16_t GetFlags(int32_t i) const;
    // The record at i; null outside the grid.
    const KeisenLineRecord* GetRecord(int32_t i) const;
    std::span<const uint16_t> Flags() const { return flags_; }
    std::span<const KeisenLineRecord> Records() const { return records_; }

    // ---- the row's grid item (key 144 of the attribute block that opens the row) ----
    // Reads the flag words and records of the row's grid item: 1 when the item holds exactly
    // count entries (the loaded flag set); 0 otherwise, the arrays untouched.
    [[nodiscard]] int Load();
    // The same from the attribute block that governs pos in the store.
    [[nodiscard]] int LoadFromStore(CTextStore& store, int32_t pos);
    // Only the flag words of the row's grid item, for a grid that asks no more than where lines
    // stand: 1 when the item holds exactly count entries (the records stay as they were and
    // the grid does not count as loaded); 0 otherwise, the arrays untouched.
    [[nodiscard]] int LoadFlags();
    // The lines another grid loaded for the same row, as Load would read them while the row is
    // unchanged (the loaded flag set): 1; 0 when the other is not loaded on this row.
    [[nodiscard]] int LoadLike(const CKeisenLineGrid& other);
    // The same from an item's values: per entry the flag word and the record's 20 units.
    [[nodiscard]] int LoadFromUnits(std::span<const char16_t> units);
    // The item's values of the grid's entries.
    std::vector<char16_t> StoreToUnits() const;
    // The number of entries of the grid item in the attribute block that governs pos (what a
    // grid must Resize to before it loads the item); -1 when there is none or it is not whole.
    [[nodiscard]] static int32_t ItemCountAt(CTextStore& store, int32_t pos);
    // Writes the entries into the row's grid item (the row's line positions follow): the
    // attribute block's length in units, 0 with error 1 on failure.
    [[nodiscard]] int32_t Store();
    // Deletes the row's grid item and shifts the row's line positions back by its length. 1;
    // 0 with error 1.
    [[nodiscard]] int RemoveItem();

    // ---- the row's text ----
    // Deletes n characters from the position: the number deleted; 0 with error 1 on failure.
    [[nodiscard]] int32_t DeleteText(int32_t position, int32_t n);
    // Removes the row's table marking (its grid item and cell items); error 2 and 0 on failure.
    [[nodiscard]] int RemoveTableMarking();
    // Inserts count paragraph marks (one more when the row is not the first line of its
    // paragraph) at the row's paragraph start, each with the settings of the paragraph that
    // holds firstPara; with relayout the cursor re-lays out to the row. 0 for a negative count
    // or first paragraph; 1.
    [[nodiscard]] int InsertRows(bool relayout, int32_t count, int32_t firstPara, bool everyRow);

    // ---- flags ----
    // A vertical (horizontal) line at i on a side named by which (bit 1 upper/top, bit 2
    // lower/bottom).
    bool HasVertical(int32_t i, uint16_t which) const;
    bool HasHorizontal(int32_t i, uint16_t which) const;
    bool HasAnyLine() const;
    // The kind (1, 2) of the line at i (clamped into the grid), 0 when it has none or its end
    // mark hides it in the direction (-1 looking left, 1 looking right).
    int32_t GetLineKind(int32_t i, int32_t direction) const;
    // The lines that meet the horizontal line of side `type` (1 top, 2 bottom) at i: 4 the
    // vertical line above-left, 8 below-left, 1 above-right, 2 below-right (for the bottom edge
    // the lines below come from the row below's grid); 0 without that horizontal line.
    int32_t GetJunction(int32_t i, int32_t type, const CKeisenLineGrid* below) const;
    // The corner marks of side `type` at i as junction bits; with combine masked by GetJunction.
    int32_t GetCornerBits(int32_t i, int32_t type, const CKeisenLineGrid* below, bool combine) const;
    // Adds line bits at i, clearing the end marks and the corner marks the new line meets.
    void SetFlags(int32_t i, uint16_t bits);
    // The vertical lines of the entry's sides at From (clamped into the grid).
    void SetVerticalAt(const KeisenLineEntry& entry);
    // The horizontal lines of the entry's sides over From..To (clamped); the first position
    // set, -1 when the range is empty.
    int32_t SetHorizontalRange(const KeisenLineEntry& entry);
    // Clears corner-mark bits at i: side bit 1 marks 1-2, side bit 2 marks 3-4; mark bits 4 and 8
    // the left mark's values 1 and 2, bits 1 and 2 the right mark's.
    void ClearCornerMarks(int32_t i, uint16_t sides, int32_t marks);
    // Sets the segments that cross (vertical) or lie on (horizontal) the grid's half row.
    void MergeSegments(std::span<const KeisenGridSegment> vertical, std::span<const KeisenGridSegment> horizontal);
    // false when b < a; else a and b clamped into the grid.
    bool ClampRange(int32_t& a, int32_t& b) const;

    // ---- line editing (ranges first..last clamped; nothing when last < first) ----
    // Clears the lines named by bits 0-3 at p (one line named: also its attributes); bits
    // without lines clear those flag bits only. withCorners clears the corner marks the line
    // ends in.
    void ClearLine(int32_t p, uint16_t bits, bool withCorners);
    void ClearVertical(int32_t first, int32_t last, uint16_t sides);
    void ClearHorizontal(int32_t first, int32_t last, uint16_t sides);
    // Where the line of a named side exists: the style and/or the colour replaced (the back
    // colour only together with the colour).
    void SetVerticalAttributes(int32_t first, int32_t last, uint16_t sides, const LineAttributeChange& change);
    void SetHorizontalAttributes(int32_t first, int32_t last, uint16_t sides, const LineAttributeChange& change);
    // Every position of the range gets the template's top (side 1) and/or bottom (side 2) line.
    void CopyHorizontalFrom(int32_t templatePos, int32_t first, int32_t last, uint16_t sides);
    // Where the source half's vertical line exists the other half gets it, else loses its own.
    void CopyUpperToLower(int32_t first, int32_t last);
    void CopyLowerToUpper(int32_t first, int32_t last);
    // From another grid's arrays of the same row width (shorter arrays count as lineless).
    void TakeBottomLinesFrom(std::span<const uint16_t> flags, std::span<const KeisenLineRecord> records);
    void TakeUpperVerticalsFrom(std::span<const uint16_t> flags, std::span<const KeisenLineRecord> records);
    // The target gains the named lines of the source (a single line with its attributes, a
    // horizontal one with the corner marks whose summary bits `bits` names); bits without lines
    // copy those flag bits.
    void CopyLine(int32_t to, int32_t from, uint16_t bits);
    // As CopyLine, the target's named lines replaced and the source's cleared.
    void MoveLine(int32_t to, int32_t from, uint16_t bits);
    // The vertical line of side 1 (any other value: side 2) of the range copied to the positions
    // from destination on (clipped at the grid's end), without overwriting unread sources.
    void CopyRange(int32_t first, int32_t last, int32_t destination, uint16_t side);
    // As CopyRange with MoveLine; the vacated positions lose their vertical lines.
    void MoveVerticalRange(int32_t first, int32_t last, int32_t destination, uint16_t side);
    // The top (side 1) or bottom line with its kind and corner marks moved; the destination must
    // lie in the grid.
    void MoveHorizontalRange(int32_t first, int32_t last, int32_t destination, uint16_t side);
    // Corner marks of the junction kinds the lines allow: kinds 4/8 values 1/2 of the left mark,
    // kinds 1/2 of the right mark, of the top (side 1) or bottom edge.
    void SetCornerMarks(int32_t p, uint16_t sides, int32_t kinds, const CKeisenLineGrid* below);
    void ToggleCornerMarks(int32_t p, uint16_t upper, int32_t kinds, const CKeisenLineGrid* below);
    // Bits 8-11 of the flag word; 0 outside the grid.
    uint16_t GetCornerSummary(int32_t p) const;
    // Segments that start on the grid's half row: corner marks at their first x and before it.
    void ClearSegmentCorners(std::span<const KeisenGridSegment> segments);
    // The lines the segments cover on the grid's half row are cleared.
    void ClearSegments(std::span<const KeisenGridSegment> vertical, std::span<const KeisenGridSegment> horizontal);

    // ---- queries at the half position x of a character: p = x - 1 for odd x, x - 2 for even
    // x (not below 0); the character cell's left edge is p + 1, its right edge p + 2 ----
    // Bits 1/2 upper/lower vertical at the left edge, 4/8 at the right edge, 0x10/0x20 top line
    // at p/p + 1, 0x40/0x80 bottom line at p/p + 1.
    uint32_t GetPieceBits(int32_t x) const;
    KeisenPiece GetPiece(int32_t x) const;
    // Bit 1 any upper vertical, 2 any lower vertical, 4 any top line, 8 any bottom line in the
    // row; clears the error.
    uint32_t GetLineStatus();

    // ---- column ranges and cells ----
    // The ruled-line positions of the row: the first half position after x (before x) with a
    // vertical line on a side named by which; -1 none.
    int32_t NextVerticalLine(int32_t x, uint16_t which) const;
    int32_t PrevVerticalLine(int32_t x, uint16_t which) const;
    // The column ranges between the row's vertical lines over half positions from..to (a top
    // line parts no columns); the single range {0, 0} when there is none.
    std::vector<KeisenColumnRange> BuildColumnRanges(int32_t from, int32_t to) const;
    // The cell items of the grid's row read from the bound text; 0 when it cannot be reached.
    [[nodiscard]] int LoadRowCells(CKeisenRowCells& cells);
    // The header of the cell of the row whose First..End holds x, or of the cell before the gap
    // that holds x; the default header {min, -1, 255, 0, 0} before the first cell, beyond the
    // last, for x outside the grid or a row without cells.
    KeisenCellHeader FindCellAtColumn(const CKeisenRowCells& cells, int32_t x) const;
    // The header of the first cell that does not end before x; {count, max, 255, 0, 0} when
    // none, for x outside the grid or a row without cells.
    KeisenCellHeader FindCellAtColumnOrEnd(const CKeisenRowCells& cells, int32_t x) const;
    // The first cell of row `para` whose end lies beyond first and that begins before end (with
    // openBottom also not closed below by this grid's bottom lines): its item position, index
    // in `index`; -1 none.
    int32_t FindCellOverlapping(int32_t para, int32_t first, int32_t end, int32_t& index, bool openBottom);
    // The flags of the cell of row `para` that overlaps first..end (the open-bottom test unless
    // mode is 1); 0 none.
    int32_t GetCellFlagsFromAbove(int32_t para, int32_t first, int32_t end, int32_t mode);
    // A cell item over first..end after the row's attribute block, with the flags from the row
    // above (mode 1) or the one above that: new, or a copy without text of cell `aboveIndex`
    // of the row above. The units inserted; 0 with the error on failure.
    [[nodiscard]] int32_t InsertCellItem(int32_t aboveIndex, int32_t first, int32_t end, int32_t mode, bool isNew);
    // For a row under another: a row-start code 14, then before it one cell item per range,
    // copied from the cell above that holds the range's start, else new. The units inserted;
    // 0 for the first row.
    [[nodiscard]] int32_t CreateCellItems(std::span<const KeisenColumnRange> ranges, int32_t mode);
    // The last cell fitted to end at the grid's end, n half positions wide: the cell itself when
    // insertAt is -1, else a new cell item there.
    [[nodiscard]] int FitLastCell(int32_t cellIndex, int32_t insertAt, int32_t n);
    // The first character after the attribute block that opens the row; -1 with error 2.
    int32_t GetTextStart();
    // The row's start for a table row, else the first character after its frame anchors.
    int32_t GetCellsStart();
    // Moves the frame anchor at position into the next paragraph (a frame of type 0 is stepped
    // over). 1; 0 with error 1.
    [[nodiscard]] int MoveAnchorDown(int32_t& position, int32_t& end, int32_t nextParaStart);
    // Clears a line about to become a table row of its frame anchors. 1; 0 on failure.
    [[nodiscard]] int MoveAnchorsDown();

    // ---- column widths (cells from the last to the first) ----
    [[nodiscard]] int WidenCells(int32_t a, int32_t b);
    [[nodiscard]] int WidenCellsWithCell(int32_t a, int32_t b, const KeisenColumnRange& range);
    [[nodiscard]] int RemoveColumns(int32_t a, int32_t b);
    [[nodiscard]] int MoveBoundary(int32_t a, int32_t b);
    [[nodiscard]] int MoveBoundaryChecked(int32_t a, int32_t b);
    [[nodiscard]] int MoveBoundaryKeepStart(int32_t a, int32_t b);
    [[nodiscard]] int MoveBoundaryEndOnly(int32_t a, int32_t b);
    [[nodiscard]] int MoveBoundaryWithCell(int32_t a, int32_t b, const KeisenColumnRange& range);
    [[nodiscard]] int MoveBoundaryEndWithCell(int32_t a, int32_t b, const KeisenColumnRange& range);

    // ---- Row text edits (aligner) ----
    // Every binding gives the grid its own aligner over the bound cursor's text; a binding
    // fails when the aligner cannot be bound (its error, or 4 without memory, becomes the grid's).
    CKeisenTextAligner* GetAligner() const { return aligner_.get(); }
    // error := the aligner's error (0 without one).
    void TakeAlignerError();
    // Rewrites the row's text to the column ranges with the aligner: the changed bits are
    // cleared, the aligner binds the grid's row, aligns and finishes; on success its deleted-mark
    // flag joins the changed bits (true), on failure its error becomes the grid's (false).
    [[nodiscard]] bool WriteRowWithAligner(CKeisenTextAligner& aligner, std::vector<KeisenColumnRange>& ranges);
    // The grid's aligner, bound to the row, merges the row's cells into the column ranges. 1;
    // 0 with the aligner's error.
    [[nodiscard]] int AlignRow(std::vector<KeisenColumnRange>& ranges);
    // The same, but the aligner removes every cell item of the row, keeping the cell texts.
    [[nodiscard]] int AlignRowPlain();
    // ---- end ----

private:
    bool Holds(int32_t i) const;
    // The entries into the arrays when they are exactly count; sets the loaded flag. 1 or 0.
    [[nodiscard]] int LoadEntries(const std::vector<LineGridEntry>& entries);
    // Corner mark 1..4 at i cleared with its summary bit (nothing outside the grid).
    void ClearCorner(int32_t i, int32_t mark);
    // The summary bits 8-11 at i set from the corner marks of its record.
    void SyncCornerSummary(int32_t i);
    // The kind bits at i cleared when no vertical or top line remains.
    void DropKindWithoutLine(int32_t i);
    void CopyVerticalHalf(int32_t first, int32_t last, bool upperToLower);
    // CopyLine (MoveLine) of first..last to the positions from destination on.
    void ShiftRange(int32_t first, int32_t last, int32_t destination, uint16_t bits, bool move);
    // The lines of a moved range's positions that no destination covers are cleared.
    void ClearVacated(int32_t first, int32_t last, int32_t destination, uint16_t side, bool vertical);

    // The row's end (after its break) and its last character; -1 unbound.
    int32_t RowEnd() const;
    int32_t RowLastChar() const;
    // A cell item without text at pos: its length; 0 with error 1.
    [[nodiscard]] int InsertCell(int32_t pos, int32_t first, int32_t end, uint16_t align, uint16_t flags);
    [[nodiscard]] int SetCellRange(const KeisenRowCell& cell, int32_t first, int32_t end);
    // The cell's item and text (the last cell's up to the row's break).
    [[nodiscard]] int RemoveCell(const CKeisenRowCells& cells, int32_t index);
    // A row left without cells gets an empty cell item (0, 0).
    [[nodiscard]] int KeepACell();
    [[nodiscard]] int WidenCellsWith(int32_t a, int32_t b, const KeisenColumnRange* range);
    // The cells of a table row of the bound text (the cursor moved there); 0 for another line.
    [[nodiscard]] int LoadCellsOfRow(int32_t row, CKeisenRowCells& cells);
    enum class BoundaryMove { kPlain, kChecked, kKeepStart, kEndOnly, kWithCell, kEndWithCell };
    [[nodiscard]] int MoveBoundaryBy(int32_t a, int32_t b, BoundaryMove how, const KeisenColumnRange* range);
    // The text store of the bound text; null unbound.
    CTextStore* RowStore() const;
    // Makes the grid's aligner and binds it to the bound cursor. 1; 0 with the error set.
    [[nodiscard]] int BindAligner();
    // Binds the aligner to the row, runs one of its row operations and finishes (the changed
    // bits follow its deleted-mark flag). 1; 0 with the aligner's error.
    template <typename Operation>
    [[nodiscard]] int RunAligner(CKeisenTextAligner& aligner, Operation operation);
    void SetLineAttributes(int32_t first, int32_t last, uint16_t sides, bool vertical, const LineAttributeChange& change);

    CEditPublic* editRoot_ = nullptr;
    std::unique_ptr<CTableParaCursor> ownedCursor_;
    std::unique_ptr<CTransferOp> transfer_;
    CParaCursor* cursor_ = nullptr;
    CALayoutKey key_;
    int32_t page_ = -1;
    bool loaded_ = false;
    int32_t count_ = -1;
    int32_t row_ = -1;
    int32_t halfRow_ = -1;
    uint16_t sides_ = 0;
    bool valid_ = false;
    int32_t firstChar_ = -1;
    bool anchorsMoved_ = false;
    bool pastEnd_ = false;
    int32_t error_ = 0;
    int32_t changedBits_ = 0;
    std::vector<uint16_t> flags_;
    std::vector<KeisenLineRecord> records_;
    std::unique_ptr<CKeisenTextAligner> aligner_;
};

}  // namespace vlk
