/*
 * Turns a table row's line grid into one box-drawing character per text column. Bind has to
 * succeed first, since it loads the grid and keeps the output array. WriteRow then steps through
 * the grid four units at a time, CodeAt condenses each group into a line code, and WriteCode
 * stores the character of that code.
 */
#include "control/keisen/rows/keisen_grid_text.h"

#include <algorithm>
#include <array>

#include "platform/util/record_array.h"

namespace vlk {

namespace {

constexpr int32_t kUnitsPerColumn = 4;

constexpr std::array<char16_t, 16> kUnitsOfCodes = {
    u'\u3000',                        // 0: no line
    u'\u2502', u'\u2502', u'\u2502',  // 1-3: down, up, both
    u'\u2500',                        // 4: right
    u'\u250C', u'\u2514', u'\u251C',  // 5-7
    u'\u2500',                        // 8: left
    u'\u2510', u'\u2518', u'\u2524',  // 9-11
    u'\u2500',                        // 12: right and left
    u'\u252C', u'\u2534', u'\u253C',  // 13-15
};

}  // namespace

int32_t CKeisenGridText::Bind(plat::RecordArray& output, std::span<const char16_t> gridData) {
    if (output.ElementSize() != sizeof(char16_t) || !grid_.Load(gridData)) return 0;
    output_ = &output;
    return 1;
}

char16_t CKeisenGridText::UnitOfCode(int32_t code) {
    return code >= 0 && code < static_cast<int32_t>(kUnitsOfCodes.size()) ? kUnitsOfCodes[static_cast<size_t>(code)]
                                                                          : static_cast<char16_t>(code);
}

int32_t CKeisenGridText::CodeAt(int32_t b) const {
    int32_t code = 0;
    int32_t up = kUnitsPerColumn;
    int32_t down = kUnitsPerColumn;
    // Counting down leaves the lowest offset that has a line in up and in down; 4 means none was
    // found.
    for (int32_t i = kUnitsPerColumn - 1; i >= 0; --i) {
        if (grid_.GoesUp(b + i)) up = i;
        if (grid_.GoesDown(b + i)) down = i;
    }
    if (up < kUnitsPerColumn) code |= kUp;
    if (down < kUnitsPerColumn) code |= kDown;
    const int32_t j = std::min(up, down);
    if (j < kUnitsPerColumn) {
        // The horizontals are tested on either side of the first vertical: a downward line at
        // offset 2 with horizontals at offsets 1 and 2 gives 1 + 8 + 4 = 13, U+252C. At offset 0
        // the left neighbour is the previous column's last unit, or no line before the grid.
        if (grid_.HasHorizontal(b + j - 1)) code |= kLeft;
        if (grid_.HasHorizontal(b + j)) code |= kRight;
    } else {
        if (grid_.HasHorizontal(b) || grid_.HasHorizontal(b + 1)) code |= kLeft;
        if (grid_.HasHorizontal(b + 2) || grid_.HasHorizontal(b + 3)) code |= kRight;
    }
    return code;
}

int32_t CKeisenGridText::WriteRow(int32_t column, int32_t first, int32_t last) {
    if (output_ == nullptr) return 0;
    // Units past the grid hold no lines: the row ends with the grid.
    const int32_t end = grid_.GetLength() - 1;
    // An empty grid makes this -1, so nothing is written and the call still succeeds.
    last = last < 0 ? end : std::min(last, end);
    for (int64_t b = std::max(first, 0); b <= last; b += kUnitsPerColumn, ++column) {
        if (WriteCode(column, CodeAt(static_cast<int32_t>(b))) == 0) return 0;
    }
    return 1;
}

int32_t CKeisenGridText::WriteCode(int32_t column, int32_t code) {
    if (output_ == nullptr || column < 0 || static_cast<uint32_t>(column) > output_->Count()) return 0;
    const char16_t unit = UnitOfCode(code);
    const auto at = static_cast<uint32_t>(column);
    const uint32_t written = at < output_->Count() ? output_->Overwrite(at, &unit, 1) : output_->Append(&unit, 1);
    return written == 1 ? 1 : 0;
}

}  // namespace vlk
