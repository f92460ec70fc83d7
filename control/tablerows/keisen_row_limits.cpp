/*
 * Finds how far a table block reaches by walking up and down from the starting line until a line
 * ends it, then converts the two stops to half rows.
 */
#include "control/tablerows/keisen_row_limits.h"

#include <algorithm>
#include <limits>

#include "control/editing/text_pos.h"
#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/tablerows/table_para_cursor.h"

namespace vlk {

namespace {

constexpr int64_t kUnbounded = std::numeric_limits<int32_t>::max();

// A half row of the position form: line and line side.
void SetHalfRow(CTextPos& pos, int64_t halfRow) {
    const auto h = static_cast<int32_t>(std::clamp<int64_t>(halfRow, 0, kUnbounded));
    pos.Line = h / 2;
    pos.LineHalf = h % 2;
}

}  // namespace

int CKeisenRowLimits::FindRowLimitsAt(CVireonControl& control, const CTextPos& position, CTextPos& low, CTextPos& high,
                                      const CALayoutKey& key, int32_t page) {
    if (Init(control, nullptr) == 0 || BindAt(key, page) == 0) return 0;
    const int32_t start = position.Line;
    if (!CheckParagraph(start) || !RequireTableLine()) {
        error_ = kErrorNotTable;
        return 0;
    }
    CALineServices& lines = GetAreaLayout()->Lines();
    const int32_t width = lines.GetLineAdvanceAt(start);
    // Whether line n ends the block: it cannot be reached or is a table line of another width.
    const auto endsBlock = [&](int32_t n) {
        // The seek comes first because IsKeisenPara answers for the line the cursor stands on.
        return n < 0 || cursor_->SeekPara(n) != n || (cursor_->IsKeisenPara() != 0 && lines.GetLineAdvanceAt(n) != width);
    };
    int32_t up = start;
    while (cursor_->IsParaShown(up) != 0) {
        --up;
        if (endsBlock(up)) break;
    }
    int32_t down = start;
    bool unlaid = false;
    while (cursor_->IsParaShown(down) != 0) {
        ++down;
        // Tested before endsBlock, so the width of a line without layout is not asked for.
        if (cursor_->NeedsLayout(down) != 0) {
            unlaid = true;
            break;
        }
        if (endsBlock(down)) break;
    }
    low = position;
    high = position;
    SetHalfRow(low, 2 * int64_t{up} + 2);
    SetHalfRow(high, unlaid ? kUnbounded : 2 * int64_t{down} - 2);
    return 1;
}

}  // namespace vlk
