/*
 * Checks the fixed tables behind the chart galleries and the procedures that read them: names and
 * numbers, icon ranges, formats by icon position, the list of types and the axis names. Lookups in
 * pure tables are called directly, while those that act on a chart or an axis get a scripted
 * object. Many cases lie just outside a table, where a neutral answer is expected instead of an
 * error.
 */
#include "library/chart/chart_galleries.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroValue;

void CallWithLong(void (*procedure)(kelto::CMacroArgs&, CMacroValue&), int32_t value, CMacroValue& result) {
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetLong(value);
    procedure(args, result);
}

TEST(ChartGalleries, NamesNumbersAndIconRanges) {
    kelto::CMacroArgs none(0);
    CMacroValue names;
    GetGalleryNameArrayProcedure(none, names);
    ASSERT_EQ(names.GetArray()->Count(), 14u);
    EXPECT_EQ(TextOf(*names.GetArray()->Find(1)), u"棒");
    EXPECT_EQ(TextOf(*names.GetArray()->Find(5)), u"ﾄﾞｰﾅﾂ");
    EXPECT_EQ(TextOf(*names.GetArray()->Find(14)), u"絵");

    // The name must match exactly: "3D" gives 12, but "3d" gives 0, the answer for an unknown or
    // empty name.
    for (const auto& [name, number] : std::vector<std::pair<std::u16string, int32_t>>{
             {u"ﾚｰﾀﾞｰﾁｬｰﾄ", 6}, {u"3D", 12}, {u"絵", 14}, {u"3d", 0}, {u"", 0}}) {
        kelto::CMacroArgs args(1);
        SetTextValue(*args.GetItemAt(0), name);
        CMacroValue type;
        GetGalleryTypeProcedure(args, type);
        EXPECT_EQ(type.ToLong(), number);
    }

    CMacroValue name;
    CallWithLong(GetGalleryNameProcedure, 15, name);
    EXPECT_EQ(TextOf(name), u"");
    // Element 1 is the first icon and element 2 the last, both included, so gallery 9 with 72 and
    // 72 has a single icon.
    for (const auto& [gallery, first, last] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{{9, 72, 72}, {14, 91, 102}}) {
        CMacroValue range;
        CallWithLong(GetIconRangeProcedure, gallery, range);
        EXPECT_EQ(range.GetArray()->Find(1)->ToLong(), first);
        EXPECT_EQ(range.GetArray()->Find(2)->ToLong(), last);
    }
    // Past the last gallery the result is still an array, just without elements, so a caller can
    // count it without checking its type first.
    CMacroValue none15;
    CallWithLong(GetIconRangeProcedure, 15, none15);
    ASSERT_EQ(none15.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(none15.GetArray()->Count(), 0u);
}

TEST(ChartGalleries, IconPositionsMapToFormats) {
    struct Case {
        int32_t gallery, position, format;
    };
    // Positions count from 1, but 0 is accepted too: in gallery 1 it gives 10, the same as
    // position 2. A negative position, one past the gallery's end or a gallery outside 1 to 14
    // gives format 1.
    for (const Case& c : std::vector<Case>{{1, 2, 10}, {14, 7, 1}, {1, 11, 1}, {15, 1, 1}, {0, 1, 1}, {1, 0, 10},
                                           {9, 0, 1}, {13, 1, 4}, {13, 9, 9}, {4, 6, 8}, {1, -1, 1}}) {
        EXPECT_EQ(GalleryFormatForPosition(c.gallery, c.position), c.format) << c.gallery << "," << c.position;
    }
    test::ChartHost host;
    const auto chart = test::MakeScripted("chart");
    kelto::CMacroArgs args(3);
    args.GetItemAt(0)->SetObject(chart.Get(), kelto::macro_ref::kAddRef);
    args.GetItemAt(1)->SetLong(1);
    args.GetItemAt(2)->SetLong(2);
    CMacroValue result;
    GalleryProcedure(args, result);
    // The chart receives the format and not the icon position: position 2 of gallery 1 arrives as
    // 10.
    EXPECT_EQ(test::LoggedWith("chart."), std::vector<std::string>{"chart.GALLERY(1,10)"});
}

TEST(ChartGalleries, AllTypesFollowTheTypeTableRows) {
    kelto::CMacroArgs none(0);
    CMacroValue types;
    GetAllTypeArrayProcedure(none, types);
    ASSERT_EQ(types.GetArray()->Count(), 17u);
    // Rows 6 and 7 hold 7 and 6, so the array follows the table's order and is not sorted by type
    // number.
    EXPECT_EQ(types.GetArray()->Find(6)->ToLong(), 7);
    EXPECT_EQ(types.GetArray()->Find(7)->ToLong(), 6);
    EXPECT_EQ(types.GetArray()->Find(9)->ToLong(), 10);
    EXPECT_EQ(types.GetArray()->Find(17)->ToLong(), 19);
}

TEST(ChartGalleries, AxisNamesByType) {
    test::ChartHost host;
    struct Case {
        int32_t type;
        std::u16string name;
    };
    // Every axis answers 2 as its group, yet only type 2044 puts it into the name. A type without
    // a row, such as 5, gets the general word 軸.
    for (const Case& c : std::vector<Case>{{1, u"Ｘ"}, {2, u"Ｙ"}, {3, u"Ｚ"}, {2028, u"項目"}, {2029, u"系列"},
                                           {2030, u"階級"}, {2044, u"第2"}, {5, u"軸"}}) {
        const auto axis = test::MakeScripted("axis");
        test::Scripted(*axis).behaviours[u"TYPE"] = test::Answer(c.type);
        test::Scripted(*axis).behaviours[u"AXISGROUP"] = test::Answer(2);
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetObject(axis.Get(), kelto::macro_ref::kAddRef);
        CMacroValue name;
        GetAxisNameProcedure(args, name);
        EXPECT_EQ(TextOf(name), c.name) << c.type;
    }
    const auto wide = test::MakeScripted("axis");
    // 70000 does not fit into 16 bits. It must raise a macro error and not end in the general
    // name, as the unknown type 5 does.
    test::Scripted(*wide).behaviours[u"TYPE"] = test::Answer(70000);
    kelto::CMacroArgs args(1);
    args.GetItemAt(0)->SetObject(wide.Get(), kelto::macro_ref::kAddRef);
    CMacroValue name;
    EXPECT_THROW(GetAxisNameProcedure(args, name), kelto::CMacroException);
    // The error state is shared, so it is reset here before other tests run.
    kelto::ResetMacroError();
}

}  // namespace
}  // namespace klib
