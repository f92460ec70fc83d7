/*
 * Drives a chart server object through late-bound calls, so tests read its series by member name.
 * The constructor fetches the series collection once; Series asks that collection for an item on
 * each call, and Values, Name and Has go through Series. The free functions build typed arguments
 * and arrays, and RunProcedure lays such arguments into a frame for a procedure.
 */
#include "tests/library/chart/series_tab_fixture.h"

#include <gtest/gtest.h>

#include "chartserver/chart_server.h"
#include "common/runtime/macro_array.h"
#include "library/chart/chart_dialogs.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"

namespace klib::test {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

ServerChart::ServerChart() : chart(kchart::CreateChartServerObject(kchart::kChartProgId)) {
    CMacroValue value;
    EXPECT_TRUE(CallMethodByName(*chart, u"SeriesCollection", &value));
    collection = ObjectOf(value);
}

Part ServerChart::Series(int32_t number) const {
    CMacroValue value;
    CallDefaultMember(*collection, value, test::Long(number));
    return ObjectOf(value);
}

std::vector<double> ServerChart::Values(int32_t number, int32_t index) const {
    CMacroValue value;
    EXPECT_TRUE(GetPropertyByName(*Series(number), u"Values", value, test::Long(index)));
    std::vector<double> numbers;
    // A value that is not an array gives an empty list, with no failure recorded here.
    if (value.GetType() != kelto::macro_type::kArray) return numbers;
    value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) { numbers.push_back(element.ToDouble()); });
    return numbers;
}

std::u16string ServerChart::Name(int32_t number) const { return ReadTextMember(*Series(number), u"Name"); }

int32_t ServerChart::Long(kelto::CDispatchPart& part, const char16_t* member) const { return ReadLongMember(part, member); }

bool ServerChart::Has(int32_t number, const char16_t* member, int32_t argument) const {
    CMacroValue value;
    // Zero stands for no argument at all, so a member cannot be called with a literal 0 through
    // here.
    if (argument == 0) {
        EXPECT_TRUE(CallMethodByName(*Series(number), member, &value));
    } else {
        EXPECT_TRUE(CallMethodByName(*Series(number), member, &value, test::Long(argument)));
    }
    return static_cast<bool>(ObjectOf(value));
}

void PutCell(CMacroValue& data, int32_t row, int32_t column, const CMacroArgSpec& value) { PutDialogItem(data, row, column, value); }

CMacroArgSpec Long(int32_t value) { return CMacroArgSpec().SetLong(value); }
// Automation's true is -1, all bits set.
CMacroArgSpec Bool(bool value) { return CMacroArgSpec().SetBool(value ? -1 : 0); }
CMacroArgSpec Double(double value) { return CMacroArgSpec().SetDouble(value); }

void NumberArray(CMacroValue& out, const std::vector<double>& numbers) {
    out.Clear();
    out.MakeArray();
    // Keys start at 1, so {5, 7} becomes 1 -> 5 and 2 -> 7; no numbers leave an empty array.
    for (size_t i = 0; i < numbers.size(); ++i) out.GetArray()->Slot(kelto::MacroArray::Key{static_cast<int32_t>(i + 1)}).SetDouble(numbers[i]);
}

void RunProcedure(ProcedureBody procedure, const std::vector<CMacroArgSpec>& arguments, CMacroValue& result) {
    kelto::CMacroArgs frame(static_cast<uint16_t>(arguments.size()));
    std::vector<const CMacroArgSpec*> pointers;
    // Bound by reference so the pointers lead to the caller's elements; a copy would be gone after
    // each turn.
    for (const CMacroArgSpec& given : arguments) pointers.push_back(&given);
    frame.SetFromSpecs(pointers);
    procedure(frame, result);
}

}  // namespace klib::test
