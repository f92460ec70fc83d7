/*
 * Answers two questions about a chart element, its display name and its format dialog, from one
 * constant table keyed by the server's `ObjectType`. The macro procedure unpacks its arguments and
 * leaves the lookup to `ChartElementInfo`, which scans the rows in order and copies the text out.
 */
#include "library/chart/chart_element_table.h"

#include <array>
#include <string_view>

#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"

namespace klib {
namespace {

constexpr int32_t kNameColumn = 2;
constexpr int32_t kDialogColumn = 3;

struct ElementRow {
    int32_t objectType;
    std::u16string_view name;
    std::u16string_view dialog;  // empty: no format dialog
};

// A row is identified by its number and not by its name: 546 and 548 are both shown as 軸 but lead
// to the dialogs 数値軸 and 分類軸.
constexpr std::array<ElementRow, 26> kElements{{
    {516, u"ﾌﾟﾛｯﾄｴﾘｱ", u""},
    {518, u"系列", u"系列"},
    {520, u"ﾃﾞｰﾀ要素", u""},
    {523, u"凡例", u"凡例"},
    {525, u"凡例文字列", u"凡例"},
    {529, u"ﾃﾞｰﾀﾗﾍﾞﾙ集合", u"dlabel"},
    {530, u"ﾃﾞｰﾀﾗﾍﾞﾙ", u"dlabel"},
    {531, u"床", u""},
    {532, u"壁", u""},
    {534, u"ﾀｲﾄﾙ", u"title"},
    {535, u"ｻﾌﾞﾀｲﾄﾙ", u"title"},
    {536, u"ｺﾒﾝﾄ", u"title"},
    {546, u"軸", u"数値軸"},
    {548, u"軸", u"分類軸"},
    {549, u"目盛ﾗﾍﾞﾙ", u"目盛"},
    {551, u"補助線", u""},
    {552, u"軸ﾀｲﾄﾙ", u"label"},
    {553, u"単位ﾗﾍﾞﾙ", u"label"},
    {554, u"軸省略線", u"省略線"},
    {576, u"誤差範囲", u"誤差範囲"},
    {579, u"対比線", u""},
    {580, u"高低線", u""},
    {585, u"降下線", u""},
    {586, u"投影図", u""},
    {587, u"移動平均線", u""},
    {589, u"追加文字", u"label"},
}};

}  // namespace

std::u16string ChartElementInfo(kelto::CDispatchPart& element, int32_t column) {
    // Checked first, so an unknown column costs no call to the chart server.
    if (column != kNameColumn && column != kDialogColumn) return {};
    const int32_t type = ReadLongMember(element, u"ObjectType");
    for (const ElementRow& row : kElements) {
        if (row.objectType == type) return std::u16string(column == kNameColumn ? row.name : row.dialog);
    }
    return {};
}

void GetChartElementInfoProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result) {
    const int32_t column = kelto::Dereferenced(*args.GetItem(1)).ToLong();
    const plat::ComPtr<kelto::CDispatchPart> element = ObjectOf(*args.GetItem(0));
    // A first argument that is no object gives a null pointer here and must not reach the lookup,
    // which takes a reference.
    SetTextValue(result, element ? ChartElementInfo(*element, column) : std::u16string());
}

}  // namespace klib
