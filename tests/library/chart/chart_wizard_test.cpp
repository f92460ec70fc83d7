/*
 * Drives the chart wizard through its macro procedures: setters fill the wizard's shared slots,
 * then a finishing step reads them and acts on a scripted chart, whose logged calls are compared.
 * The slots belong to the module, not to the fixture, so they are released before and after each
 * test of the fixture. The last test covers the type lists, which need a scripted search procedure
 * instead of a filled wizard.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/chart/chart_type_lists.h"
#include "library/chart/chart_type_setups.h"
#include "library/chart/chart_wizard_apply.h"
#include "library/chart/chart_wizard_state.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;
using Procedure = void (*)(CMacroArgs&, CMacroValue&);
using Object = plat::ComPtr<kelto::CDispatchPart>;

// Adds a reference for the value, so the caller's pointer and the value each hold their own.
void SetObject(CMacroValue& value, const Object& object) { value.SetObject(object.Get(), kelto::macro_ref::kAddRef); }

void CallLong(Procedure procedure, int32_t value) {
    CMacroArgs args(1);
    args.GetItemAt(0)->SetLong(value);
    CMacroValue result;
    procedure(args, result);
}

void CallObject(Procedure procedure, const Object& object) {
    CMacroArgs args(1);
    SetObject(*args.GetItemAt(0), object);
    CMacroValue result;
    procedure(args, result);
}

// Fills a slot that holds two texts. The second is the caption, as the page five test shows.
void CallPair(Procedure procedure, std::u16string first, std::u16string second) {
    CMacroArgs args(2);
    SetTextValue(*args.GetItemAt(0), first);
    SetTextValue(*args.GetItemAt(1), second);
    CMacroValue result;
    procedure(args, result);
}

// Passes an index even to getters of a single slot, where the default 0 does no harm; numbered
// slots such as the stock names need it.
void Get(Procedure procedure, CMacroValue& result, int32_t index = 0) {
    CMacroArgs args(1);
    args.GetItemAt(0)->SetLong(index);
    procedure(args, result);
}

// A chart whose named properties answer scripted objects (by the first argument, when given).
Object Answering(const std::string& label, const std::map<std::u16string, Object>& objects) {
    Object object = test::MakeScripted(label);
    // A name answers its object whatever the arguments are. Where the argument must decide, as for
    // the axes on page five, a test installs its own behaviour.
    for (const auto& [name, answer] : objects) test::Scripted(*object).behaviours[name] = test::AnswerObject(answer);
    return object;
}

class ChartWizard : public ::testing::Test {
protected:
    void SetUp() override { ReleaseChartWizardState(); }
    void TearDown() override {
        ReleaseChartWizardState();
        // ChartHost's destructor does not reset the application object, so a test that sets one
        // would otherwise hand it on to the next.
        kelto::SetApplicationObject({});
    }
    test::ChartHost host;
};

TEST_F(ChartWizard, SlotsReadEmptyAndTheResetKeepsDetail1AndCount1) {
    // Unset slots differ by kind: a stock name reads as empty text, a detail as an empty value.
    CMacroValue name;
    Get(TwGetStockName, name, 4);
    EXPECT_EQ(TextOf(name), u"");
    CMacroValue detail;
    Get(TwGetDetail, detail, 3);
    EXPECT_EQ(detail.GetType(), kelto::macro_type::kEmpty);

    const Object chart = test::MakeScripted("chart");
    CallObject(TwSetChartObj, chart);
    CallLong(TwSetGallery, 4);
    CallLong(TwSetCount1, 7);
    CallPair(TwSetTitle, u"kept", u"Caption");
    CMacroValue title;
    Get(TwGetTitle, title);
    EXPECT_EQ(test::LogText(title), "[kept,Caption]");
    CMacroValue held;
    Get(TwGetChartObj, held);
    EXPECT_EQ(test::LogText(held), "chart");

    CMacroArgs none(0);
    CMacroValue ignored;
    // After the reset the gallery reads 0, the title is an array without elements rather than an
    // empty value, and the chart is gone, but count 1 keeps its 7.
    CleanWizardValuesProcedure(none, ignored);
    CMacroValue gallery, count1, cleared, noChart;
    Get(TwGetGallery, gallery);
    Get(TwGetCount1, count1);
    Get(TwGetTitle, cleared);
    Get(TwGetChartObj, noChart);
    EXPECT_EQ(gallery.ToLong(), 0);
    EXPECT_EQ(count1.ToLong(), 7);
    ASSERT_EQ(cleared.GetType(), kelto::macro_type::kArray);
    EXPECT_EQ(cleared.GetArray()->Count(), 0u);
    EXPECT_EQ(noChart.GetType(), kelto::macro_type::kEmpty);
}

TEST_F(ChartWizard, FinishOnPageOneTakesFormatOneOrTheUserFormat) {
    const Object chart = test::MakeScripted("chart");
    CallObject(TwSetChartObj, chart);
    CallLong(TwSetGallery, 4);
    // A format chosen earlier must not count when the wizard finishes on page one: the GALLERY
    // call below carries 1, not this 3.
    CallLong(TwSetFormat, 3);
    ApplyChartWizard(1);
    EXPECT_EQ(test::LoggedWith("chart."), (std::vector<std::string>{"chart.XVLSETSCREENUPDATINGMODE()",
                                                                    "chart.EXCHANGEPLOTBY()", "chart.GALLERY(4,1)"}));
    CMacroValue gallery;
    Get(TwGetGallery, gallery);
    // Applying also resets the slots, so the second half of the test has to set the chart and the
    // gallery again.
    EXPECT_EQ(gallery.ToLong(), 0);

    test::ScriptLog().clear();
    const Object application = test::MakeScripted("app");
    const Object third = test::MakeScripted("format3");
    test::Scripted(*application).behaviours[u"CHARTFORMATS"] = [third](CMacroArgs& args, CMacroValue& result) {
        // Answers for number 3 alone and leaves the result empty otherwise, so format3 in the log
        // proves that the stored index was passed on.
        if (args.GetItem(0)->ToLong() == 3) SetObject(result, third);
    };
    kelto::SetApplicationObject(application);
    CallObject(TwSetChartObj, chart);
    // Gallery 99 selects a user format: GALLERY then receives the format object in place of a
    // gallery and a format number.
    CallLong(TwSetGallery, 99);
    CallLong(TwSetIndex, 3);
    ApplyChartWizard(1);
    EXPECT_EQ(test::LoggedWith("chart.GALLERY"), std::vector<std::string>{"chart.GALLERY(format3)"});
}

TEST_F(ChartWizard, PageFiveTitlesLegendAndAxes) {
    const Object legend = test::MakeScripted("legend");
    const Object title = test::MakeScripted("title");
    const Object categoryTitle = test::MakeScripted("categoryTitle");
    const Object seriesTitle = test::MakeScripted("seriesTitle");
    const Object groupTitle = test::MakeScripted("groupTitle");
    const Object categoryAxis = Answering("categoryAxis", {{u"TITLE", categoryTitle}});
    const Object seriesAxis = Answering("seriesAxis", {{u"TITLE", seriesTitle}});
    const Object groupAxis = Answering("groupAxis", {{u"TITLE", groupTitle}});
    const Object chart = Answering("chart", {{u"LEGEND", legend}, {u"TITLE", title}});
    // The third axis is given only for two arguments, the second being 1, so a call without that
    // argument would find no axis and its caption would be missing below.
    test::Scripted(*chart).behaviours[u"AXIS"] = [=](CMacroArgs& args, CMacroValue& result) {
        const int32_t type = args.GetItem(0)->ToLong();
        if (type == 2028) SetObject(result, categoryAxis);
        if (type == 2029) SetObject(result, seriesAxis);
        if (type == 2044 && args.GetCount() == 2 && args.GetItem(1)->ToLong() == 1) SetObject(result, groupAxis);
    };
    CallObject(TwSetChartObj, chart);
    CallLong(TwSetGallery, 1);
    CallLong(TwSetFormat, 2);
    // Direction, series labels and category labels get the different values 2, 1 and 3, so that a
    // mix-up would show in the order [1,2,3] expected from PASTEDATAINFO.
    CallLong(TwSetDirection, 2);
    CallLong(TwSetSeriesLabels, 1);
    CallLong(TwSetCategoryLabels, 3);
    // The caption is empty although the first text is not: the chart's title is then neither
    // changed nor added.
    CallPair(TwSetTitle, u"kept", u"");
    CallPair(TwSetCategoryTitle, u"", u"C");
    CallPair(TwSetValueTitle, u"", u"V");
    CallPair(TwSetExtraTitle, u"", u"E");
    CMacroArgs none(0);
    CMacroValue ignored;
    ApplyWizardPage5Procedure(none, ignored);

    EXPECT_EQ(test::LoggedWith("chart.PASTEDATAINFO"), std::vector<std::string>{"chart.PASTEDATAINFO=[1,2,3]"});  // collabels, rowcol, rowlabels
    // The gallery number goes through as 1, but the stored format 2 reaches the chart as 10.
    EXPECT_EQ(test::LoggedWith("chart.GALLERY"), std::vector<std::string>{"chart.GALLERY(1,10)"});
    // No legend choice was stored, and in that state the existing legend is deleted.
    EXPECT_EQ(test::LoggedWith("legend."), std::vector<std::string>{"legend.DELETE()"});
    EXPECT_TRUE(test::LoggedWith("title.").empty());
    EXPECT_TRUE(test::LoggedWith("chart.ADDTITLE").empty());
    // The three captions go to different axes: C to 2028, V to 2029 and E to 2044.
    EXPECT_EQ(test::LoggedWith("categoryTitle."), std::vector<std::string>{"categoryTitle.CAPTION=C"});
    EXPECT_EQ(test::LoggedWith("seriesTitle."), std::vector<std::string>{"seriesTitle.CAPTION=V"});
    EXPECT_EQ(test::LoggedWith("groupTitle."), std::vector<std::string>{"groupTitle.CAPTION=E"});
}

TEST_F(ChartWizard, CombinationMovesAscendingSeriesAndSetsTheSubGroupType) {
    const Object main = test::MakeScripted("main");
    std::vector<Object> series;
    for (int i = 1; i <= 4; ++i) series.push_back(test::MakeScripted("s" + std::to_string(i)));
    // Captured by value to keep the four series alive. Series count from 1, and the list does not
    // shrink when a series changes its group.
    test::Scripted(*main).behaviours[u"SERIESCOLLECTION"] = [series](CMacroArgs& args, CMacroValue& result) {
        SetObject(result, series[static_cast<size_t>(args.GetItem(0)->ToLong() - 1)]);
    };
    const Object sub = test::MakeScripted("sub");
    const Object chart = Answering("chart", {{u"MAINGROUP", main}, {u"SUBGROUP", sub}});
    // Entry 1 holds the pair [1,[2,4]], whose inner array names the series to move.
    CMacroArgs entry(2);
    entry.GetItemAt(0)->SetLong(1);
    CMacroValue& move = *entry.GetItemAt(1);
    move.MakeArray();
    move.GetArray()->Slot(1).SetLong(1);
    CMacroValue& numbers = move.GetArray()->Slot(2);
    numbers.MakeArray();
    numbers.GetArray()->Slot(1).SetLong(2);
    numbers.GetArray()->Slot(2).SetLong(4);
    CMacroValue ignored;
    TwSetTheIndex(entry, ignored);
    // One entry is stored, and the count has to say so separately.
    CallLong(TwSetIndexCount, 1);
    CallLong(TwSetFormat, 1);
    CallLong(TwSetGallery, 13);
    CallObject(SetChildProcedure, chart);
    // Series 2 is moved first. The stored 4 is then asked for as 3, one less for the series that
    // has already left the main group; since the scripted collection stays whole, the shift
    // appears as s3. The subgroup's type is set after the moves.
    EXPECT_EQ(test::LoggedWith("s"), (std::vector<std::string>{"s2.CHARTGROUP=2", "s3.CHARTGROUP=2", "sub.TYPE=3"}));
}

TEST_F(ChartWizard, TypeListsOfTheThreeKinds) {
    const Object finder = test::MakeScripted("finder", true);
    // Answers the position, counted from 1, of the first element equal to the value sought, or 0
    // if there is none. With duplicates the earliest wins, because `found` is set only while it is
    // still 0.
    test::Scripted(*finder).behaviours[u"FINDELEMENT"] = [](CMacroArgs& args, CMacroValue& result) {
        int32_t found = 0;
        kelto::Dereferenced(*args.GetItem(1)).GetArray()->ForEach(
            [&, position = 0](const kelto::MacroArray::Key&, const CMacroValue& element) mutable {
                ++position;
                if (found == 0 && element.ToLong() == kelto::Dereferenced(*args.GetItem(0)).ToLong()) found = position;
            });
        result.SetLong(found);
    };
    // Registered after ChartHost's own libraries, and removed with them when the host is
    // destroyed.
    kelto::RegisterProcedureLibrary(finder);
    struct Case {
        int32_t kind, position, code;
    };
    // The same position means different codes by kind: 6 is code 15 in kind 2 but 7 in kind 1,
    // which has 7 and 6 in swapped order. Position 1 of kind 3 is the entry for no type, code 0.
    for (const Case& c : std::vector<Case>{{3, 1, 0}, {3, 7, 15}, {2, 6, 15}, {1, 6, 7}, {1, 7, 6}, {0, 9, 10}, {2, 7, 0}}) {
        CMacroArgs args(2);
        args.GetItemAt(0)->SetLong(c.kind);
        args.GetItemAt(1)->SetLong(c.position);
        CMacroValue code;
        GetTypeFromSelectionProcedure(args, code);
        EXPECT_EQ(code.ToLong(), c.code) << c.kind << "," << c.position;
    }
    const Object list = test::MakeScripted("list");
    // The list to fill, the kind, and the code that should have the focus.
    CMacroArgs args(3);
    SetObject(*args.GetItemAt(0), list);
    args.GetItemAt(1)->SetLong(3);
    args.GetItemAt(2)->SetLong(15);
    CMacroValue ignored;
    CreateTypeListProcedure(args, ignored);
    // The list is emptied before it is filled, so a repeated call would not double the entries.
    // Code 15 is the seventh entry of kind 3, matching the {3, 7, 15} case above, so the focus
    // goes to 7, counted from 1.
    EXPECT_EQ(test::LoggedWith("list."),
              (std::vector<std::string>{"list.REMOVEALL()", "list.ADDTAIL(なし)", "list.ADDTAIL(棒)",
                                        "list.ADDTAIL(積み立て棒)", "list.ADDTAIL(折線)", "list.ADDTAIL(階段)",
                                        "list.ADDTAIL(面)", "list.ADDTAIL(株価)", "list.SETFOCUSINDEX(7)"}));
}

}  // namespace
}  // namespace klib
