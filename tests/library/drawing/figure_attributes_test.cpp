// The figure attribute readers, appliers and kept settings over a scripted drawing object:
// selection or the drawing object's own attributes, weight numbers, interiors with their
// transition colours, and the refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "common/runtime/macro_array.h"
#include "common/runtime/macro_error.h"
#include "library/drawing/arrow_style.h"
#include "library/drawing/execute_settings.h"
#include "library/drawing/figure_interior.h"
#include "library/drawing/line_style.h"
#include "library/format/dialogs/drawing_object.h"
#include "tests/library/drawing/drawing_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroValue;
using kelto::MacroArray;

// A missing key comes back as NaN, which compares unequal to every number, so an EXPECT_EQ on an
// absent entry fails, and std::isnan can assert the absence itself. The record must already hold
// an array, because GetArray() is used without a check.
double Keyed(const CMacroValue& record, const char16_t* key) {
    const CMacroValue* found = record.GetArray()->Find(MacroArray::Key{std::u16string(key)});
    return found ? found->ToDouble() : std::numeric_limits<double>::quiet_NaN();
}

// Runs a call that is expected to be refused and turns the thrown macro error into its code, with
// kNone when nothing was thrown. Other exception types pass through to the test framework.
kelto::MacroErrorCode ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const kelto::CMacroException& error) {
        // The error state is cleared so that a later call in the same test does not start with
        // this refusal standing. The code returned below comes from the exception object.
        kelto::ResetMacroError();
        return error.GetError().code;
    }
    return kelto::MacroErrorCode::kNone;
}

// WEIGHT is 0.5 in each case, so the stored number shows which entry won. Numbers 1 to 4 stand for
// 0.0, 0.2, 0.4 and 0.8 and override WEIGHT, while 5, 0 and 9 let the 0.5 through.
TEST(FigStyleTest, WeightNumberDecidesTheWeightWritten) {
    struct Case {
        int32_t weightNumber;
        double weight;
        double written;
    };
    for (const Case& c : {Case{1, 0.5, 0.0}, Case{2, 0.5, 0.2}, Case{3, 0.5, 0.4}, Case{4, 0.5, 0.8},
                          Case{5, 0.5, 0.5}, Case{0, 0.5, 0.5}, Case{9, 0.5, 0.5}}) {
        // A new host for each case keeps a weight stored by the previous case from satisfying the
        // check.
        DrawingHost host;
        CMacroValue record;
        MakeKeyedRecord(record, {{u"LINESTYLE", 2}, {u"WEIGHT_NO", c.weightNumber}, {u"WEIGHT", c.weight}, {u"COLOR", 255}});
        Call(SetFigStyleProcedure, Ref(record));
        EXPECT_DOUBLE_EQ(host.StoredDouble("border", u"WEIGHT"), c.written) << c.weightNumber;
        EXPECT_EQ(host.StoredLong("border", u"LINESTYLE"), 2);
        // With nothing selected the border keeps the new values and no apply step is logged.
        EXPECT_TRUE(host.applied.empty());
    }
}

// With a selection the own border serves as a carrier: it takes the new line, is applied to the
// selection, and then gets its earlier values back. The three values set beforehand differ from
// the record's, so a forgotten restore would show.
TEST(FigStyleTest, SelectionGetsTheLineAndTheOwnBorderComesBack) {
    DrawingHost host;
    host.selected = 2;
    host.SetLong("border", u"LINESTYLE", 1);
    host.SetDouble("border", u"WEIGHT", 0.2);
    host.SetLong("border", u"COLOR", 7);
    CMacroValue record;
    MakeKeyedRecord(record, {{u"LINESTYLE", 3}, {u"WEIGHT_NO", 4}, {u"WEIGHT", 0}, {u"COLOR", 255}, {u"USERSTYLE", -1}});
    Call(SetFigStyleProcedure, Ref(record));
    ASSERT_EQ(host.applied.size(), 1u);
    // The weight 0.8 comes from weight number 4, although WEIGHT is 0. The first number equals the
    // USERSTYLE entry, -1, and not LINESTYLE, which is 3.
    EXPECT_EQ(host.applied[0], "border -1.000000,0.800000,255.000000");
    EXPECT_EQ(host.StoredLong("border", u"LINESTYLE"), 1);
    EXPECT_DOUBLE_EQ(host.StoredDouble("border", u"WEIGHT"), 0.2);
    EXPECT_EQ(host.StoredLong("border", u"COLOR"), 7);
}

TEST(FigStyleTest, ReaderGivesTheWeightNumberOfTheSelectionsBorder) {
    for (const auto& [weight, number] : {std::pair{0.4, 3}, std::pair{0.3, 5}, std::pair{0.0, 1}, std::pair{0.8, 4}}) {
        DrawingHost host;
        host.SetDouble("rangeborder", u"WEIGHT", weight);
        host.SetLong("rangeborder", u"LINESTYLE", 6);
        CMacroValue result;
        RunInto(result, GetFigStyleProcedure);
        ASSERT_EQ(result.GetType(), kelto::macro_type::kArray);
        EXPECT_EQ(Keyed(result, u"WEIGHT_NO"), number) << weight;
        EXPECT_DOUBLE_EQ(Keyed(result, u"WEIGHT"), weight);
        EXPECT_EQ(Keyed(result, u"LINESTYLE"), 6);
        // NaN here means that the reader's record has no USERSTYLE entry at all.
        EXPECT_TRUE(std::isnan(Keyed(result, u"USERSTYLE")));
    }
}

TEST(FigStyleTest, ReaderErrorLeavesAnEmptyResultAndTheErrorStands) {
    DrawingHost host;
    // Reading the BORDER member now raises an error, so the reader fails while it is collecting
    // the attributes.
    host.Object("range").behaviours[u"BORDER"] = RaiseNamed(u"drawing", 70);
    CMacroValue result;
    // The result starts as 5 so that the check for empty proves the failed reader cleared it, and
    // not that it was merely never written.
    result.SetLong(5);
    RunInto(result, GetFigStyleProcedure);
    EXPECT_EQ(result.GetType(), kelto::macro_type::kEmpty);
    EXPECT_NE(kelto::CurrentMacroError().code, kelto::MacroErrorCode::kNone);
}

// The size is divided by ten on its way to WEIGHT, so 8 is stored as 0.8. The same choice of
// target holds for the colour: the selection's border when something is selected, otherwise the
// drawing object's own.
TEST(LineSizeTest, SizeIsTenTimesTheWeightOnSelectionOrDrawingObject) {
    for (const int32_t selected : {0, 3}) {
        DrawingHost host;
        host.selected = selected;
        Call(SetLineSizeProcedure, Double(8));
        const char* target = selected != 0 ? "rangeborder" : "border";
        EXPECT_DOUBLE_EQ(host.StoredDouble(target, u"WEIGHT"), 0.8);
        Call(SetColorSelectProcedure, Long(0xFF00));
        EXPECT_EQ(host.StoredLong(target, u"COLOR"), 0xFF00);
    }
    DrawingHost host;
    Call(SetLineSizeProcedure, Double(3));
    // EXPECT_EQ is deliberate here. 3 / 10 gives exactly the double 0.3, while 3 * 0.1 gives
    // 0.30000000000000004, a difference that EXPECT_DOUBLE_EQ would accept.
    EXPECT_EQ(host.StoredDouble("border", u"WEIGHT"), 0.3);
}

TEST(LineSizeTest, WeightOutsideTheControlsRangeIsRefusedBeforeAnyChange) {
    DrawingHost host;
    host.SetDouble("border", u"WEIGHT", 0.4);
    CMacroValue record;
    // Weight number 5 makes the record's own WEIGHT count, so the 50 reaches the range check. One
    // of the fixed numbers would have replaced it.
    MakeKeyedRecord(record, {{u"LINESTYLE", 3}, {u"WEIGHT_NO", 5}, {u"WEIGHT", 50}, {u"COLOR", 1}});
    EXPECT_EQ(ErrorOf([&] { Call(SetFigStyleProcedure, Ref(record)); }), kelto::MacroErrorCode::kInvalidCall);
    // The sizes become weights of -0.1, 10.1 and NaN. NaN fails every ordered comparison, so a
    // check that merely asks whether the weight is too low or too high would let it pass.
    for (const double size : {-1.0, 101.0, std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(ErrorOf([&] { Call(SetLineSizeProcedure, Double(size)); }), kelto::MacroErrorCode::kInvalidCall);
    }
    EXPECT_DOUBLE_EQ(host.StoredDouble("border", u"WEIGHT"), 0.4);
    // LINESTYLE still being empty shows that the weight is checked before the record's other
    // entries are written.
    EXPECT_TRUE(host.Stored("border", u"LINESTYLE").GetType() == kelto::macro_type::kEmpty);
}

// The same record runs twice. With a selection it is logged as applied and the own arrow returns
// to its earlier state; without one the own arrow keeps the new values. The record's STYLE is
// stored under the member HEADSTYLE.
TEST(ArrowStyleTest, SelectionKeepsTheOwnArrowStyleWithoutOneItChanges) {
    CMacroValue record;
    MakeKeyedRecord(record, {{u"STYLE", 2}, {u"SIDE", 3}, {u"HEADLENGTH", 1.5}, {u"ANGLE1", 30}, {u"ANGLE2", 60}});
    {
        DrawingHost host;
        host.selected = 1;
        host.SetLong("arrow", u"HEADSTYLE", 9);
        Call(SetArrowStyleProcedure, Ref(record));
        EXPECT_EQ(host.applied, std::vector<std::string>{"arrow 2.000000,3.000000,1.500000"});
        EXPECT_EQ(host.StoredLong("arrow", u"HEADSTYLE"), 9);
        // HEADLENGTH was never set on this host, so 0.0 shows that the applied 1.5 did not stay
        // behind.
        EXPECT_DOUBLE_EQ(host.StoredDouble("arrow", u"HEADLENGTH"), 0.0);
    }
    DrawingHost host;
    Call(SetArrowStyleProcedure, Ref(record));
    EXPECT_TRUE(host.applied.empty());
    EXPECT_EQ(host.StoredLong("arrow", u"HEADSTYLE"), 2);
    EXPECT_DOUBLE_EQ(host.StoredDouble("arrow", u"HEADLENGTH"), 1.5);
    // Reading back from the same host closes the circle: the reader returns the entries under the
    // record keys the setter took, such as STYLE for HEADSTYLE.
    CMacroValue read;
    RunInto(read, GetArrowStyleProcedure);
    EXPECT_EQ(Keyed(read, u"STYLE"), 2);
    EXPECT_EQ(Keyed(read, u"ANGLE2"), 60);
}

// Counting from one, entry 1 of the figure array is the pattern colour, entry 3 the pattern style,
// entry 6 the arc fill mode and entry 13 the number of transition colours.
TEST(InteriorTest, FillWithoutSelectionWritesTheOwnInteriorAndIgnoresThePatternFlag) {
    DrawingHost host;
    host.transitions = {{10, 1}};
    CMacroValue figure;
    MakeFigureArray(figure, {11, 12, 5, 1, 0, 2, 0, 0, 0, 0, 0, 0, 2});
    CMacroValue table;
    MakeTransitionTable(table, {{0, 100}, {50, 200}});
    // The fill number is stored one lower, so 3 becomes INTERIORTYPE 2. The flag -1 has no effect
    // here, and the pattern style stays at the figure's 5.
    Call(SetFillProcedure, Long(3), Ref(figure), Ref(table), Long(-1));
    EXPECT_EQ(host.StoredLong("interior", u"INTERIORTYPE"), 2);
    EXPECT_EQ(host.StoredLong("pattern", u"PATTERNSTYLE"), 5);
    EXPECT_EQ(host.StoredLong("pattern", u"COLOR"), 11);
    EXPECT_EQ(host.StoredLong("interior", u"ARCFILLMODE"), 2);
    // The old transition at 10 is gone: the table replaces the list and is not added to it.
    EXPECT_EQ(host.transitions, (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {50, 200}}));
    EXPECT_TRUE(host.applied.empty());
}

TEST(InteriorTest, SelectionGetsTheInteriorAndTheOwnOneIsPutBack) {
    struct Case {
        int32_t transitionCount;
        int32_t patternFlag;
        const char* applied;
    };
    // With flag 0 the figure's pattern style 5 is applied, with flag -1 the style is -1. A
    // transition count of 0 applies no colours, although the table has two rows and the host two
    // transitions of its own.
    for (const Case& c : {Case{0, 0, "interior 4.000000 5.000000,11.000000"},
                          Case{2, -1, "interior 4.000000 -1.000000,11.000000 0:100 50:200"}}) {
        DrawingHost host;
        host.selected = 1;
        host.transitions = {{10, 1}, {20, 2}};
        host.SetLong("pattern", u"PATTERNSTYLE", 8);
        CMacroValue figure;
        MakeFigureArray(figure, {11, 12, 5, 1, 0, 2, 0, 0, 0, 0, 0, 0, c.transitionCount});
        CMacroValue table;
        MakeTransitionTable(table, {{0, 100}, {50, 200}});
        // The last argument is the interior type, and it is used as given: 4 is applied as 4.
        Call(Index2Procedure, Ref(figure), Ref(table), Long(c.patternFlag), Long(4));
        EXPECT_EQ(host.applied, std::vector<std::string>{c.applied});
        EXPECT_EQ(host.StoredLong("pattern", u"PATTERNSTYLE"), 8);
        // The host's own transitions were replaced for the apply step, so they have to be put back
        // along with the pattern.
        EXPECT_EQ(host.transitions, (std::vector<std::pair<int32_t, int32_t>>{{10, 1}, {20, 2}}));
    }
}

// Two counts are checked: the one asked for in the figure array and the one the drawing object
// already holds. A hundred is refused in either place, before the interior is touched.
TEST(InteriorTest, TooManyTransitionColoursAreRefusedBeforeAnyChange) {
    DrawingHost host;
    host.selected = 1;
    CMacroValue figure;
    MakeFigureArray(figure, {11, 12, 5, 1, 0, 2, 0, 0, 0, 0, 0, 0, 100});
    CMacroValue table;
    MakeTransitionTable(table, {});
    EXPECT_EQ(ErrorOf([&] { Call(Index2Procedure, Ref(figure), Ref(table), Long(0), Long(1)); }),
              kelto::MacroErrorCode::kInvalidCall);
    // The figure now asks for no transitions, so the hundred that the host holds must be what
    // causes the next refusals.
    MakeFigureArray(figure, {11, 12, 5, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0});
    host.transitions.assign(100, {1, 1});
    EXPECT_EQ(ErrorOf([&] { Call(Index2Procedure, Ref(figure), Ref(table), Long(0), Long(1)); }),
              kelto::MacroErrorCode::kInvalidCall);
    // The object's own count is checked without a selection too, where nothing would have to be
    // put back.
    host.selected = 0;
    EXPECT_EQ(ErrorOf([&] { Call(SetFillProcedure, Long(1), Ref(figure), Ref(table), Long(0)); }),
              kelto::MacroErrorCode::kInvalidCall);
    EXPECT_TRUE(host.applied.empty());
    EXPECT_EQ(host.transitions.size(), 100u);
    EXPECT_TRUE(host.Stored("interior", u"INTERIORTYPE").GetType() == kelto::macro_type::kEmpty);
}

TEST(InteriorTest, FigAtrKeepsTheLineStyleButDrawsNoLine) {
    DrawingHost host;
    host.selected = 1;
    CMacroValue figure;
    // Entries 14 to 17 carry the line: style 4, weight number 5, weight 1.5 and colour 99. They
    // turn up below in the kept figure style.
    MakeFigureArray(figure, {11, 12, 5, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 4, 5, 1.5, 99});
    CMacroValue table;
    MakeTransitionTable(table, {});
    Call(SetFigAtrProcedure, Long(2), Ref(figure), Ref(table), Long(-1), Long(0));
    // A single logged step, and that one an interior, proves that no border was applied to the
    // selection.
    ASSERT_EQ(host.applied.size(), 1u);
    EXPECT_TRUE(host.applied[0].starts_with("interior 1.000000"));
    EXPECT_TRUE(host.Stored("border", u"WEIGHT").GetType() == kelto::macro_type::kEmpty);
    CMacroValue kept;
    RunInto(kept, GetExecuteFigStyleProcedure);
    EXPECT_EQ(Keyed(kept, u"LINESTYLE"), 4);
    EXPECT_EQ(Keyed(kept, u"WEIGHT_NO"), 5);
    EXPECT_DOUBLE_EQ(Keyed(kept, u"WEIGHT"), 1.5);
    EXPECT_EQ(Keyed(kept, u"COLOR"), 99);
    EXPECT_EQ(Keyed(kept, u"USERSTYLE"), -1);
}

// Before anything is set, the line size and the colour read as zero and the arrow as an empty
// value.
TEST(ExecuteSettingsTest, StartEmptyAndGiveBackCopiesOfWhatWasSet) {
    DrawingHost host;
    CMacroValue value;
    RunInto(value, GetExecuteLineSizeProcedure);
    EXPECT_EQ(value.ToDouble(), 0.0);
    RunInto(value, GetExecuteColorSelectProcedure);
    EXPECT_EQ(value.ToLong(), 0);
    RunInto(value, GetExecuteArrowProcedure);
    EXPECT_EQ(value.GetType(), kelto::macro_type::kEmpty);

    Call(SetExecuteLineSizeProcedure, Double(2.5));
    Call(SetExecuteColorSelectProcedure, Long(12));
    Call(SetExecuteArrowProcedure, Long(1), Long(2), Double(3.5), Long(4), Long(5));
    CMacroValue figure;
    MakeFigureArray(figure, {1, 2});
    Call(SetExecuteFillProcedure, Long(3), Ref(figure), Ref(figure), Long(-1));
    // Changing the caller's array after the call tells a copy from a shared array: the kept fill
    // must still read [1,2] and not [77,2].
    figure.GetArray()->Slot(MacroArray::Key{1}).SetLong(77);
    RunInto(value, GetExecuteLineSizeProcedure);
    EXPECT_EQ(value.ToDouble(), 2.5);
    RunInto(value, GetExecuteColorSelectProcedure);
    EXPECT_EQ(value.ToLong(), 12);
    RunInto(value, GetExecuteArrowProcedure);
    EXPECT_DOUBLE_EQ(Keyed(value, u"HEADLENGTH"), 3.5);
    EXPECT_EQ(Keyed(value, u"ANGLE2"), 5);
    RunInto(value, GetExecuteFillProcedure);
    EXPECT_EQ(LogText(value), "[3,[1,2],[1,2],-1]");
}

TEST(DrawingObjectTest, ProceduresWithoutADrawingObjectAreRefused) {
    DrawingHost host;
    // The release follows the host's construction, so the call below finds no drawing object. Size
    // 2 would be a valid weight of 0.2, which leaves the missing object as the reason for the
    // refusal.
    ReleaseDrawObject();
    EXPECT_EQ(ErrorOf([&] { Call(SetLineSizeProcedure, Double(2)); }), kelto::MacroErrorCode::kInvalidCall);
}

}  // namespace
}  // namespace klib::test
