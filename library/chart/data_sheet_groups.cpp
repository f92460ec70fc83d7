#include "library/chart/data_sheet_groups.h"

#include <algorithm>

#include "common/dispatch/macro_enum.h"
#include "common/member_table.h"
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
    lock.Reset();
    const kelto::CMacroValue& held = kelto::Dereferenced(value);
    if (kelto::IsObjectValue(held, 2)) lock = plat::ComPtr<plat::IUnknown>(held.GetObject());
}

void ForEachEnumerated(kelto::CDispatchPart& items, const std::function<void(kelto::CDispatchPart&)>& visit) {
    if (items.GetSpecialDispid(kelto::special_member::kNewEnum) == kelto::kDispidUnknown) {
        const int32_t count = std::min(LongMemberOf(items, u"Count"), kMostSheetRows);
        for (int32_t place = 1; place <= count; ++place) {
            kelto::CMacroValue item;
            CallDefaultMember(items, item, kelto::CMacroArgSpec().SetLong(place));
            if (const SheetPart found = ObjectOf(item)) visit(*found);
        }
        return;
    }
    const plat::ComPtr<kelto::IMacroEnumVariant> walk = kelto::NewEnumerator(items);
    for (int32_t visited = 0; visited < kMostSheetRows; ++visited) {
        kelto::CMacroValue item;
        uint32_t fetched = 0;
        if (walk->Next(1, &item, &fetched) != plat::S_OK || fetched == 0) return;
        if (const SheetPart found = ObjectOf(item)) visit(*found);
    }
}

void CollectItemMember(kelto::CDispatchPart& items, const char16_t* member, kelto::CMacroValue& collected) {
    collected.Clear();
    collected.MakeArray();
    int32_t next = 1;
    static_cast<void>(RunReportingHostErrors([&] {
        ForEachEnumerated(items, [&](kelto::CDispatchPart& item) {
            kelto::CMacroValue value;
            static_cast<void>(GetPropertyByName(item, member, value));
            collected.GetArray()->Slot(next++).Copy(kelto::Dereferenced(value));
        });
    }));
}

}  // namespace klib
