/*
 * Holds the chart types as a constant array of rows and serves them to macros as a nested value
 * array. The first call of ChartTypeTable builds that array from the constants, and later calls
 * return the same object. A lookup scans the constants to find the row, then copies the cell out
 * of the built array, so callers never receive a reference into the shared table.
 */
#include "library/chart/chart_type_table.h"

#include <array>
#include <string_view>

#include "common/runtime/macro_array.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

struct TypeRow {
    std::u16string_view name;
    int32_t number;
    int32_t attribute3;
    int32_t depthClass;
    int32_t combination;
    int32_t dataLayout;
    std::u16string_view dialog;
    int32_t attribute8;
    int32_t attribute9;
};

// Position matters: the row at index r becomes key r + 1 of the table, and the first match wins in
// a lookup. The array size is fixed by kChartTypeRows, so adding a row means raising that constant
// too.
constexpr std::array<TypeRow, kChartTypeRows> kRows{{
    {u"棒", 1, 1, 2, 1, 1, u"k_棒", 2, 2},
    {u"積み立て棒", 2, 1, 2, 1, 1, u"k_棒", 2, 2},
    {u"折線", 3, 1, 2, 1, 1, u"k_折", 0, 2},
    {u"階段", 4, 1, 2, 1, 1, u"k_折", 0, 2},
    {u"面", 5, 1, 2, 1, 1, u"k_面", 0, 2},
    {u"円", 7, 0, 2, 0, 1, u"k_複", 0, 2},
    {u"多重円", 6, 0, 2, 0, 1, u"k_多", 0, 2},
    {u"ﾚｰﾀﾞｰﾁｬｰﾄ", 8, 0, 0, 0, 1, u"k_レ", 0, 0},
    {u"散布図", 10, 0, 0, 0, 2, u"k_散", 0, 0},
    {u"対散布図", 9, 0, 0, 0, 2, u"k_散", 0, 0},
    {u"箱ひげ図", 11, 1, 0, 0, 1, u"k_箱", 1, 0},
    {u"度数分布図", 13, 1, 2, 0, 1, u"k_度", 2, 2},
    {u"株価", 15, 1, 2, 1, 4, u"k_株", 1, 0},
    {u"3D棒", 16, 0, 1, 0, 1, u"k_3D棒", 0, 1},
    {u"3D折線", 17, 0, 1, 0, 1, u"k_3D折", 0, 1},
    {u"3D面", 18, 0, 1, 0, 1, u"k_3D面", 0, 1},
    {u"3D散布図", 19, 0, 1, 0, 3, u"k_散", 0, 0},
}};

// The caller receives a heap value that nothing deletes. Slot numbers run from 1 and follow the
// field order of TypeRow.
kelto::CMacroValue* BuildTable() {
    auto* table = new kelto::CMacroValue;
    table->MakeArray();
    for (int32_t r = 0; r < kChartTypeRows; ++r) {
        const TypeRow& row = kRows[static_cast<size_t>(r)];
        kelto::CMacroValue& cells = table->GetArray()->Slot(r + 1);
        cells.MakeArray();
        kelto::MacroArray& line = *cells.GetArray();
        SetTextValue(line.Slot(1), row.name);
        line.Slot(2).SetLong(row.number);
        line.Slot(3).SetLong(row.attribute3);
        line.Slot(4).SetLong(row.depthClass);
        line.Slot(5).SetLong(row.combination);
        line.Slot(6).SetLong(row.dataLayout);
        SetTextValue(line.Slot(7), row.dialog);
        line.Slot(8).SetLong(row.attribute8);
        line.Slot(9).SetLong(row.attribute9);
    }
    return table;
}

}  // namespace

const kelto::CMacroValue& ChartTypeTable() {
    // Built once and kept for the life of the process (the library's values outlive its
    // static destructors).
    static const kelto::CMacroValue* const table = BuildTable();
    return *table;
}

// For example, the long 10 with column 6 matches the ninth row, 散布図, and yields 2.
void LookUpChartTypeInfo(const kelto::CMacroValue& key, int32_t column, kelto::CMacroValue& result) {
    const kelto::CMacroValue& wanted = kelto::Dereferenced(key);
    const uint32_t type = wanted.GetType();
    if (type != kelto::macro_type::kLong && type != kelto::macro_type::kString) return;
    if (column < 1 || column > kChartTypeColumns) return;
    const std::u16string name = type == kelto::macro_type::kString ? TextOf(wanted) : std::u16string();
    const int32_t number = type == kelto::macro_type::kLong ? wanted.ToLong() : 0;
    for (int32_t r = 0; r < kChartTypeRows; ++r) {
        const TypeRow& row = kRows[static_cast<size_t>(r)];
        if (type == kelto::macro_type::kLong ? row.number != number : row.name != name) continue;
        // Neither Find can miss here: r + 1 lies within 1 to 17, and the column was checked above.
        const kelto::CMacroValue* cell =
            ChartTypeTable().GetArray()->Find(r + 1)->GetArray()->Find(column);
        result.Clear();
        result.Copy(*cell);
        return;
    }
}

// The key is passed on unconverted because its type decides whether numbers or names are compared.
void GetChartTypeInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t column = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    LookUpChartTypeInfo(*args.GetItem(0), column, result);
}

void GetChartTypeTableProcedure(kelto::CMacroArgs&, kelto::CMacroValue& result) {
    result.Clear();
    result.Copy(ChartTypeTable());
}

}  // namespace klib
