// IEdit's InsertColumns and InsertColumnBreak: each runs at the command's places through a
// column cursor and answers the code of the last place it ran at (0 when all went).

#include <vector>

#include "common/macro_value.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/column_cursor.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

namespace {

// Runs the column command at each place, stopping at the first refusal. Outside function modes
// 0 and 1, or without a place, nothing runs and the answer is the failure code rather than a
// 0 that would read as success.
template <class Command>
int32_t RunColumnCommand(CEditPublic& edit, Command run) {
    int32_t code = 0;
    const bool ran = RunAtCommandPlaces(edit, [&](const CTextPos& place) {
        CColumnCursor cursor(edit);
        return run(cursor, place, code) != 0;
    });
    if (!ran) return CColumnCursor::kFailed;
    static_cast<void>(edit.GetRanges().UpdateAfterEdit(nullptr));
    return code;
}

}  // namespace

void CEditPublic::InsertColumns(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    // Type is the column count; the cursor takes it less one.
    const int32_t type = args.GetCount() >= 1 ? args.GetItem(0)->ToShort() : 0;
    result.SetLong(RunColumnCommand(*this, [&](CColumnCursor& cursor, const CTextPos& place, int32_t& code) {
        return cursor.InsertColumns(place, type - 1, code);
    }));
}

void CEditPublic::InsertColumnBreak(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.SetLong(RunColumnCommand(*this, [&](CColumnCursor& cursor, const CTextPos& place, int32_t& code) {
        return cursor.InsertColumnBreak(place, code);
    }));
}

}  // namespace vlk
