/*
 * Looks for cells of one search type in the used block of a sheet, asks the user once, and empties
 * what was found. The search is finished before the question, so a refusal leaves the sheet as it
 * was. FindCheckedCell gives one cell per call and continues from the cell passed in.
 */
#include "library/chart/data_sheet_check.h"

#include <vector>

#include "library/chart/data_sheet_cells.h"
#include "library/chart/data_sheet_layout.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/procedure_call.h"

namespace klib {
namespace {

constexpr int32_t kGoOnButton = 5;

// SEARCHTYPE(4, 1, 2, after, first) on a freshly taken block: the cell found, or null.
SheetPart FindCheckedCell(kelto::CDispatchPart& sheet, int32_t lastRow, int32_t lastColumn, const SheetPart& after) {
    const SheetPart block = RangeAt(sheet, 1, 1, lastRow, lastColumn);
    if (!block) return {};
    kelto::CMacroValue found;
    kelto::CMacroArgSpec from;
    // The first search has no starting cell, so the argument is marked missing and the last flag
    // is 1; later ones pass the previous hit and 0.
    if (after) {
        from.SetObject(after.Get());
    } else {
        from.SetMissing();
    }
    if (!CallMethodByName(*block, u"SearchType", &found, kelto::CMacroArgSpec().SetLong(4),
                          kelto::CMacroArgSpec().SetLong(1), kelto::CMacroArgSpec().SetLong(2), from,
                          kelto::CMacroArgSpec().SetBool(after ? 0 : 1))) {
        return {};
    }
    return ObjectOf(found);
}

}  // namespace

bool CheckSheetCells(kelto::CDispatchPart& sheet, int32_t lastRow) {
    const SheetPart control = ObjectMemberOf(sheet, u"Parent");
    // Without a parent control the column is 0, and the check passes with nothing searched.
    const int32_t lastColumn = control ? LastUsedColumn(*control) : 0;
    // An empty sheet has no block to search.
    if (lastRow < 1 || lastColumn < 1) return true;
    std::vector<SheetPart> cells;
    for (SheetPart cell = FindCheckedCell(sheet, lastRow, lastColumn, {}); cell;
         cell = FindCheckedCell(sheet, lastRow, lastColumn, cell)) {
        cells.push_back(cell);
        // The cap bounds the loop as well as the list, since the loop otherwise ends only when a
        // search gives null.
        if (cells.size() == kMaxCheckedCells) break;
    }
    if (cells.empty()) return true;
    kelto::CMacroValue answer;
    CallProcedure(u"TVL_ERRORMSGBOX", &answer, kelto::CMacroArgSpec().SetLong(kSheetCheckMessage),
                  kelto::CMacroArgSpec().SetLong(1));
    // An answer that is no number counts as 0 and so as a refusal.
    if (NumberValue(&answer).value_or(0) != kGoOnButton) return false;
    for (const SheetPart& cell : cells) {
        static_cast<void>(CallMethodByName(*cell, u"Clear", nullptr, kelto::CMacroArgSpec().SetLong(1),
                                           kelto::CMacroArgSpec().SetLong(1), kelto::CMacroArgSpec().SetLong(0),
                                           kelto::CMacroArgSpec().SetLong(0)));
        kelto::CMacroValue empty;
        static_cast<void>(PutPropertyByName(*cell, u"Value", kelto::CMacroArgSpec().SetValueRef(&empty)));
    }
    return true;
}

}  // namespace klib
