/*
 * Looks up a chart's group, a control's worksheet and a cell's pattern, answering null or 0 when
 * an object is missing, and also keeps the screen-update lock in the module state and gathers one
 * member of a collection's items into an array.
 */
#include "library/chart/data_sheet_groups.h"

#include "common/runtime/macro_array.h"
#include "library/chart/data_sheet_state.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/startup/required_calls.h"

namespace klib {

SheetPart ChartGroupOf(kelto::CDispatchPart& chart, int32_t group) {
    return ObjectMemberOf(chart, group == 1 ? u"MainGroup" : u"SubGroup");
}

SheetPart WorksheetOf(kelto::CDispatchPart& control, int32_t group) {
    kelto::CMacroValue sheet;
    if (!GetPropertyByName(control, u"WorkSheets", sheet, kelto::CMacroArgSpec().SetLong(group))) return {};
    return ObjectOf(sheet);
}

int32_t GroupType(kelto::CDispatchPart& group) { return LongMemberOf(group, u"TYPE"); }

int32_t CellPatternAt(kelto::CDispatchPart& sheet, int32_t row, int32_t column) {
    const SheetPart cell = CellAt(sheet, row, column);
    return cell ? GetCellPattern(*cell) : 0;
}

void HoldScreenUpdateLock(const kelto::CMacroValue& value) {
    plat::ComPtr<plat::IUnknown>& lock = GetDataSheetState().screenUpdateLock;
    // Released before the test below, so a value without an object leaves no lock held.
    lock.Reset();
    const kelto::CMacroValue& held = kelto::Dereferenced(value);
    if (kelto::IsObjectValue(held, 2)) lock = plat::ComPtr<plat::IUnknown>(held.GetObject());
}

void CollectItemMember(kelto::CDispatchPart& items, const char16_t* member, kelto::CMacroValue& collected) {
    collected.Clear();
    collected.MakeArray();
    int32_t next = 1;
    static_cast<void>(RunReportingHostErrors([&] {
        ForEachItem(items, [&](kelto::CDispatchPart& item) {
            kelto::CMacroValue value;
            static_cast<void>(GetPropertyByName(item, member, value));
            // The slot number moves on even when the member could not be read, so slot n stays
            // that of the n-th item visited.
            collected.GetArray()->Slot(next++).Copy(kelto::Dereferenced(value));
        });
    }));
}

}  // namespace klib
