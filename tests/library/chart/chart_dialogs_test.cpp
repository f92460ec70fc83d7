// The chart dialogs opened by name and by number, the element table and the tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/chart/chart_dialogs.h"
#include "library/chart/chart_element_table.h"
#include "library/chart/chart_tab_order.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using kelto::MacroArray;

// The recorded name ends in a slash and the argument count, so "挿誤差/7" shows a call that carried
// data and "挿軸/2" one that had none to carry. Item (3, 5) must reach the dialog, and item (3, 1)
// of the answer must be readable from the caller's own value afterwards.
TEST(ChartDialogs, DataWithElementsGoesAsTheSeventhArgumentAndTheAnswerComesBack) {
    test::ChartHost host;
    test::ChartDialogRuntime runtime;
    // The head carries the code that OpenChartDialog returns: 0 here, 1 and 3 in the tests below.
    PutDialogHead(runtime.answer, CMacroArgSpec().SetLong(0));
    PutDialogItem(runtime.answer, 3, 1, CMacroArgSpec().SetWide(u"chosen"));

    CMacroValue data;
    PutDialogItem(data, 3, 5, CMacroArgSpec().SetLong(2));
    EXPECT_EQ(OpenChartDialog(u"挿誤差", data, false), 0);
    EXPECT_EQ(DialogItem(runtime.shown, 3, 5)->ToLong(), 2);
    EXPECT_EQ(TextOf(*DialogItem(data, 3, 1)), u"chosen");

    CMacroValue none;
    // With the answer emptied the dialog hands nothing back. The call still returns 0, and the
    // caller's empty value becomes an array without elements.
    runtime.answer.Clear();
    EXPECT_EQ(OpenChartDialog(u"挿軸", none, false), 0);
    EXPECT_EQ(none.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(none.GetArray()->Count(), 0u);
    EXPECT_EQ(runtime.opened, (std::vector<std::u16string>{u"挿誤差/7", u"挿軸/2"}));
    EXPECT_EQ(runtime.project, u"ZAVEDER");
}

TEST(ChartDialogs, ACancelAnswersItsCode) {
    test::ChartHost host;
    test::ChartDialogRuntime runtime;
    PutDialogHead(runtime.answer, CMacroArgSpec().SetLong(1));
    CMacroValue none;
    EXPECT_EQ(OpenChartDialog(u"gallery", none, false), 1);
}

// Numbers 1104 and 4006 lead to the same dialog, while 1110 is passed on under an empty name. Each
// call has seven arguments because the data holds an element.
TEST(ChartDialogs, ByNumberOpensTheNamedDialogAndGivesTheDataBack) {
    test::ChartHost host;
    test::ChartDialogRuntime runtime;
    PutDialogHead(runtime.answer, CMacroArgSpec().SetLong(3));
    for (const int32_t number : {1104, 4006, 1110}) {
        // A fresh value on each pass, so the 3 found in element 1 can come only from this pass's
        // answer.
        CMacroValue data;
        PutDialogItem(data, 3, 1, CMacroArgSpec().SetLong(9));
        kelto::CMacroArgs args(2);
        args.GetItemAt(0)->SetLong(number);
        // Passed by reference, since the procedure gives the dialog's data back through this
        // argument and the check below reads it from the local variable.
        args.GetItemAt(1)->SetValueRef(&data);
        CMacroValue result;
        OpenChartDialogByNumberProcedure(args, result);
        EXPECT_EQ(result.ToLong(), 3);
        EXPECT_EQ(ArrayElement(data, 1)->ToLong(), 3);
    }
    EXPECT_EQ(runtime.opened, (std::vector<std::u16string>{u"対話_複/7", u"対話_複/7", u"/7"}));
}

TEST(ChartDialogs, ColourPaletteAndGradationWithoutDialogsDoNothing) {
    test::ChartHost host;
    test::ChartDialogRuntime runtime;
    // These two numbers open nothing here, and the result must keep its empty type instead of
    // turning into a 0 that would read like a dialog's answer.
    for (const int32_t number : {6005, 1106}) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetLong(number);
        CMacroValue result;
        OpenChartDialogByNumberProcedure(args, result);
        EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    }
    EXPECT_TRUE(runtime.opened.empty());
}

// Columns 2 and 3 hold texts; columns 1 and 4 give an empty text even for a known type. A type may
// have one text without the other, as 531 does, and a type the table lacks, 1000, gives an empty
// text too.
TEST(ChartElementTable, NamesAndDialogsByElementType) {
    test::ChartHost host;
    const struct {
        int32_t type;
        int32_t column;
        std::u16string text;
    } cases[] = {{546, 2, u"軸"}, {546, 3, u"数値軸"}, {548, 3, u"分類軸"}, {531, 3, u""},     {531, 2, u"床"},
                 {546, 1, u""},   {546, 4, u""},       {589, 3, u"label"}, {1000, 2, u""}, {516, 2, u"ﾌﾟﾛｯﾄｴﾘｱ"}};
    for (const auto& c : cases) {
        const plat::ComPtr<kelto::CDispatchPart> element = test::MakeScripted("element");
        test::Scripted(*element).behaviours[u"OBJECTTYPE"] = test::Answer(c.type);
        kelto::CMacroArgs args(2);
        element->MakeSelfValue(*args.GetItemAt(0));
        args.GetItemAt(1)->SetLong(c.column);
        CMacroValue result;
        GetChartElementInfoProcedure(args, result);
        EXPECT_EQ(TextOf(result), c.text) << c.type << "/" << c.column;
    }
    // The first argument is now the plain number 546 instead of an object. It is not taken for an
    // element type: the same type and column gave 軸 above, but here the text is empty.
    kelto::CMacroArgs args(2);
    args.GetItemAt(0)->SetLong(546);
    args.GetItemAt(1)->SetLong(2);
    CMacroValue result;
    GetChartElementInfoProcedure(args, result);
    EXPECT_EQ(TextOf(result), u"");
}

// The new index is the distance from the chosen control, wrapped at the count, plus one. With
// control 3 of 5 chosen, old index 3 becomes 1, 4 becomes 2, 5 becomes 3, 1 wraps round to 4 and 2
// to 5.
TEST(ChartTabOrder, TheControlComesFirstAndTheOthersFollowCyclically) {
    test::ChartHost host;
    const plat::ComPtr<kelto::CDispatchPart> dialog = test::MakeScripted("dialog");
    const plat::ComPtr<kelto::CDispatchPart> controls = test::MakeScripted("controls");
    std::vector<plat::ComPtr<kelto::CDispatchPart>> items;
    for (int32_t k = 1; k <= 5; ++k) {
        items.push_back(test::MakeScripted("c" + std::to_string(k)));
        // Held as a property so that what the procedure assigns can be read back at the end. The
        // slot starts as a null pointer, so the value has to be created before it is set.
        test::Scripted(*items.back()).properties[u"TABINDEX"] = std::make_unique<CMacroValue>();
        test::Scripted(*items.back()).properties[u"TABINDEX"]->SetLong(k);
        // The procedure receives just one control; the parent is the way from it to the dialog and
        // so to the other controls.
        test::Scripted(*items.back()).behaviours[u"PARENT"] = test::AnswerObject(dialog);
    }
    test::Scripted(*dialog).behaviours[u"CONTROLS"] = test::AnswerObject(controls);
    test::Scripted(*controls).behaviours[u"COUNT"] = test::Answer(5);
    // ITEM counts from 1 and the vector from 0. The lambda refers to the vector itself, and a
    // position outside 1 to 5 makes at() throw.
    test::Scripted(*controls).behaviours[u"ITEM"] = [&items](kelto::CMacroArgs& args, CMacroValue& result) {
        items.at(static_cast<size_t>(args.GetItem(0)->ToLong() - 1))->MakeSelfValue(result);
    };
    kelto::CMacroArgs args(1);
    items[2]->MakeSelfValue(*args.GetItemAt(0));
    CMacroValue result;
    ChangeTabIndexProcedure(args, result);
    std::vector<int32_t> indexes;
    for (const auto& item : items) indexes.push_back(test::Scripted(*item).properties[u"TABINDEX"]->ToLong());
    EXPECT_EQ(indexes, (std::vector<int32_t>{4, 5, 1, 2, 3}));
}

}  // namespace
}  // namespace klib
