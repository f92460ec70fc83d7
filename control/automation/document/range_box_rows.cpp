/*
 * Builds the rows of a box range in three steps: the range becomes a band of columns, the band is
 * loaded as rows, and rows on lines the current view hides are dropped. The output vector has
 * meaning only when the answer is true.
 */
#include "control/automation/document/range_box_rows.h"

#include <new>

#include "control/clipboard/transfer_error.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"

namespace vlk {

bool ReadBoxRows(CEditPublic& root, const CRangeUnit& range, std::vector<CBlockRow>& rows) {
    rows.clear();
    CBlockRange band;
    const int32_t taken = BlockRangeOf(root, range, band);
    // Success with no rows, since the vector was emptied above.
    if (taken == transfer_code::kEmptyRange) return true;
    if (taken != transfer_code::kOk) return false;
    try {
        rows = LoadBlockRows(root, band);
    } catch (const CpErrorCode&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Lines the view hides (folded ranks) are no rows of the box.
    CParaCursor cursor(root.GetLayoutState());
    // The line test below asks this cursor's table, so the band's text is selected first.
    if (cursor.SelectText(band.textId) == 0) return false;
    const bool draft = root.GetLayoutState().IsDraftView();
    std::erase_if(rows, [&](const CBlockRow& row) { return cursor.GetTable().IsShown(row.line, draft) == 0; });
    return true;
}

}  // namespace vlk
