// Figure mode of the active chart over a chart of the chart server: the mode commands, the
// attributes kept in "sdDraw" from one figure mode to the next, the arrow side and the setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/macro_args.h"
#include "common/runtime/macro_array.h"
#include "library/chart/chart_figure_mode.h"
#include "library/chart/chart_figure_records.h"
#include "library/chart/chart_figure_setters.h"
#include "library/chart/chart_module_state.h"
#include "library/drawing/figure_attribute_records.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_array_access.h"
#include "library/frame/typed_arg_frame.h"
#include "tests/library/chart/chart_figure_fixture.h"
#include "tests/library/chart/chart_host_fixture.h"
#include "tests/library/macros/scripted_host.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;
using test::RunCommand;

using FigureProcedure = void (*)(kelto::CMacroArgs&, CMacroValue&);

// Calls a procedure with one or two arguments and drops its result. A second argument left at its
// default has the type code of an unset spec and is not counted, so an unset value cannot be
// passed on purpose as the second argument.
void RunWith(FigureProcedure procedure, const CMacroArgSpec& first, const CMacroArgSpec& second = CMacroArgSpec()) {
    const CMacroArgSpec* list[] = {&first, &second, nullptr};
    TypedArgFrame frame(ArgSpecList(list, second.GetTypeCode() == CMacroArgSpec().GetTypeCode() ? 1 : 2));
    CMacroValue result;
    procedure(frame.Get(), result);
}

// Sets a member one level down, such as the weight of the border. A failed ASSERT leaves only this
// helper; the calling test runs on, which also holds for Draw and SelectAll.
void Put(kelto::CDispatchPart& object, const char16_t* part, const char16_t* member, const CMacroArgSpec& value) {
    CMacroValue held;
    ReadMember(object, part, held);
    ASSERT_TRUE(PutPropertyByName(*ObjectOf(held), member, value));
}

void Draw(kelto::CDispatchPart& drawing, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ASSERT_TRUE(CallMethodByName(drawing, u"DrawFigure", nullptr, CMacroArgSpec().SetLong(x1), CMacroArgSpec().SetLong(y1),
                                 CMacroArgSpec().SetLong(x2), CMacroArgSpec().SetLong(y2)));
}

void SelectAll(kelto::CDispatchPart& drawing) {
    CMacroValue range;
    ReadMember(drawing, u"Range", range);
    ASSERT_TRUE(CallMethodByName(*ObjectOf(range), u"SelectAll", nullptr));
}

// GoogleTest builds a new fixture object for every test, so each one starts with a new chart, an
// emptied dialog-data store and an empty log.
class ChartFigureMode : public ::testing::Test {
protected:
    // Needs figure mode to be running, as the drawing is used without a check.
    int32_t EditMode() {
        CMacroValue mode;
        EXPECT_TRUE(CallMethodByName(*host_.Drawing(), u"GetEditMode", &mode));
        return mode.ToLong();
    }
    // Asks the chart and not the drawing, so it also answers while figure mode is off.
    int32_t FigureExist() { return ReadLongMember(host_.Chart(), u"FigureExist"); }

    test::ChartFigureHost host_;
};

TEST_F(ChartFigureMode, TheDrawModeSwitchRunsNoCommandBeforeAModeWasEverChosen) {
    RunCommand(ChartDrawModeProcedure);
    EXPECT_EQ(FigureExist(), 0);
    EXPECT_TRUE(host_.CommandsRun().empty());
}

TEST_F(ChartFigureMode, AModeCommandStartsFigureModeAndTheSwitchEndsItThenRunsTheLastMode) {
    RunCommand(ChartDrawEllipseProcedure);
    ASSERT_EQ(FigureExist(), 1);
    EXPECT_EQ(GetActiveChartObject(), &host_.Chart());
    EXPECT_EQ(EditMode(), 4);
    EXPECT_EQ(host_.Read(*host_.Drawing(), {u"EditSetup", u"EllipseShape"}), 1);
    // Column 1 keeps the mode number, the same 4 that the drawing reports, and it is there while
    // figure mode is still running.
    EXPECT_EQ(host_.Kept(1), 4);

    // The switch does one thing per call. Inside figure mode it ends the mode and runs no command;
    // called again outside it, it runs the command of the kept mode. The scripted RUN just logs,
    // so figure mode does not start again here.
    RunCommand(ChartDrawModeProcedure);
    EXPECT_EQ(FigureExist(), 0);
    EXPECT_FALSE(host_.Drawing());
    EXPECT_TRUE(host_.CommandsRun().empty());
    RunCommand(ChartDrawModeProcedure);
    EXPECT_EQ(host_.CommandsRun(), (Lines{"commands.RUN(ｸﾞﾗﾌ簡易作図楕円)"}));
}

TEST_F(ChartFigureMode, AttributesAndTransitionColoursComeBackInOrderAtTheNextStart) {
    RunCommand(ChartDrawStraightProcedure);
    const plat::ComPtr<kelto::CDispatchPart> drawing = host_.Drawing();
    ASSERT_TRUE(drawing);
    EXPECT_EQ(EditMode(), 1);
    Put(*drawing, u"Border", u"Weight", CMacroArgSpec().SetDouble(0.8));
    Put(*drawing, u"ArrowStyle", u"ArrowSide", CMacroArgSpec().SetLong(2));
    CMacroValue interior;
    ReadMember(*drawing, u"Interior", interior);
    CMacroValue gradation;
    ReadMember(*ObjectOf(interior), u"Gradation", gradation);
    CMacroValue transitions;
    ReadMember(*ObjectOf(gradation), u"TransitionColors", transitions);
    // Each transition is kept split over two parallel lists, colours in column 24 and positions in
    // column 25. The pairs (20, 255) and (70, 65280) therefore come back as "[255,65280]" and
    // "[20,70]", and both lists must keep the same order.
    for (const auto& [position, colour] : {std::pair{20, 255}, std::pair{70, 65280}}) {
        ASSERT_TRUE(CallMethodByName(*ObjectOf(transitions), u"Add", nullptr, CMacroArgSpec().SetLong(position),
                                     CMacroArgSpec().SetLong(colour)));
    }
    RunWith(ChartFigureModeEndProcedure, CMacroArgSpec().SetBool(0));
    EXPECT_EQ(FigureExist(), 0);
    EXPECT_DOUBLE_EQ(host_.Kept(10), 0.8);
    EXPECT_EQ(host_.KeptText(24), "[255,65280]");
    EXPECT_EQ(host_.KeptText(25), "[20,70]");
    EXPECT_EQ(host_.Kept(1), 1);

    CMacroValue started;
    kelto::CMacroArgs none(0);
    // Called while figure mode is off, the check starts it and answers true. That start is what
    // puts the kept attributes on the new drawing.
    ChartFigureStartCheckProcedure(none, started);
    EXPECT_TRUE(started.ToBool());
    // The drawing is fetched anew, because the earlier pointer still holds the one from the mode
    // that has ended.
    const plat::ComPtr<kelto::CDispatchPart> again = host_.Drawing();
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(host_.Read(*again, {u"Border", u"Weight"}), 0.8);
    EXPECT_EQ(host_.Read(*again, {u"ArrowStyle", u"ArrowSide"}), 2);
    EXPECT_EQ(host_.Read(*again, {u"Interior", u"Gradation", u"TransitionColors", u"Count"}), 2);
    EXPECT_EQ(EditMode(), 1);  // the remembered mode, nothing being selected
}

// The argument is a choice number and not the side itself: choice 2 ends up as ArrowSide 1 on the
// drawing and as kEnd on both figures.
TEST_F(ChartFigureMode, TheArrowSideGoesToEverySelectedFigureAndToTheDrawingObject) {
    RunCommand(ChartDrawStraightProcedure);
    const plat::ComPtr<kelto::CDispatchPart> drawing = host_.Drawing();
    Draw(*drawing, 0, 0, 5000, 5000);
    Draw(*drawing, 100, 9000, 9000, 100);
    SelectAll(*drawing);
    RunWith(ChartSetArrowInfoProcedure, CMacroArgSpec().SetLong(2));
    EXPECT_EQ(host_.Read(*drawing, {u"ArrowStyle", u"ArrowSide"}), 1);
    const auto& figures = host_.Figures();
    ASSERT_EQ(figures.size(), 2u);
    for (const auto& figure : figures) EXPECT_EQ(figure.arrowSide, plat::chart::ArrowSide::kEnd);
}

TEST_F(ChartFigureMode, AnArrowChoiceOutsideTheListOpensAnUndoStepAndChangesNoAttribute) {
    // Figure mode is off at this point. FigureExist is 1 afterwards, so the command starts the
    // mode even for a choice that it then does not apply, and the side stays at 0.
    RunWith(ChartSetArrowInfoProcedure, CMacroArgSpec().SetLong(5));
    ASSERT_EQ(FigureExist(), 1);
    EXPECT_EQ(host_.Read(*host_.Drawing(), {u"ArrowStyle", u"ArrowSide"}), 0);
}

TEST_F(ChartFigureMode, AModeWithoutASetupMemberEntersItsEditModePressingNoButton) {
    CMacroValue started;
    kelto::CMacroArgs none(0);
    ChartFigureStartCheckProcedure(none, started);
    // The mode number 6 must reach both the drawing's edit mode and column 1, where the next start
    // finds it.
    RunWith(ChartFigureMainProcedure, CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(6));
    EXPECT_EQ(EditMode(), 6);
    EXPECT_EQ(host_.Kept(1), 6);
}

// Mode 10 is still in column 1 after figure mode ends. The arrow command replaces it with 1, the
// straight line, and runs that mode's command. Since the scripted RUN changes nothing, the new 1
// is written by the library and not by the command it runs.
TEST_F(ChartFigureMode, WithASavedSelectionModeTheArrowCommandFirstSwitchesToTheStraightLine) {
    RunCommand(ChartDrawSelectProcedure);
    RunWith(ChartFigureModeEndProcedure, CMacroArgSpec().SetBool(0));
    ASSERT_EQ(host_.Kept(1), 10);
    RunWith(ChartSetArrowInfoProcedure, CMacroArgSpec().SetLong(1));
    EXPECT_EQ(host_.Kept(1), 1);
    EXPECT_EQ(host_.CommandsRun(), (Lines{"commands.RUN(ｸﾞﾗﾌ簡易作図直線)"}));
}

// Figures are listed from back to front, so the order shows in the first point's x: the first
// figure drawn starts at 0 and the second at 200.
TEST_F(ChartFigureMode, BringingToFrontWithNothingSelectedSwitchesToSelectionAndMovesNothing) {
    RunCommand(ChartDrawStraightProcedure);
    Draw(*host_.Drawing(), 0, 0, 100, 100);
    Draw(*host_.Drawing(), 200, 200, 300, 300);
    RunCommand(ChartDrawBringToFrontProcedure);
    // The search text includes the start of the argument list, so it counts this message number
    // and no other.
    ASSERT_EQ(test::LoggedWith("TVL_GUIDANCEMSGBOX(50732414").size(), 1u);
    EXPECT_EQ(host_.CommandsRun(), (Lines{"commands.RUN(ｸﾞﾗﾌ簡易作図図形指定)"}));
    EXPECT_EQ(host_.Figures().front().points.front().x, 0);

    // Selecting everything and then clearing leaves nothing selected, so the selection made next
    // consists of the first figure alone.
    SelectAll(*host_.Drawing());
    CMacroValue range;
    ReadMember(*host_.Drawing(), u"Range", range);
    ASSERT_TRUE(CallMethodByName(*ObjectOf(range), u"ClearSelect", nullptr));
    // The first figure alone selected goes in front of the second.
    host_.SelectFigure(0);
    RunCommand(ChartDrawBringToFrontProcedure);
    EXPECT_EQ(host_.Figures().back().points.front().x, 0);
}

// The weight number decides over the weight given beside it: number 3 yields 0.4 although WEIGHT
// says 5.0. Without a selection the drawing's own border takes the style; with one, only the
// selected figures do.
TEST_F(ChartFigureMode, LineStyleNumbersAndASelectionLeaveTheDrawingObjectsOwnWeight) {
    RunCommand(ChartDrawStraightProcedure);
    const plat::ComPtr<kelto::CDispatchPart> drawing = host_.Drawing();
    CMacroValue record;
    record.MakeArray();
    PutKeyedLong(record, u"LINESTYLE", 1);
    PutKeyedLong(record, u"WEIGHT_NO", 3);
    PutKeyedDouble(record, u"WEIGHT", 5.0);
    PutKeyedLong(record, u"COLOR", 255);
    ApplyChartLineStyle(record);
    EXPECT_DOUBLE_EQ(host_.Read(*drawing, {u"Border", u"Weight"}), 0.4);

    // Set to a value other than 0.4, so that a style wrongly applied to the drawing as well would
    // show.
    Put(*drawing, u"Border", u"Weight", CMacroArgSpec().SetDouble(0.2));
    Draw(*drawing, 0, 0, 100, 100);
    SelectAll(*drawing);
    ApplyChartLineStyle(record);
    EXPECT_DOUBLE_EQ(host_.Read(*drawing, {u"Border", u"Weight"}), 0.2);
    EXPECT_DOUBLE_EQ(host_.Figures().front().weight, 0.4);
    EXPECT_EQ(host_.Figures().front().lineColour, 255u);
    // With weight number 5 and a weight of 11.0 the record is refused with an exception instead of
    // being adjusted.
    PutKeyedDouble(record, u"WEIGHT", 11.0);
    PutKeyedLong(record, u"WEIGHT_NO", 5);
    EXPECT_ANY_THROW(ApplyChartLineStyle(record));
}

TEST_F(ChartFigureMode, FigureAttributesOnASelectionKeepTheOwnInteriorAndSkipPositionZero) {
    RunCommand(ChartDrawRectangleProcedure);
    const plat::ComPtr<kelto::CDispatchPart> drawing = host_.Drawing();
    CMacroValue figure;
    figure.MakeArray();
    const double elements[] = {255, 0, 3, 1, 0, 0, 1, 2, 50, 50, 1, 0, 3, 2, 4, 0.8, 65280};
    // The attribute array counts from 1, so elements[14], the 4, becomes element 15, which is read
    // back below as WEIGHT_NO. The values are doubles because one of them, 0.8, is not whole.
    for (int32_t i = 0; i < 17; ++i) {
        CMacroValue element;
        element.SetDouble(elements[i]);
        figure.GetArray()->Slot(kelto::MacroArray::Key{i + 1}).Copy(element);
    }
    CMacroValue table;
    table.MakeArray();
    // Row 1 holds the positions and row 2 the colours, one transition per column. The columns are
    // (10, 255), (0, 1) and (90, 16711680); the one at position 0 is skipped, which leaves the
    // count of 2 expected below.
    const int32_t cells[2][3] = {{10, 0, 90}, {255, 1, 16711680}};
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            PutArrayItem(table, CMacroArgSpec().SetLong(cells[row][column]), CMacroArgSpec().SetLong(row + 1),
                         CMacroArgSpec().SetLong(column + 1));
        }
    }
    ApplyChartFigureAttributes(2, figure, table, 0, 0);
    EXPECT_EQ(host_.Read(*drawing, {u"Interior", u"InteriorType"}), 1);
    EXPECT_EQ(host_.Read(*drawing, {u"Interior", u"Gradation", u"TransitionColors", u"Count"}), 2);
    CMacroValue kept;
    CopyChartLineStyleRecord(kept);
    EXPECT_EQ(KeyedLong(kept, u"WEIGHT_NO"), 4);

    Draw(*drawing, 0, 0, 100, 100);
    SelectAll(*drawing);
    // With a figure selected the drawing's own interior must stay untouched. Its count remains 2,
    // where adding the table's transitions once more would make it 4.
    ApplyChartFigureAttributes(1, figure, table, 0, 0);
    EXPECT_EQ(host_.Read(*drawing, {u"Interior", u"InteriorType"}), 1);
    EXPECT_EQ(host_.Read(*drawing, {u"Interior", u"Gradation", u"TransitionColors", u"Count"}), 2);
}

TEST_F(ChartFigureMode, TheAttributeCommandAppliesTheKeptRecordsThenResumesTheLastMode) {
    // Must stay in scope until the attribute command has run, as it stands in for the dialog and
    // records its opening.
    test::ChartDialogRuntime dialogs;  // hands nothing back: confirmed
    RunCommand(ChartDrawStraightProcedure);
    Draw(*host_.Drawing(), 0, 0, 100, 100);
    SelectAll(*host_.Drawing());
    CMacroValue figure;
    figure.MakeArray();
    // Element 15 is the weight number. Number 3 gives the selected figure 0.4, while the drawing's
    // own border keeps 0.2.
    for (int32_t i = 1; i <= 17; ++i) figure.GetArray()->Slot(kelto::MacroArray::Key{i}).SetLong(i == 15 ? 3 : 0);
    CMacroValue table;
    table.MakeArray();
    // The two arrays are passed by reference, so they have to outlive the call made through the
    // frame.
    const CMacroArgSpec specs[] = {CMacroArgSpec().SetLong(1), CMacroArgSpec().SetValueRef(&figure),
                                   CMacroArgSpec().SetValueRef(&table), CMacroArgSpec().SetLong(0), CMacroArgSpec().SetLong(0)};
    const CMacroArgSpec* list[] = {&specs[0], &specs[1], &specs[2], &specs[3], &specs[4], nullptr};
    TypedArgFrame frame(ArgSpecList(list, 5));
    CMacroValue result;
    SetChartExecuteFigAtrProcedure(frame.Get(), result);
    // Drops what the preparation logged, so the single command checked at the end comes from the
    // attribute command itself.
    test::ScriptLog().clear();
    RunCommand(ChartDrawAttributeProcedure);
    ASSERT_EQ(dialogs.opened.size(), 1u);
    // Just the first eight characters are compared, because the recorded entry goes on with a
    // slash and the argument count.
    EXPECT_EQ(dialogs.opened[0].substr(0, 8), u"G_FIGATR");
    EXPECT_DOUBLE_EQ(host_.Figures().front().weight, 0.4);
    EXPECT_DOUBLE_EQ(host_.Read(*host_.Drawing(), {u"Border", u"Weight"}), 0.2);
    EXPECT_EQ(host_.CommandsRun(), (Lines{"commands.RUN(ｸﾞﾗﾌ簡易作図直線)"}));
}

// The third argument must survive as 2.5 and not be cut to a whole 2, while the second argument
// becomes SIDE.
TEST_F(ChartFigureMode, TheArrowRecordKeepsARealHeadLength) {
    const CMacroArgSpec specs[] = {CMacroArgSpec().SetLong(1), CMacroArgSpec().SetLong(2), CMacroArgSpec().SetDouble(2.5),
                                   CMacroArgSpec().SetLong(30), CMacroArgSpec().SetLong(60)};
    const CMacroArgSpec* list[] = {&specs[0], &specs[1], &specs[2], &specs[3], &specs[4], nullptr};
    TypedArgFrame frame(ArgSpecList(list, 5));
    CMacroValue result;
    SetChartExecuteArrowProcedure(frame.Get(), result);
    CMacroValue record;
    CopyChartArrowRecord(record);
    EXPECT_DOUBLE_EQ(KeyedDouble(record, u"HEADLENGTH"), 2.5);
    EXPECT_EQ(KeyedLong(record, u"SIDE"), 2);
}

}  // namespace
}  // namespace klib
