/*
 * Stores a worksheet sparsely in an ordered map and parses the block references that address it.
 * Row and column are packed into one key, row times 512 plus column, so map order is row order and
 * lookups, clearing and searches work on key ranges. Writes go through `DropIfBlank`, which keeps
 * cells with neither value nor pattern out of the map. The setters do not check positions, so
 * callers pass rows and columns inside the grid.
 */
#include "chartserver/data_sheet_grid.h"

#include <algorithm>

namespace kchart {
namespace {

// Reads "R<digits>C<digits>" at `at`, moving past it.
bool ReadCellReference(std::u16string_view text, size_t& at, int32_t& row, int32_t& column) {
    const auto readNumber = [&](char16_t letter, int32_t bound, int32_t& out) {
        if (at >= text.size() || (text[at] != letter && text[at] != letter + (u'a' - u'A'))) return false;
        ++at;
        int64_t number = 0;
        const size_t start = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            number = number * 10 + (text[at] - u'0');
            // Testing the bound after each digit stops a long run of digits before the number can
            // overflow.
            if (number > bound) return false;
            ++at;
        }
        // A letter without digits and the number 0 are refused; leading zeros pass, so R007 is row
        // 7.
        if (at == start || number < 1) return false;
        out = static_cast<int32_t>(number);
        return true;
    };
    return readNumber(u'R', kSheetRows, row) && readNumber(u'C', kSheetColumns, column);
}

}  // namespace

std::optional<SheetBlock> ParseR1C1(std::u16string_view text) {
    size_t at = 0;
    SheetBlock block;
    if (!ReadCellReference(text, at, block.top, block.left)) return std::nullopt;
    block.bottom = block.top;
    block.right = block.left;
    if (at < text.size()) {
        if (text[at] != u':') return std::nullopt;
        ++at;
        // Text left over after the second reference makes the whole reference invalid.
        if (!ReadCellReference(text, at, block.bottom, block.right) || at != text.size()) return std::nullopt;
    }
    // Rows and columns are ordered separately: R5C2:R3C4 becomes rows 3 to 5, columns 2 to 4.
    if (block.bottom < block.top) std::swap(block.bottom, block.top);
    if (block.right < block.left) std::swap(block.right, block.left);
    return block;
}

// The reference to a stored cell lasts only until that cell is erased, which a later setter or
// `Clear` may do.
const SheetCell& SheetGrid::CellAt(int32_t row, int32_t column) const {
    // One shared blank serves every miss; it is never destroyed, so references to it stay valid
    // even during program exit.
    static const SheetCell* const blank = new SheetCell;
    const auto found = cells_.find(Key(row, column));
    return found == cells_.end() ? *blank : found->second;
}

void SheetGrid::SetValue(int32_t row, int32_t column, SheetValue value) {
    // Finds the cell or creates a blank one, so an existing pattern survives a new value.
    const auto at = cells_.try_emplace(Key(row, column)).first;
    at->second.value = std::move(value);
    DropIfBlank(at);
}

void SheetGrid::SetPattern(int32_t row, int32_t column, int32_t pattern) {
    const auto at = cells_.try_emplace(Key(row, column)).first;
    at->second.pattern = pattern;
    DropIfBlank(at);
}

void SheetGrid::DropIfBlank(std::map<uint32_t, SheetCell>::iterator at) {
    // Erasing invalidates `at`, so callers must not use it afterwards.
    if (at->second.value.kind == SheetValue::Kind::kEmpty && at->second.pattern == 0) cells_.erase(at);
}

void SheetGrid::Clear(const SheetBlock& block, bool patternsToo) {
    if (!block.HoldsCells()) return;
    // Goes row by row because the keys between two rows of the block also cover columns outside
    // it.
    for (int32_t row = block.top; row <= block.bottom; ++row) {
        auto at = cells_.lower_bound(Key(row, block.left));
        const auto end = cells_.upper_bound(Key(row, block.right));
        while (at != end) {
            at->second.value = SheetValue{};
            if (patternsToo) at->second.pattern = 0;
            // The successor is taken before the current cell may be erased.
            const auto next = std::next(at);
            DropIfBlank(at);
            at = next;
        }
    }
}

int32_t SheetGrid::LastRow() const {
    for (auto at = cells_.rbegin(); at != cells_.rend(); ++at) {
        // Keys ascend by row, so the first value met from the back lies in the last row; cells
        // with only a pattern are passed over. R3C5 has key 1541, and 1541 / 512 gives 3.
        if (at->second.value.kind != SheetValue::Kind::kEmpty) return static_cast<int32_t>(at->first / 512u);
    }
    return 0;
}

int32_t SheetGrid::LastColumn() const {
    int32_t last = 0;
    // Key order says nothing about the greatest column, so all stored cells are scanned.
    for (const auto& [key, cell] : cells_) {
        if (cell.value.kind != SheetValue::Kind::kEmpty) last = std::max(last, static_cast<int32_t>(key % 512u));
    }
    return last;
}

bool SheetGrid::FindAfter(const SheetBlock& block, int32_t row, int32_t column, SheetValue::Kind kind,
                          int32_t& foundRow, int32_t& foundColumn) const {
    if (!block.HoldsCells()) return false;
    // `upper_bound` leaves out the start cell itself, so repeating a search from its last hit
    // moves on.
    auto at = row == 0 ? cells_.lower_bound(Key(block.top, block.left)) : cells_.upper_bound(Key(row, column));
    const auto end = cells_.upper_bound(Key(block.bottom, block.right));
    for (; at != end; ++at) {
        const int32_t cellRow = static_cast<int32_t>(at->first / 512u);
        const int32_t cellColumn = static_cast<int32_t>(at->first % 512u);
        // The key range runs through whole rows, so cells beside the block turn up and are
        // skipped.
        if (cellRow < block.top || cellColumn < block.left || cellColumn > block.right) continue;
        if (at->second.value.kind != kind) continue;
        foundRow = cellRow;
        foundColumn = cellColumn;
        return true;
    }
    return false;
}

}  // namespace kchart
