/*
 * Applies the arrays that a series dialog leaves behind to chart series, one function per tab. A
 * tab is a table of rows; in most rows column 1 says whether the setting was changed, column 2
 * holds the new state or value, and unmarked settings are left alone. Each function can be called
 * by macro for a single series. ChartDataSetProcedure instead takes a table of many series, sorts
 * its entries by series number and runs the chosen tabs on each. Chart members are called late
 * bound, and the results of most property writes are dropped.
 */
#include "library/chart/series_dialog_tabs.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "common/macro_string.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/value_kinds.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_element_access.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;

// Row r of the label tab stands for element r - 1, so row 5 switches kind 2056. Changing the order
// would move labels to other rows.
constexpr std::array<int32_t, 6> kLabelKinds{2042, 2043, 2044, 2045, 2056, 2057};
constexpr int32_t kPercentBars = 2041;
// The same number also occurs in kLabelKinds, but there it is a label kind and here an error-bar
// type.
constexpr int32_t kFixedBars = 2056;
constexpr int32_t kThreeDimensionalScatter = 19;

// Column 1, the default, is the change mark of most rows; callers pass 2 for the on or off state.
// A missing item reads as false, so a row the tab lacks counts as unchanged.
bool TabFlag(const CMacroValue& tab, int32_t row, int32_t column = 1) {
    const CMacroValue* value = DialogItem(tab, row, column);
    return value && value->ToBool();
}

// A missing item gives 0, which cannot be told from a stored 0.
int32_t TabLong(const CMacroValue& tab, int32_t row, int32_t column = 2) {
    const CMacroValue* value = DialogItem(tab, row, column);
    return value ? value->ToLong() : 0;
}

double TabDouble(const CMacroValue& tab, int32_t row) {
    const CMacroValue* value = DialogItem(tab, row, 2);
    return value ? value->ToDouble() : 0.0;
}

std::u16string TabText(const CMacroValue& tab, int32_t row, int32_t column) {
    const CMacroValue* value = DialogItem(tab, row, column);
    if (!value) return {};
    kelto::CMacroString text;
    value->ToString(text);
    return std::u16string(text.View());
}

// A member the chart server may lack: the call does nothing then.
void Optional(bool found) { static_cast<void>(found); }

// The object a property gives with a long argument, or null.
ChartObject PartWith(kelto::CDispatchPart& series, const char16_t* member, int32_t argument) {
    return OptionalObjectProperty(series, member, CMacroArgSpec().SetLong(argument));
}

// The object a method gives (with a long argument unless `argument` is 0), or null.
ChartObject MadePart(kelto::CDispatchPart& series, const char16_t* member, int32_t argument) {
    // Since 0 means "no argument", a real kind of 0 cannot be passed through here. A failed call
    // leaves `made` empty and so yields no object.
    CMacroValue made;
    if (argument == 0) {
        Optional(CallMethodByName(series, member, &made));
    } else {
        Optional(CallMethodByName(series, member, &made, CMacroArgSpec().SetLong(argument)));
    }
    return ObjectOf(made);
}

// Accepts null, so callers can hand over the result of a lookup without testing it.
void DeletePart(const ChartObject& part) {
    if (part) Optional(CallMethodByName(*part, u"Delete", nullptr));
}

// The `Type` of the series' group (its `Parent`), as a short.
int16_t GroupType(kelto::CDispatchPart& series) {
    const ChartObject group = OptionalObjectProperty(series, u"Parent");
    // 0 stands for a missing group or type. It matches no special case, so such a series is
    // handled like one with a single value slot.
    if (!group) return 0;
    CMacroValue type;
    if (!GetPropertyByName(*group, u"Type", type)) return 0;
    return static_cast<int16_t>(type.ToLong());
}

// The numbers passed with Values, of which only the first `used` count; the rest is filler.
struct ValueSlots {
    std::array<int32_t, 4> indexes{};
    int32_t used = 0;
};

// The position in the list ties a number to its tab row: slot i is fed from row i + 2. For type 15
// row 2 goes to 1092 and row 5 to 1093.
ValueSlots SlotsOfGroup(int16_t type) {
    switch (type) {
        case 9:
        case 10: return {{1, 2, 0, 0}, 2};
        case kThreeDimensionalScatter: return {{1, 2, 3, 0}, 3};
        case 15: return {{1092, 2094, 2095, 1093}, 4};
        default: return {{2044, 0, 0, 0}, 1};
    }
}

// The name, the slots' values (an empty value: the slot is left alone) and the axis group (0:
// left alone) written to the series.
void ApplySeriesData(kelto::CDispatchPart& series, const ValueSlots& slots, std::array<CMacroValue, 4>& values,
                     const std::u16string& name, int32_t axisGroup) {
    // A name that comes from a source is compared with that source text, any other with the
    // current Name. The name is written only when it differs, so applying an unchanged tab does
    // not put it again.
    CMacroValue source;
    Optional(CallMethodByName(series, u"GetSourceName", &source, CMacroArgSpec().SetWide(u"Name")));
    const std::u16string sourceName = IsTextValue(source) ? TextOf(source) : std::u16string();
    bool changed = false;
    if (!sourceName.empty()) {
        changed = name != sourceName;
    } else {
        CMacroValue current;
        Optional(GetPropertyByName(series, u"Name", current));
        kelto::CMacroString text;
        if (!kelto::IsEmptyValue(current)) current.ToString(text);
        changed = name != text.View();
    }
    if (changed) Optional(PutPropertyByName(series, u"Name", CMacroArgSpec().SetWide(name.c_str())));
    // The group type limits the slots: with one slot in use, values given in rows 3 to 5 are
    // ignored.
    for (int32_t i = 0; i < slots.used; ++i) {
        CMacroValue& slot = values[static_cast<size_t>(i)];
        // A slot whose row was not marked is still empty here, and the chart keeps its values.
        if (slot.GetType() != kelto::macro_type::kArray) continue;
        Optional(PutPropertyByName(series, u"Values", CMacroArgSpec().SetLong(slots.indexes[static_cast<size_t>(i)]),
                                   CMacroArgSpec().SetArray(slot.GetArray())));
    }
    if (axisGroup != 0) Optional(PutPropertyByName(series, u"axisgroup", CMacroArgSpec().SetLong(axisGroup)));
}

// The values of a changed slot: an array as it is, the empty value a new empty array, any other
// value a new array of that value as text.
void SlotValues(const CMacroValue* given, CMacroValue& out) {
    if (given && (given->GetType() == kelto::macro_type::kArray || given->GetType() == kelto::macro_type::kFixedArray)) {
        kelto::runtime::CopyOwned(out, *given);
        return;
    }
    // A single value becomes an array too, because the writer accepts nothing else: 12 turns into
    // one element, the text "12", at key 1. No value gives an empty array, which is still written,
    // unlike an unmarked slot.
    out.MakeArray();
    if (!given || kelto::IsEmptyValue(*given)) return;
    kelto::CMacroString text;
    given->ToString(text);
    CMacroValue element;
    SetTextValue(element, text.View());
    kelto::runtime::CopyOwned(out.GetArray()->Slot(kelto::MacroArray::Key{1}), element);
}

// Reads six rows from firstRow on: the state in column 2, then type, fixed amount, percentage
// amount, style and cap width. With firstRow 9 the type is in row 10 and the cap width in row 14.
// `withArgument` picks the bars that the series gives for argument 1 and not those it gives
// without one.
void ApplyErrorBarGroup(kelto::CDispatchPart& series, const CMacroValue& tab, int32_t firstRow, bool withArgument) {
    const int32_t argument = withArgument ? 1 : 0;
    const auto existing = [&] {
        if (withArgument) return PartWith(series, u"ErrorBars", 1);
        return OptionalObjectProperty(series, u"ErrorBars");
    };
    if (!TabFlag(tab, firstRow, 2)) {
        DeletePart(existing());
        return;
    }
    // Bars already there are reused and only their properties change. If they can be neither found
    // nor made, the group is skipped.
    ChartObject bars = existing();
    if (!bars) bars = MadePart(series, u"AddErrorBars", argument);
    if (!bars) return;
    const int32_t type = TabLong(tab, firstRow + 1);
    Optional(PutPropertyByName(*bars, u"Type", CMacroArgSpec().SetLong(type)));
    // The two amounts have rows of their own and the type decides which one is used; for other
    // types Amount is left as it is.
    if (type == kPercentBars) Optional(PutPropertyByName(*bars, u"Amount", CMacroArgSpec().SetDouble(TabDouble(tab, firstRow + 3))));
    if (type == kFixedBars) Optional(PutPropertyByName(*bars, u"Amount", CMacroArgSpec().SetDouble(TabDouble(tab, firstRow + 2))));
    Optional(PutPropertyByName(*bars, u"Style", CMacroArgSpec().SetLong(TabLong(tab, firstRow + 4))));
    Optional(PutPropertyByName(*bars, u"Capwidth", CMacroArgSpec().SetDouble(TabDouble(tab, firstRow + 5))));
}

// Lines of `kinds` switched by rows firstRow .. firstRow + n - 1.
void ApplyLines(kelto::CDispatchPart& series, const CMacroValue& tab, int32_t firstRow, const char16_t* member,
                const char16_t* adder, const std::array<int32_t, 3>& kinds, int32_t n) {
    for (int32_t j = 0; j < n; ++j) {
        const int32_t row = firstRow + j;
        // An unmarked row leaves the line as it is, whether present or not.
        if (!TabFlag(tab, row)) continue;
        const int32_t kind = kinds[static_cast<size_t>(j)];
        const ChartObject lines = PartWith(series, member, kind);
        // A line already there is kept and not made again, in contrast to the data labels.
        if (TabFlag(tab, row, 2)) {
            if (!lines) static_cast<void>(MadePart(series, adder, kind));
        } else {
            DeletePart(lines);
        }
    }
}

ChartObject SeriesArgument(const kelto::CMacroArgs& args) { return ChartArgument(args, 0); }

// The tab array argument, a reference followed.
const CMacroValue& TabArgument(const kelto::CMacroArgs& args) { return kelto::Dereferenced(*args.GetItem(1)); }

}  // namespace

// Row 1 holds the name, rows 2 to 5 the value slots with their values in column 3, and row 6 the
// axis group.
void ApplySeriesDataTab(kelto::CDispatchPart& series, const CMacroValue& tab) {
    std::array<CMacroValue, 4> values;
    for (int32_t k = 1; k <= 4; ++k) {
        if (TabFlag(tab, k + 1)) SlotValues(DialogItem(tab, k + 1, 3), values[static_cast<size_t>(k - 1)]);
    }
    // No change mark is read for the name; ApplySeriesData finds out by comparison whether to
    // write it.
    const std::u16string name = TabText(tab, 1, 2);
    // An unmarked row gives 0, which ApplySeriesData takes as leaving the axis group alone.
    const int32_t axisGroup = TabFlag(tab, 6) ? TabLong(tab, 6) : 0;
    ApplySeriesData(series, SlotsOfGroup(GroupType(series)), values, name, axisGroup);
}

void ApplyDataLabelTab(kelto::CDispatchPart& series, const CMacroValue& tab) {
    for (int32_t row = 1; row <= static_cast<int32_t>(kLabelKinds.size()); ++row) {
        if (!TabFlag(tab, row)) continue;
        const int32_t kind = kLabelKinds[static_cast<size_t>(row - 1)];
        // Labels switched on are always made anew.
        DeletePart(PartWith(series, u"DataLabels", kind));
        if (TabFlag(tab, row, 2)) static_cast<void>(MadePart(series, u"adddatalabels", kind));
    }
}

void ApplyErrorBarTab(kelto::CDispatchPart& series, const CMacroValue& tab) {
    // The bars without argument are handled on every call, from rows 2 to 7. Those with argument
    // 1, in rows 9 to 14, are handled only when row 8 is marked.
    ApplyErrorBarGroup(series, tab, 2, false);
    if (TabFlag(tab, 8)) ApplyErrorBarGroup(series, tab, 9, true);
}

void ApplyDropLineTab(kelto::CDispatchPart& series, const CMacroValue& tab) {
    const bool scatter3D = GroupType(series) == kThreeDimensionalScatter;
    // The last 0 only fills the array: n is 2 in that case, so it is never reached, and MadePart
    // would take it as "no argument".
    const std::array<int32_t, 3> kinds = scatter3D ? std::array<int32_t, 3>{4, 5, 6} : std::array<int32_t, 3>{1, 2, 0};
    const int32_t n = scatter3D ? 3 : 2;
    // For type 19 the drop lines use rows 2 to 4 and the thrown spots rows 6 to 8; otherwise rows
    // 2 and 3, and 6 and 7. Row 5 is not read.
    ApplyLines(series, tab, 2, u"DropLines", u"AddDropLines", kinds, n);
    ApplyLines(series, tab, 6, u"ThrownSpots", u"AddThrownSpots", kinds, n);
}

void ApplyTrendLineTab(kelto::CDispatchPart& series, const CMacroValue& tab) {
    for (const int32_t line : {1, 2}) {
        const int32_t row = line == 1 ? 1 : 5;
        if (!TabFlag(tab, row)) continue;
        // Despite the helper's name this call looks up the existing line; AddTermTrendLine below
        // is what adds one.
        ChartObject trend = MadePart(series, u"TermTrendLine", line);
        if (!TabFlag(tab, row, 2)) {
            DeletePart(trend);
            continue;
        }
        if (!trend) trend = MadePart(series, u"AddTermTrendLine", line);
        if (trend) Optional(PutPropertyByName(*trend, u"Period", CMacroArgSpec().SetLong(TabLong(tab, row + 1))));
    }
}

// The single-tab entry points take the series as argument 0 and the tab array as argument 1, and
// set no result.
void SeriesDataTabProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplySeriesDataTab(*SeriesArgument(args), TabArgument(args)); }
void DataLabelTabProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplyDataLabelTab(*SeriesArgument(args), TabArgument(args)); }
void ErrorBarTabProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplyErrorBarTab(*SeriesArgument(args), TabArgument(args)); }
void DropLineTabProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplyDropLineTab(*SeriesArgument(args), TabArgument(args)); }
void TrendLineTabProcedure(kelto::CMacroArgs& args, CMacroValue&) { ApplyTrendLineTab(*SeriesArgument(args), TabArgument(args)); }

// Works in two passes: the table's columns are first gathered by series number, then each series
// found is fetched once and gets its tabs. Argument 0 is the table, 1 the chart, and 2 to 6 say
// which tabs to apply.
void ChartDataSetProcedure(kelto::CMacroArgs& args, CMacroValue&) {
    using Apply = void (*)(kelto::CDispatchPart&, const CMacroValue&);
    // The order is shared by three places: element t is chosen by argument t + 2 and reads element
    // t + 1 of a series' entry. The error bars, t = 2, thus go with argument 4 and element 3.
    constexpr std::array<Apply, 5> kTabs{ApplySeriesDataTab, ApplyDataLabelTab, ApplyErrorBarTab, ApplyDropLineTab,
                                         ApplyTrendLineTab};
    const CMacroValue& table = kelto::Dereferenced(*args.GetItem(0));
    const ChartObject chart = ChartArgument(args, 1);
    std::array<bool, 5> chosen{};
    for (size_t t = 0; t < chosen.size(); ++t) chosen[t] = kelto::Dereferenced(*args.GetItem(static_cast<uint32_t>(2 + t))).ToBool();

    CMacroValue collectionValue;
    RequireMember(CallMethodByName(*chart, u"SeriesCollection", &collectionValue));
    const ChartObject collection = ObjectOf(collectionValue);
    if (!collection) return;
    const int32_t count = ReadLongMember(*collection, u"Count");

    // Entries by the number of their series. Only the table's columns are visited, so a count
    // from the server far above them costs nothing.
    kelto::MacroArray lookup;
    // Row 2 of the table holds the series numbers and row 1 the entries, column by column. Without
    // an array in row 2 nothing is applied.
    const CMacroValue* numbers = ArrayElement(table, 2);
    if (numbers && numbers->GetType() == kelto::macro_type::kArray) {
        numbers->GetArray()->ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue&) {
            const int32_t* column = std::get_if<int32_t>(&key);
            // Text keys and columns outside 1 to the series count are passed over. The return
            // leaves only this column, not the walk.
            if (!column || *column < 1 || *column > count) return;
            const CMacroValue* number = DialogItem(table, 2, *column);
            const CMacroValue* entry = DialogItem(table, 1, *column);
            if (!number || !entry) return;
            // When two columns carry the same number, the one visited later replaces the earlier.
            // If column 1 holds the number 3, its entry lands under key 3.
            CMacroValue& slot = lookup.Slot(kelto::MacroArray::KeyOf(*number));
            slot.Clear();
            kelto::runtime::CopyOwned(slot, *entry);
        });
    }
    lookup.ForEach([&](const kelto::MacroArray::Key& key, const CMacroValue& entry) {
        const int32_t* number = std::get_if<int32_t>(&key);
        // The earlier check was on the column; here the series number itself is tested, since it
        // comes from the table and may be out of range.
        if (!number || *number < 1 || *number > count || kelto::IsEmptyValue(entry)) return;
        CMacroValue seriesValue;
        RequireMember(CallMethodByName(*chart, u"SeriesCollection", &seriesValue, CMacroArgSpec().SetLong(*number)));
        const ChartObject series = ObjectOf(seriesValue);
        if (!series) return;
        // Tabs run in the order of kTabs, so the series data are in place before labels, bars and
        // lines are applied.
        for (size_t t = 0; t < kTabs.size(); ++t) {
            if (!chosen[t]) continue;
            const CMacroValue* tab = ArrayElement(entry, static_cast<int32_t>(t + 1));
            // Stands in for a tab the entry lacks, so the function is still called, with an empty
            // value.
            const CMacroValue none;
            kTabs[t](*series, tab ? *tab : none);
        }
    });
}

}  // namespace klib
