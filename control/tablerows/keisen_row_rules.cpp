// The row rules the layout asks of the ruled-line tables, over the row's line grid and the
// ruled-line manager. The rows come from the text and are untrusted: a row whose attribute
// block, cells or grid item do not agree has no rule data, and nothing is allocated for a count
// that the row's grid item cannot back.

#include "control/tablerows/keisen_row_rules.h"

#include <algorithm>
#include <limits>
#include <new>

#include "control/keisen/keisen_manager.h"
#include "control/layout/line_records.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/store_unit_cursor.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kRowGridKey = CAttrBlock::kRunKeyAlias;

// The attribute block that opens the row: the one that ends right before its first marker;
// -1 when there is none.
int32_t RowOpeningBlock(CTextStore& store, int32_t markerPos) {
    CStoreUnitCursor units(store, CStoreUnitCursor::Direction::kBackward);
    const int32_t length = item_scan::CheckedTrailerLength(units, markerPos - 1);
    if (length < 0 || units.UnitAt(markerPos - length + 1) != item_type::kAttrBlock) return -1;
    CAttrBlock block(&store);
    const int32_t start = markerPos - length;
    return block.Attach(start) != 0 && block.Length() == length ? start : -1;
}

// The grid of count entries from the grid item of the block at blockPos; false when there is
// none, it holds another count, or it holds fewer values than count entries need.
bool LoadRowGrid(CTextStore& store, int32_t blockPos, int32_t count, CKeisenLineGrid& grid) {
    CAttrBlock block(&store);
    int32_t values = 0;
    if (blockPos < 0 || count <= 0 || block.Attach(blockPos) == 0 || block.GetValueLength(kRowGridKey, values) == 0 ||
        values < count) {
        return false;
    }
    return grid.Resize(count) != 0 && grid.LoadFromStore(store, blockPos) != 0;
}

// The attributes a new line takes: those of the same line in the model record when the model
// has that line, else those of the other line of the same direction (the new row's lower
// vertical lines continue its upper ones).
KeisenLineEntry LineLike(int32_t column, uint16_t flags, uint16_t side, bool vertical, const CKeisenLineGrid* model) {
    KeisenLineEntry entry{column, column, side, 0, 0, 0, static_cast<uint16_t>(flags & keisen_flag::kKindMask)};
    const KeisenLineRecord* record = model != nullptr ? model->GetRecord(column) : nullptr;
    if (record == nullptr) return entry;
    const uint16_t own = vertical ? (side == 1 ? keisen_flag::kUpperVertical : keisen_flag::kLowerVertical)
                                  : (side == 1 ? keisen_flag::kTopLine : keisen_flag::kBottomLine);
    const int first = vertical ? 0 : 2;
    const int slot = (model->GetFlags(column) & own) != 0 ? first + side - 1 : first + 2 - side;
    entry.Style = record->Style[slot];
    entry.Color = record->Color[slot];
    entry.Back = record->Back[slot];
    return entry;
}

// The change of the text's length that setting the grid item in the block at pos (made there
// when there is none) made; kWriteFailed with the text as it was.
int32_t WriteRowGridItem(CTextStore& store, int32_t pos, const std::vector<char16_t>& units) {
    CAttrBlock block(&store);
    int32_t created = 0;
    if (block.Attach(pos) == 0 && block.Create(pos, created) == 0) return ILineRowRules::kWriteFailed;
    int32_t added = 0;
    if (block.SetValue(kRowGridKey, static_cast<int32_t>(units.size()), units.data(), added) == 0) {
        int32_t removed = 0;
        if (created != 0) static_cast<void>(block.Delete(removed));  // the block made for the item goes again
        return ILineRowRules::kWriteFailed;
    }
    return created + added;
}

}  // namespace

int32_t CKeisenRowRules::ReadRowColumns(CTextStore& text, int32_t markerPos, int32_t cellsRightEdge,
                                        std::vector<uint16_t>& flags) {
    flags.clear();
    try {
        // The rule data is the row's whole grid item (it may reach past the last cell, to the line's
        // end); a cell reaching past it leaves the row without rule data.
        const int32_t blockPos = RowOpeningBlock(text, markerPos);
        // Only the flag words: the rows are read at every layout of a table line.
        if (blockPos < 0 || !ReadLineGridFlags(text, blockPos, -1, flags) || flags.empty() ||
            static_cast<size_t>(std::max(cellsRightEdge, 0)) > flags.size()) {
            flags.clear();
            return 0;
        }
    } catch (const std::bad_alloc&) {
        flags.clear();
        return 0;
    }
    return static_cast<int32_t>(flags.size());
}

int32_t CKeisenRowRules::WriteRowColumns(CTextStore& text, int32_t markerPos, const std::vector<uint16_t>& flags) {
    if (flags.empty() || flags.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return kWriteFailed;
    const auto count = static_cast<int32_t>(flags.size());
    try {
        CKeisenLineGrid grid;
        if (grid.Resize(count) == 0) return kWriteFailed;
        const int32_t blockPos = RowOpeningBlock(text, markerPos);
        CKeisenLineGrid model;
        const CKeisenLineGrid* like = LoadRowGrid(text, blockPos, count, model) ? &model : nullptr;
        for (int32_t i = 0; i < count; ++i) {
            const uint16_t w = flags[static_cast<size_t>(i)];
            for (const uint16_t side : {uint16_t{1}, uint16_t{2}}) {
                if ((w & (side == 1 ? keisen_flag::kUpperVertical : keisen_flag::kLowerVertical)) != 0)
                    grid.SetVerticalAt(LineLike(i, w, side, true, like));
                if ((w & (side == 1 ? keisen_flag::kTopLine : keisen_flag::kBottomLine)) != 0)
                    static_cast<void>(grid.SetHorizontalRange(LineLike(i, w, side, false, like)));
            }
        }
        return WriteRowGridItem(text, blockPos >= 0 ? blockPos : markerPos, grid.StoreToUnits());
    } catch (const std::bad_alloc&) {
        return kWriteFailed;
    }
}

void CKeisenRowRules::MoveObjectAnchors(CTextStore& text, int32_t first, int32_t end, int32_t target, bool keepSide2) {
    // A failed move stays in the manager's last error; the row stands either way.
    static_cast<void>(objects_.MoveAnchorsToPos(text.GetId(), first, end, target, !keepSide2));
}

}  // namespace vlk
