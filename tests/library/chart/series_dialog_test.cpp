// The series dialog's error-bar tab and pages, over a scripted dialog whose controls log their
// puts and a scripted series of the active chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/dispatch/global_objects.h"
#include "common/dispatch/named_procedures.h"
#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/error_bar_tab.h"
#include "library/chart/series_dialog_pages.h"
#include "library/chart/series_value_page.h"
#include "library/frame/macro_text_value.h"
#include "library/frame/typed_arg_frame.h"
#include "platform/util/utf16_string.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;
using Part = plat::ComPtr<kelto::CDispatchPart>;
using Procedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

CMacroArgSpec ObjectSpec(const Part& part) { return CMacroArgSpec().SetObject(part.Get()); }
CMacroArgSpec LongSpec(int32_t value) { return CMacroArgSpec().SetLong(value); }

template <std::same_as<CMacroArgSpec>... Specs>
void RunSeriesProcedure(CMacroValue& result, Procedure procedure, const Specs&... specs) {
    // The trailing nullptr is not part of the count given to ArgSpecList; it also keeps the array
    // from having zero elements when no spec is passed.
    const CMacroArgSpec* list[] = {&specs..., nullptr};
    TypedArgFrame frame(ArgSpecList(list, sizeof...(Specs)));
    // Tests pass the same value in for several runs, so it is cleared first; otherwise a procedure
    // that sets nothing would seem to return the previous record.
    result.Clear();
    procedure(frame.Get(), result);
}

template <std::same_as<CMacroArgSpec>... Specs>
void RunSeriesProcedure(Procedure procedure, const Specs&... specs) {
    CMacroValue result;
    RunSeriesProcedure(result, procedure, specs...);
}

// A value as numbers, arrays in braces: {2056,{10,5},1041,0.5,1}.
std::string RecordNumbers(const CMacroValue& value) {
    if (value.GetType() != kelto::macro_type::kArray) {
        std::ostringstream text;
        text << value.ToDouble();
        return text.str();
    }
    std::string text = "{";
    value.GetArray()->ForEach([&](const kelto::MacroArray::Key&, const CMacroValue& element) {
        // The text is longer than one character once an element follows the opening brace, so the
        // first element gets no comma. Nested arrays go through the same function: an amounts
        // array of 10 and 5 becomes {10,5} inside the outer braces.
        text += (text.size() > 1 ? "," : "") + RecordNumbers(element);
    });
    return text + "}";
}

// Sets up an active chart, a series and a dialog from scripted parts. The tests script the answers
// of series and chart, run a procedure and compare the log of puts. Behaviours can be replaced
// between two runs in the same test, and the log then has to be cleared so that Puts shows the
// second run alone.
class SeriesDialog : public ::testing::Test {
protected:
    void SetUp() override {
        chart_ = test::MakeScripted("chart");
        item_ = test::MakeScripted("item");
        // The active chart is given as an item whose Object is the chart, so replies set on chart_
        // reach a procedure by way of item_.
        test::Scripted(*item_).behaviours[u"OBJECT"] = test::AnswerObject(chart_);
        SetActiveChart(*item_);
        series_ = test::MakeScripted("series");
        dialog_ = test::MakeScripted("dialog");
        const Part page = test::MakeScripted("page");
        const Part controls = test::MakeScripted("controls");
        // The dialog and its page answer with the same collection, so a control name leads to the
        // same part whether a procedure looks it up on the dialog or on the page.
        test::Scripted(*dialog_).behaviours[u"CONTROLS"] = test::AnswerObject(controls);
        test::Scripted(*dialog_).behaviours[u"CONTROL"] = test::AnswerObject(page);
        test::Scripted(*page).behaviours[u"CONTROLS"] = test::AnswerObject(controls);
        // Makes a part for whatever name is asked, so no lookup comes back empty in this fixture;
        // the test of a refused dialog builds its own bare one. The lambda keeps this and uses
        // controls_ when it is called.
        test::Scripted(*controls).behaviours[u"ITEM"] = [this](kelto::CMacroArgs& args, CMacroValue& result) {
            result.SetObject(Control(plat::Utf16ToUtf8(TextOf(*args.GetItem(0)))).Get(), kelto::macro_ref::kAddRef);
        };
        runtime_ = test::MakeScripted("runtime", true);
        // CHAR answers a double quote whatever its argument is. The value source test expects such
        // quotes around a typed text.
        test::Scripted(*runtime_).behaviours[u"CHAR"] = test::AnswerText(u"\"");
        kelto::RegisterProcedureLibrary(runtime_);
    }
    // The active chart is kept outside the fixture and would otherwise stay set for the next test.
    // Two tests release it themselves, so a second release has to do no harm.
    void TearDown() override { ReleaseActiveChart(); }

    Part& Control(const std::string& name) {
        Part& control = controls_[name];
        if (!control) control = test::MakeScripted(name);
        return control;
    }
    void MainType(int32_t type) {
        const Part main = test::MakeScripted("main");
        test::Scripted(*main).behaviours[u"TYPE"] = test::Answer(type);
        test::Scripted(*chart_).behaviours[u"MAINGROUP"] = test::AnswerObject(main);
    }
    // The puts on the dialog's controls since the last clear.
    static Lines Puts() {
        Lines puts;
        for (const std::string& line : test::ScriptLog()) {
            if (line.find('=') != std::string::npos && !line.starts_with("series.")) puts.push_back(line);
        }
        return puts;
    }
    Part Child(const Part& owner, const char16_t* member, const std::string& label) {
        Part child = test::MakeScripted(label);
        test::Scripted(*owner).behaviours[member] = test::AnswerObject(child);
        return child;
    }

    // Declared first, so it is built before the parts and destroyed after them.
    test::ChartHost host_;
    Part chart_;
    Part item_;
    Part series_;
    Part dialog_;
    Part runtime_;
    std::map<std::string, Part> controls_;
};

// Error-bar record {type, {amount 2056, amount 2041}, style, capwidth, present}.
void AddErrorBarRecord(CMacroValue& list, int32_t type, double amount, double amount2, int32_t style, double capwidth,
               int32_t present) {
    if (list.GetType() != kelto::macro_type::kArray) list.MakeArray();
    // Keys run from 1, so Count + 1 appends: the first record gets key 1, the second key 2.
    CMacroValue& record = list.GetArray()->Slot(static_cast<int32_t>(list.GetArray()->Count() + 1));
    record.MakeArray();
    record.GetArray()->Slot(1).SetLong(type);
    CMacroValue& amounts = record.GetArray()->Slot(2);
    amounts.MakeArray();
    amounts.GetArray()->Slot(1).SetDouble(amount);
    amounts.GetArray()->Slot(2).SetDouble(amount2);
    record.GetArray()->Slot(3).SetLong(style);
    record.GetArray()->Slot(4).SetDouble(capwidth);
    record.GetArray()->Slot(5).SetLong(present);
}

TEST_F(SeriesDialog, ErrorBarRecordReadsTheSeriesBarsByTheChartsKind) {
    MainType(1);
    CMacroValue record;
    RunSeriesProcedure(record, ErrorBarRecordProcedure, ObjectSpec(series_), LongSpec(2));
    // The series has no scripted bars yet, which gives the record for absent bars: type 0, both
    // amounts 5, and 0 for style, cap width and presence. The chart's type 1 also means that the
    // requested 2 is not passed on to ERRORBARS.
    EXPECT_EQ(RecordNumbers(record), "{0,{5,5},0,0,0}");
    EXPECT_EQ(test::LoggedWith("series."), (Lines{"series.ERRORBARS()"}));

    const Part bars = Child(series_, u"ERRORBARS", "bars");
    test::Scripted(*bars).behaviours[u"TYPE"] = test::Answer(2056);
    test::Scripted(*bars).behaviours[u"AMOUNT"] = test::Answer(10);
    test::Scripted(*bars).behaviours[u"STYLE"] = test::Answer(1041);
    test::Scripted(*bars).behaviours[u"CAPWIDTH"] = [](kelto::CMacroArgs&, CMacroValue& r) { r.SetDouble(0.5); };
    RunSeriesProcedure(record, ErrorBarRecordProcedure, ObjectSpec(series_), LongSpec(2));
    // The bars have one amount, 10, and the type decides its place: 2056 puts it first, 2041
    // second, and type 1 uses neither, so both places keep 5.
    EXPECT_EQ(RecordNumbers(record), "{2056,{10,5},1041,0.5,1}");
    test::Scripted(*bars).behaviours[u"TYPE"] = test::Answer(2041);
    RunSeriesProcedure(record, ErrorBarRecordProcedure, ObjectSpec(series_), LongSpec(2));
    EXPECT_EQ(RecordNumbers(record), "{2041,{5,10},1041,0.5,1}");
    test::Scripted(*bars).behaviours[u"TYPE"] = test::Answer(1);
    RunSeriesProcedure(record, ErrorBarRecordProcedure, ObjectSpec(series_), LongSpec(2));
    EXPECT_EQ(RecordNumbers(record), "{1,{5,5},1041,0.5,1}");

    for (const int32_t scatter : {9, 10}) {
        MainType(scatter);
        test::ScriptLog().clear();
        RunSeriesProcedure(record, ErrorBarRecordProcedure, ObjectSpec(series_), LongSpec(2));
        EXPECT_EQ(test::LoggedWith("series."), (Lines{"series.ERRORBARS(2)"})) << scatter;
    }
    ReleaseActiveChart();
    test::ScriptLog().clear();
    RunSeriesProcedure(record, ErrorBarRecordProcedure, ObjectSpec(series_), LongSpec(2));
    EXPECT_EQ(test::LoggedWith("series."), (Lines{"series.ERRORBARS()"}));
}

TEST_F(SeriesDialog, SeveralSeriesShowWhatTheyShareAndClearWhatDiffers) {
    const Lines reset{"CheckBox1.VALUE=0",  "OptionButton2.VALUE=1",        "EditValue1.VALUE=5",
                      "EditValue2.VALUE=5", "PictureOptionButton3.VALUE=1", "EditValue3.VALUE=40"};
    struct Case {
        const char* name;
        std::vector<std::vector<double>> records;  // type, amount, amount2, style, capwidth, present
        Lines puts;
    };
    // A property shared by all records is shown and one that differs is cleared. In the second
    // case the first amounts 10 and 5 differ, so EditValue1 becomes 0, while the second amounts
    // are both 5 and stay. Mixed presence puts THREESTATE before the value 2. Cap widths are shown
    // times ten: 2 gives 20 in the third case and 1 gives 10 in the fourth, where nothing but
    // presence differs.
    const std::vector<Case> cases{
        {"none has bars", {{0, 5, 5, 0, 0, 0}, {0, 5, 5, 0, 0, 0}}, reset},
        {"one of two has bars",
         {{2056, 10, 5, 1040, 2, 1}, {0, 5, 5, 0, 0, 0}},
         {"CheckBox1.THREESTATE=1", "CheckBox1.VALUE=2", "OptionButton2.VALUE=0", "OptionButton3.VALUE=0",
          "OptionButton4.VALUE=0", "OptionButton5.VALUE=0", "EditValue1.VALUE=0", "EditValue2.VALUE=5",
          "PictureOptionButton1.VALUE=0", "PictureOptionButton2.VALUE=0", "PictureOptionButton3.VALUE=0",
          "EditValue3.VALUE=0"}},
        {"same type, three styles",
         {{2056, 10, 5, 1040, 2, 1}, {2056, 10, 5, 1041, 2, 1}, {2056, 10, 5, 1045, 2, 1}},
         {"CheckBox1.VALUE=1", "OptionButton4.VALUE=1", "EditValue1.VALUE=10", "EditValue2.VALUE=5",
          "PictureOptionButton1.VALUE=0", "PictureOptionButton2.VALUE=0", "PictureOptionButton3.VALUE=0",
          "EditValue3.VALUE=20"}},
        {"two of three have bars",
         {{1, 5, 5, 1045, 1, 1}, {1, 5, 5, 1045, 1, 1}, {1, 5, 5, 1045, 1, 0}},
         {"CheckBox1.THREESTATE=1", "CheckBox1.VALUE=2", "OptionButton3.VALUE=1", "EditValue1.VALUE=5",
          "EditValue2.VALUE=5", "PictureOptionButton3.VALUE=1", "EditValue3.VALUE=10"}},
    };
    for (const Case& c : cases) {
        CMacroValue list;
        for (const std::vector<double>& r : c.records) {
            AddErrorBarRecord(list, static_cast<int32_t>(r[0]), r[1], r[2], static_cast<int32_t>(r[3]), r[4],
                      static_cast<int32_t>(r[5]));
        }
        test::ScriptLog().clear();
        RunSeriesProcedure(ShowSeriesErrorBarsProcedure, CMacroArgSpec().SetValueRef(&list), ObjectSpec(dialog_));
        EXPECT_EQ(Puts(), c.puts) << c.name;
    }
    CMacroValue empty;
    empty.MakeArray();
    test::ScriptLog().clear();
    RunSeriesProcedure(ShowSeriesErrorBarsProcedure, CMacroArgSpec().SetValueRef(&empty), ObjectSpec(dialog_));
    EXPECT_EQ(Puts(), reset);
}

TEST_F(SeriesDialog, OneSeriesShowsItsRecordOrTheResetValues) {
    CMacroValue list;
    AddErrorBarRecord(list, 2041, 5, 7, 1041, 0.5, 1);
    RunSeriesProcedure(ShowOneSeriesErrorBarsProcedure, CMacroArgSpec().SetValueRef(&list), ObjectSpec(dialog_));
    // Type 2041 selects OptionButton5, style 1041 the second picture button, and cap width 0.5 is
    // shown as 5. With a single record there is nothing to compare, so no three-state put appears.
    EXPECT_EQ(Puts(), (Lines{"CheckBox1.VALUE=1", "OptionButton5.VALUE=1", "EditValue1.VALUE=5", "EditValue2.VALUE=7",
                             "PictureOptionButton2.VALUE=1", "EditValue3.VALUE=5"}));
    CMacroValue none;
    AddErrorBarRecord(none, 0, 5, 5, 0, 0, 0);
    test::ScriptLog().clear();
    RunSeriesProcedure(ShowOneSeriesErrorBarsProcedure, CMacroArgSpec().SetValueRef(&none), ObjectSpec(dialog_));
    EXPECT_EQ(Puts().front(), "CheckBox1.VALUE=0");
    EXPECT_EQ(Puts().size(), 6u);
}

TEST_F(SeriesDialog, ErrorBarTabEnablesItsControlsByTheChosenType) {
    RunSeriesProcedure(EnableErrorBarTabProcedure, ObjectSpec(dialog_), CMacroArgSpec().SetBool(0));
    const Lines puts = Puts();
    EXPECT_EQ(puts.size(), 14u);
    for (const std::string& put : puts) EXPECT_TRUE(put.ends_with(".ENABLED=0")) << put;
    EXPECT_NE(std::find(puts.begin(), puts.end(), "Static2.ENABLED=0"), puts.end());

    // -1 is how a macro value says true, so OptionButton4, the button for type 2056, is the chosen
    // one. That type uses the first amount: EditValue1 is enabled and EditValue2 is not.
    test::Scripted(*Control("OptionButton4")).behaviours[u"VALUE"] = test::Answer(-1);
    test::ScriptLog().clear();
    RunSeriesProcedure(EnableErrorBarTabProcedure, ObjectSpec(dialog_), CMacroArgSpec().SetBool(-1));
    EXPECT_EQ(test::LoggedWith("EditValue"), (Lines{"EditValue1.ENABLED=1", "EditValue2.ENABLED=0", "EditValue3.ENABLED=1"}));
    // Static2 is disabled with the rest above but gets no put on this path, so switching the tab
    // on is not the mirror image of switching it off.
    EXPECT_TRUE(test::LoggedWith("Static2.").empty());
}

TEST_F(SeriesDialog, ADialogWithoutTheNamedControlIsRefused) {
    const Part bare = test::MakeScripted("bare");
    // The collection has no ITEM behaviour, so a lookup yields no control, and both procedures
    // must throw instead of going on.
    test::Scripted(*bare).behaviours[u"CONTROLS"] = test::AnswerObject(test::MakeScripted("empty"));
    CMacroValue list;
    AddErrorBarRecord(list, 0, 5, 5, 0, 0, 0);
    EXPECT_THROW(RunSeriesProcedure(ShowOneSeriesErrorBarsProcedure, CMacroArgSpec().SetValueRef(&list), ObjectSpec(bare)),
                 kelto::CMacroException);
    EXPECT_THROW(RunSeriesProcedure(EnableErrorBarTabProcedure, ObjectSpec(bare), CMacroArgSpec().SetBool(0)),
                 kelto::CMacroException);
}

TEST_F(SeriesDialog, ValueRowsFollowTheChartType) {
    test::Scripted(*series_).behaviours[u"AXISGROUP"] = test::Answer(2);
    RunSeriesProcedure(SeriesValueRowsProcedure, ObjectSpec(dialog_), LongSpec(3), ObjectSpec(series_));
    // Type 3 has one row of values, so rows two to four are hidden. The last four hides come on
    // top of those, which is why CommandButton3 to CommandButton5 appear twice; they are gone in
    // the later runs, where an application object with a name is set.
    EXPECT_EQ(Puts(), (Lines{"Static3.CAPTION=値(&Y)", "Static4.VISIBLE=0", "EditText2.VISIBLE=0",
                             "CommandButton3.VISIBLE=0", "Static5.VISIBLE=0", "EditText3.VISIBLE=0",
                             "CommandButton4.VISIBLE=0", "Static6.VISIBLE=0", "EditText4.VISIBLE=0",
                             "CommandButton5.VISIBLE=0", "CheckBox1.VALUE=1", "CommandButton2.VISIBLE=0",
                             "CommandButton3.VISIBLE=0", "CommandButton4.VISIBLE=0", "CommandButton5.VISIBLE=0"}));

    const Part application = test::MakeScripted("application");
    test::Scripted(*application).behaviours[u"NAME"] = test::AnswerText(u"Tavol");
    kelto::SetApplicationObject(application);
    // Plot order 2 with type 10 disables the first row and CheckBox1. Type 15 runs with the same
    // plot order and disables nothing, so the rule also depends on the type.
    test::Scripted(*series_).behaviours[u"PLOTORDER"] = test::Answer(2);
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesValueRowsProcedure, ObjectSpec(dialog_), LongSpec(10), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"Static3.CAPTION=X値(&Y)", "Static4.CAPTION=Y値(&I)", "Static5.VISIBLE=0",
                             "EditText3.VISIBLE=0", "CommandButton4.VISIBLE=0", "Static6.VISIBLE=0",
                             "EditText4.VISIBLE=0", "CommandButton5.VISIBLE=0", "EditText1.ENABLED=0",
                             "CommandButton2.ENABLED=0", "CheckBox1.ENABLED=0"}));
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesValueRowsProcedure, ObjectSpec(dialog_), LongSpec(15), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"Static3.CAPTION=始値(&Y)", "Static4.CAPTION=高値(&T)", "Static5.CAPTION=安値(&I)",
                             "Static6.CAPTION=終値(&O)", "CheckBox1.VALUE=1"}));
    // The application object is global, so it is taken back here; tests that run later would
    // otherwise see this one.
    kelto::SetApplicationObject(nullptr);
}

// A value that the scripted series answers: an array of longs and texts by position from 1.
test::Behaviour AnswerSeriesArray(std::vector<std::u16string> texts, std::vector<int32_t> numbers = {}) {
    return [texts, numbers](kelto::CMacroArgs&, CMacroValue& result) {
        result.MakeArray();
        const size_t count = std::max(texts.size(), numbers.size());
        for (size_t i = 0; i < count; ++i) {
            CMacroValue& slot = result.GetArray()->Slot(static_cast<int32_t>(i + 1));
            // A non-empty text wins over the number at the same position, and a position with
            // neither becomes an empty text. Texts {empty, x, empty} with numbers {1, 0, 3} give
            // 1, x, 3.
            if (i < texts.size() && !texts[i].empty()) {
                SetTextValue(slot, texts[i]);
            } else if (i < numbers.size()) {
                slot.SetLong(numbers[i]);
            } else {
                SetTextValue(slot, u"");
            }
        }
    };
}

TEST_F(SeriesDialog, ValueSourcesJoinSourcesAndTypedValues) {
    test::Scripted(*series_).behaviours[u"GETSOURCENAME"] = AnswerSeriesArray({u"A1", u"", u"↑"});
    test::Scripted(*series_).behaviours[u"VALUES"] = AnswerSeriesArray({u"", u"x", u""}, {1, 0, 3});
    RunSeriesProcedure(SeriesValueSourcesProcedure, ObjectSpec(dialog_), LongSpec(3), ObjectSpec(series_));
    // Position 1 has a source and gives A1. Position 2 has none, so its typed value x is used in
    // quotes. Position 3 has the arrow as source and adds nothing, not even its value 3.
    EXPECT_EQ(Puts(), (Lines{"EditText1.TEXT=A1,\"x\""}));
    EXPECT_EQ(test::LoggedWith("series.GETSOURCENAME"), (Lines{"series.GETSOURCENAME(Values,2044)"}));

    test::Scripted(*series_).behaviours[u"GETSOURCENAME"] = AnswerSeriesArray({u"", u""});
    test::Scripted(*series_).behaviours[u"VALUES"] = AnswerSeriesArray({}, {4, 5});
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesValueSourcesProcedure, ObjectSpec(dialog_), LongSpec(15), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"EditText1.TEXT=4,5", "EditText2.TEXT=4,5", "EditText3.TEXT=4,5", "EditText4.TEXT=4,5"}));
    EXPECT_EQ(test::LoggedWith("series.GETSOURCENAME"),
              (Lines{"series.GETSOURCENAME(Values,1092)", "series.GETSOURCENAME(Values,2094)",
                     "series.GETSOURCENAME(Values,2095)", "series.GETSOURCENAME(Values,1093)"}));

    test::Scripted(*series_).behaviours[u"GETSOURCENAME"] = AnswerSeriesArray({u"↑"});
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesValueSourcesProcedure, ObjectSpec(dialog_), LongSpec(1), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"EditText1.TEXT="}));
    // An empty source array leaves the box alone, while the lone arrow before it put an empty
    // text.
    test::Scripted(*series_).behaviours[u"GETSOURCENAME"] = AnswerSeriesArray({});
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesValueSourcesProcedure, ObjectSpec(dialog_), LongSpec(1), ObjectSpec(series_));
    EXPECT_TRUE(Puts().empty());
}

TEST_F(SeriesDialog, LabelBoxesCountThePointsThatHaveLabels) {
    const Part group = Child(series_, u"PARENT", "group");
    test::Scripted(*group).behaviours[u"PERCENTAGE"] = test::Answer(-1);
    // Three values make three points to look at. A box shows 1 when every point has a label of its
    // kind and 2 when some have, so kind 2043 with one of three gives 2 and needs THREESTATE
    // first. Kind 2056 counts as 0, although the series answers for it.
    test::Scripted(*series_).behaviours[u"VALUES"] = AnswerSeriesArray({}, {1, 2, 3});
    const Part labels = test::MakeScripted("labels");
    // Kind 2042 on every point, 2043 on point 2 only, 2056 on the series but no point.
    test::Scripted(*series_).behaviours[u"DATALABELS"] = [labels](kelto::CMacroArgs& args, CMacroValue& result) {
        const int32_t kind = args.GetItem(0)->ToLong();
        if (kind == 2042 || kind == 2043 || kind == 2056) result.SetObject(labels.Get(), kelto::macro_ref::kAddRef);
    };
    std::vector<Part> points;
    for (int32_t i = 1; i <= 3; ++i) {
        points.push_back(test::MakeScripted("point" + std::to_string(i)));
        test::Scripted(*points.back()).behaviours[u"DATALABEL"] = [labels, i](kelto::CMacroArgs& args, CMacroValue& result) {
            const int32_t kind = args.GetItem(0)->ToLong();
            if (kind == 2042 || (kind == 2043 && i == 2)) result.SetObject(labels.Get(), kelto::macro_ref::kAddRef);
        };
    }
    test::Scripted(*series_).behaviours[u"POINTS"] = [points](kelto::CMacroArgs& args, CMacroValue& result) {
        // Points are numbered from 1, the vector from 0. The at call throws for a number outside 1
        // to 3, so a count that runs too far shows up.
        result.SetObject(points.at(static_cast<size_t>(args.GetItem(0)->ToLong() - 1)).Get(), kelto::macro_ref::kAddRef);
    };
    RunSeriesProcedure(SeriesLabelBoxesProcedure, ObjectSpec(dialog_), LongSpec(2), ObjectSpec(dialog_), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"CheckBox6.ENABLED=0", "CheckBox1.VALUE=1", "CheckBox2.THREESTATE=1", "CheckBox2.VALUE=2",
                             "CheckBox3.VALUE=0", "CheckBox4.VALUE=0", "CheckBox5.VALUE=0"}));
    test::Scripted(*group).behaviours[u"PERCENTAGE"] = test::Answer(0);
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesLabelBoxesProcedure, ObjectSpec(dialog_), LongSpec(9), ObjectSpec(dialog_), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"CheckBox4.ENABLED=0", "CheckBox5.ENABLED=0", "CheckBox1.VALUE=1",
                             "CheckBox2.THREESTATE=1", "CheckBox2.VALUE=2", "CheckBox3.VALUE=0", "CheckBox6.VALUE=0"}));
    for (const int32_t untabled : {11, 12, 14}) {
        test::ScriptLog().clear();
        RunSeriesProcedure(SeriesLabelBoxesProcedure, ObjectSpec(dialog_), LongSpec(untabled), ObjectSpec(dialog_), ObjectSpec(series_));
        EXPECT_TRUE(Puts().empty()) << untabled;
    }
}

TEST_F(SeriesDialog, DropLineBoxesShowTheLinesOfScatterAndThreeDimensionalCharts) {
    const Part line = test::MakeScripted("line");
    // Builds a behaviour that answers the line for the listed kinds and leaves the result
    // untouched for the rest; kinds is copied into it, so it may outlive the call.
    const auto present = [line](std::vector<int32_t> kinds) {
        return [line, kinds](kelto::CMacroArgs& args, CMacroValue& result) {
            if (std::find(kinds.begin(), kinds.end(), args.GetItem(0)->ToLong()) != kinds.end()) {
                result.SetObject(line.Get(), kelto::macro_ref::kAddRef);
            }
        };
    };
    test::Scripted(*series_).behaviours[u"DROPLINES"] = present({2, 4});
    test::Scripted(*series_).behaviours[u"THROWNSPOTS"] = present({6});
    RunSeriesProcedure(SeriesDropLineBoxesProcedure, ObjectSpec(dialog_), LongSpec(9), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"MultiBitmapLabel1.INDEX=2", "MultiBitmapLabel2.INDEX=2", "CheckBox1.CAPTION=X軸",
                             "CheckBox2.CAPTION=Y軸", "CheckBox3.ENABLED=0", "CheckBox4.ENABLED=0", "CheckBox5.ENABLED=0",
                             "CheckBox6.ENABLED=0", "Group2.ENABLED=0", "CheckBox1.VALUE=0", "CheckBox2.VALUE=1"}));
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesDropLineBoxesProcedure, ObjectSpec(dialog_), LongSpec(19), ObjectSpec(series_));
    EXPECT_EQ(Puts(), (Lines{"CheckBox1.VALUE=1", "CheckBox2.VALUE=0", "CheckBox3.VALUE=0", "CheckBox4.VALUE=0",
                             "CheckBox5.VALUE=0", "CheckBox6.VALUE=1"}));
    test::ScriptLog().clear();
    RunSeriesProcedure(SeriesDropLineBoxesProcedure, ObjectSpec(dialog_), LongSpec(1), ObjectSpec(series_));
    EXPECT_TRUE(Puts().empty());
}

TEST_F(SeriesDialog, TrendLinePageShowsBothPeriodsBoundedByTheCategories) {
    const Part categories = Child(chart_, u"CATEGORIES", "categories");
    test::Scripted(*categories).behaviours[u"COUNT"] = test::Answer(12);
    const Part line = test::MakeScripted("trend");
    test::Scripted(*line).behaviours[u"PERIOD"] = test::Answer(3);
    test::Scripted(*series_).behaviours[u"TERMTRENDLINE"] = [line](kelto::CMacroArgs& args, CMacroValue& result) {
        if (args.GetItem(0)->ToLong() == 2) result.SetObject(line.Get(), kelto::macro_ref::kAddRef);
    };
    RunSeriesProcedure(SeriesTrendLinePageProcedure, ObjectSpec(dialog_), ObjectSpec(series_));
    // The bounds and captions are put for both periods, even the disabled one, from 1 to the 12
    // categories.
    EXPECT_EQ(Puts(), (Lines{"CheckBox1.VALUE=0", "EditValue1.ENABLED=0", "Static1.ENABLED=0", "Static2.ENABLED=0",
                             "Static3.ENABLED=0", "Static4.ENABLED=0", "Static5.ENABLED=0", "CheckBox2.VALUE=1",
                             "EditValue2.VALUE=3", "EditValue1.MIN=1", "EditValue1.MAX=12", "EditValue2.MIN=1",
                             "EditValue2.MAX=12", "Static2.CAPTION=1", "Static7.CAPTION=1", "Static4.CAPTION=12",
                             "Static9.CAPTION=12"}));

    ReleaseActiveChart();
    test::ScriptLog().clear();
    // The category count comes from the active chart. Without one the procedure must throw before
    // its first put, so the dialog is left as it was.
    EXPECT_THROW(RunSeriesProcedure(SeriesTrendLinePageProcedure, ObjectSpec(dialog_), ObjectSpec(series_)), kelto::CMacroException);
    EXPECT_TRUE(Puts().empty());
}

}  // namespace
}  // namespace klib
