/*
 * Simulates one laid-out table row by computing positions from the units of a text store, and
 * passes the aligner's edits straight to that store. OpenRow walks the text to build the line's
 * elements and loads the cell list that the cell queries read. Edits leave that list alone, so
 * OpenRow has to run before the first cell query and again after a change. Counters record the
 * noted changes, the shifts and the balance of draw locks for the test to check.
 */
#pragma once
// A table row over a real text store for the aligner's tests: the whole text is one row of 20
// half positions laid out on a grid of 10 units a half position, ending at the row's width; every character is 20 wide, a break code 0 wide, and a
// cell item (an element that ends a cell's walk) puts the next character at its first half
// position.

#include <set>

#include "control/keisen/keisen_row_cells.h"
#include "control/tablerows/keisen_align_row.h"
#include "control/textstore/text_store.h"

namespace vlk::test {

class FakeAlignRow final : public IKeisenAlignRow {
public:
    static constexpr int32_t kHalf = 10;
    static constexpr int32_t kHalves = 20;

    // The store is held by reference and shared with the item helper, so it must outlive the row.
    explicit FakeAlignRow(CTextStore& store) : store_(store), items_(&store) {}

    std::set<int32_t> Protected;  // positions whose field item is of kind 14
    int32_t Advance = kHalves / 2;  // the line's characters
    int32_t Notes = 0;            // changes noted through the cursor
    int32_t Shifts = 0;           // changes shifted in the line

    // Leaves the store's last unit outside the row: with 6 units it is 5, and positions 0 to 4 can
    // be read.
    int32_t RowEnd() const { return store_.GetCount() - 1; }

    bool MakeMeasure(int32_t, bool, KeisenRowMeasure& out) override {
        out = {Advance, 2 * kHalf, 1, 0};
        return true;
    }
    bool OpenRow(int32_t, uint32_t, KeisenAlignLine& out) override {
        out = KeisenAlignLine{};
        out.ParaLength = RowEnd();
        out.WidthWord = kHalves * kHalf;
        int32_t x = 0;
        for (int32_t p = 0; p < RowEnd();) {
            KeisenLineElement e;
            e.Pos = p;
            if (items_.IsCode48At(p)) {
                // The item sets x outright, wherever the text before it ended: a first value of 4
                // puts the next character at 40.
                x = items_.GetValue1(p) * kHalf;
                e.X = x;
                e.Code = 0x1C;
                e.Flags = KeisenLineElement::kStopsWalk;
                out.HasCells = true;
                // The whole item becomes one element, so its inner units never appear as
                // characters.
                p += items_.GetLength(p);
            } else {
                e.X = x;
                e.Code = store_.GetChar(p);
                // For "ab" and a 10 at the row's start, the elements stand at 0, 20 and 40, and x
                // stays 40 after the break.
                e.Width = e.Code == 10 || e.Code == 11 || e.Code == 12 || e.Code == 14 ? 0 : 2 * kHalf;
                x += e.Width;
                ++p;
            }
            out.Elements.push_back(e);
        }
        out.LastRightLimit = out.WidthWord;
        // The line is already filled in when the cells fail to load; only the result tells the
        // caller.
        return cells_.Load(store_, 0, RowEnd()) == 1;
    }
    int32_t HalfToOffset(int32_t half) override { return half * kHalf; }
    int32_t RowTextStart() override { return 0; }
    int32_t CellCount() override { return cells_.GetCount(); }
    int32_t CellItemPos(int32_t cell) override { return cells_.GetCell(cell) ? cells_.GetCell(cell)->ItemPos : -1; }
    int32_t CellTextStart(int32_t cell) override { return cells_.GetCell(cell) ? cells_.GetCell(cell)->TextStart : -1; }
    int32_t CellTextEnd(int32_t cell) override {
        const KeisenRowCell* c = cells_.GetCell(cell);
        if (c == nullptr) return -1;
        // An empty cell yields 0 here, so the unit before its text is not taken for its break.
        const char16_t last = c->TextEnd > c->TextStart ? store_.GetChar(c->TextEnd - 1) : 0;
        // Drops one closing break at most: text from 12 to 15 with a 10 at 14 ends at 14.
        return last == 10 || last == 11 || last == 12 || last == 14 ? c->TextEnd - 1 : c->TextEnd;
    }
    int32_t StyleClass(uint32_t) override { return 0; }
    void Refresh() override {}
    void EnterDrawLock() override { ++locks_; }
    void LeaveDrawLock() override { --locks_; }

    bool ReadChar(int32_t pos, char16_t& out) override {
        if (pos < 0 || pos >= RowEnd()) return false;
        out = store_.GetChar(pos);
        return true;
    }
    bool ReadRecord(int32_t pos, CTextAttrRecord& out) override { return store_.GetCharAttr(pos, out); }
    // These positions are fixed numbers that do not move when text is inserted or deleted before
    // them.
    uint16_t FieldKindAt(int32_t pos) override { return Protected.count(pos) != 0 ? 14 : 0xFFFF; }
    bool ReadCellItem(int32_t pos, Code48Header& out, CTextAttrRecord* record) override {
        return items_.ReadHeader(pos, out, record) != 0;
    }
    bool TransferAllowsDelete(int32_t, int32_t) override { return true; }

    int32_t InsertUnit(int32_t pos, char16_t unit) override { return store_.InsertChars(pos, 1, &unit); }
    int32_t InsertCellItem(int32_t pos, const Code48Header& h, const CTextAttrRecord* record) override {
        return items_.Insert(pos, h.value1, h.value2, h.value3, h.flags, 0, nullptr, record);
    }
    bool SetCellValue(int32_t pos, int32_t which, uint16_t value) override {
        // Any selector other than 1 writes the second value.
        return (which == 1 ? items_.SetValue1(pos, value) : items_.SetValue2(pos, value)) == 1;
    }
    bool SetCellFlags(int32_t pos, uint16_t flags) override { return items_.SetFlags(pos, flags) == 1; }
    int32_t DeleteChars(int32_t pos, int32_t n, bool& marked) override {
        marked = false;
        // A range reaching past the row's end deletes nothing and gives 0, which keeps the store's
        // last unit in place.
        return pos + n <= RowEnd() ? store_.DeleteChars(pos, n) : 0;
    }
    int32_t RemoveCellItem(int32_t pos) override { return items_.IsCode48At(pos) ? items_.Delete(pos) : 0; }
    void NoteChange(int32_t, int32_t, bool note) override { ++(note ? Notes : Shifts); }

    // Zero once every entered draw lock has been left.
    int32_t Locks() const { return locks_; }

private:
    CTextStore& store_;
    CCode48Item items_;
    CKeisenRowCells cells_;
    int32_t locks_ = 0;
};

}  // namespace vlk::test
