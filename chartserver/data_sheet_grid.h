#pragma once
// The data sheet's grid: the cells of one worksheet (a value and a fill pattern each), its
// column labels and hidden columns, and the R1C1 block references the sheet's members take.
// Rows run 1 to kSheetRows, columns 1 to kSheetColumns; only cells holding a value or a
// pattern are stored, keyed in row order.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kchart {

inline constexpr int32_t kSheetRows = 4001;  // the name row and 4000 data rows
inline constexpr int32_t kSheetColumns = 256;
inline constexpr size_t kMaxCellTextUnits = 1024;

// What a cell holds. An error is a value the sheet cannot show (an object, a nested array, a
// number out of range); search type 4 finds these.
struct SheetValue {
    enum class Kind : uint8_t { kEmpty, kNumber, kText, kBool, kError };
    Kind kind = Kind::kEmpty;
    double number = 0;  // the number; 1 or 0 for a bool
    std::u16string text;
};

struct SheetCell {
    SheetValue value;
    int32_t pattern = 0;
};

// A block of cells, top-left to bottom-right inclusive. A block with top 0 is the no-cell
// block (the end of an empty sheet): it holds no cells.
struct SheetBlock {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;

    bool HoldsCells() const { return top > 0; }
    int64_t CellCount() const {
        return HoldsCells() ? int64_t{bottom - top + 1} * int64_t{right - left + 1} : 0;
    }
};

// "RrCc" or "Rr1Cc1:Rr2Cc2" (letters in either case). A backward block is put in order. Empty
// when the text is no such reference or a row or column lies outside the grid.
std::optional<SheetBlock> ParseR1C1(std::u16string_view text);

class SheetGrid {
public:
    SheetGrid() : labels_(kSheetColumns + 1), hidden_(kSheetColumns + 1, false) {}

    // The cell there; an empty one when none is stored.
    const SheetCell& CellAt(int32_t row, int32_t column) const;
    void SetValue(int32_t row, int32_t column, SheetValue value);
    void SetPattern(int32_t row, int32_t column, int32_t pattern);
    // Empties the block's values, and with `patternsToo` its patterns.
    void Clear(const SheetBlock& block, bool patternsToo);

    // The last row and the last column holding a value (0, 0 on an empty sheet).
    int32_t LastRow() const;
    int32_t LastColumn() const;

    // The first cell of `block` in row order after (row, column) (from the block's start when
    // row is 0) whose value is of `kind`; false when there is none.
    bool FindAfter(const SheetBlock& block, int32_t row, int32_t column, SheetValue::Kind kind, int32_t& foundRow,
                   int32_t& foundColumn) const;

    const std::u16string& Label(int32_t column) const { return labels_[static_cast<size_t>(column)]; }
    void SetLabel(int32_t column, std::u16string label) { labels_[static_cast<size_t>(column)] = std::move(label); }
    bool Hidden(int32_t column) const { return hidden_[static_cast<size_t>(column)]; }
    void SetHidden(int32_t column, bool hidden) { hidden_[static_cast<size_t>(column)] = hidden; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

private:
    static uint32_t Key(int32_t row, int32_t column) {
        return static_cast<uint32_t>(row) * 512u + static_cast<uint32_t>(column);
    }
    void DropIfBlank(std::map<uint32_t, SheetCell>::iterator at);

    std::map<uint32_t, SheetCell> cells_;
    std::vector<std::u16string> labels_;
    std::vector<bool> hidden_;
    bool visible_ = true;
};

}  // namespace kchart
