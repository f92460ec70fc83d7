// The data editor's commands on a data sheet control of the chart server: rows inserted and
// deleted at the current cell, each in one global undo group that GRH_DE_UNDO takes back; the
// selection or the current cell cleared; copy and paste; the menu entries enabled by the row and
// the undo state, a failing entry ending only its own step; the shortcut menu registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartserver/chart_server.h"
#include "common/dispatch/global_objects.h"
#include "common/macro_args.h"
#include "library/chart/chart_module_state.h"
#include "library/chart/data_editor_commands.h"
#include "library/commands/host_calls.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/global_object_access.h"
#include "library/frame/late_bound_call.h"
#include "library/frame/macro_text_value.h"
#include "tests/library/chart/chart_host_fixture.h"

namespace klib {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Part = plat::ComPtr<kelto::CDispatchPart>;
using Lines = std::vector<std::string>;

// Fixture for the editor commands. The commands take no sheet argument; they work on the control
// held in DataSheetSlot, so a test hands a control over once, selects cells on it, runs commands
// and reads column 1 back to see the effect.
class DataEditor : public ::testing::Test {
protected:
    void SetUp() override {
        control_ = kchart::CreateChartServerObject(u"VL.DataSheet.1");
        Hand(control_);
        // Rows 2 to 4 get row2, row3 and row4, while row 5 stays blank so that a row pushed down
        // by an insertion is still within what Column1 reads.
        for (int32_t row = 2; row <= 4; ++row) PutTextMember(*Cell(row, 1), u"Value", Row(row));
    }
    // The slot lives outside the fixture, so without this the control would stay held into the
    // next test.
    void TearDown() override { DataSheetSlot() = {}; }

    // Adds the number as one character, which works for 0 to 9: Row(3) gives row3.
    static std::u16string Row(int32_t row) { return u"row" + std::u16string(1, static_cast<char16_t>(u'0' + row)); }
    // Goes through the macro procedure rather than writing the slot, so the hand-over itself is
    // tested too. The argument takes its own reference, and the caller's pointer stays valid.
    static void Hand(const Part& control) {
        kelto::CMacroArgs args(1);
        args.GetItemAt(0)->SetObject(control.Get(), kelto::macro_ref::kAddRef);
        CMacroValue result;
        SetDataEditorSheetProcedure(args, result);
    }
    // Runs a command with no arguments and drops its result; the tests judge it by the sheet
    // afterwards.
    static void RunEditorCommand(void (*procedure)(kelto::CMacroArgs&, CMacroValue&)) {
        kelto::CMacroArgs args(0);
        CMacroValue result;
        procedure(args, result);
    }
    // Looks the range up on worksheet 1 of control_, whichever control the slot holds. EXPECT is
    // used because ASSERT cannot return from a function that gives back a value.
    Part Range(const std::u16string& reference) {
        CMacroValue sheet;
        EXPECT_TRUE(GetPropertyByName(*control_, u"WorkSheets", sheet, CMacroArgSpec().SetLong(1)));
        CMacroValue range;
        EXPECT_TRUE(GetPropertyByName(*ObjectOf(sheet), u"Range", range, CMacroArgSpec().SetWide(reference.c_str())));
        return ObjectOf(range);
    }
    Part Cell(int32_t row, int32_t column) {
        // Row and column are single digits here: Cell(3, 1) asks for R3C1, while 10 would yield a
        // colon instead of a number.
        return Range(u"R" + std::u16string(1, static_cast<char16_t>(u'0' + row)) + u"C" +
                     std::u16string(1, static_cast<char16_t>(u'0' + column)));
    }
    // Joins the texts of rows 2 to 5 with a bar after each, so blanks keep their place: the
    // starting sheet reads row2|row3|row4|| and row 6 onwards is not seen.
    std::u16string Column1() {
        std::u16string texts;
        for (int32_t row = 2; row <= 5; ++row) texts += TextMemberOf(*Cell(row, 1), u"Text") + u"|";
        return texts;
    }
    void Select(const std::u16string& reference) { CallPlainMethod(*Range(reference), u"Select"); }

    // Declared first so that it is destroyed last, after control_ has let go of its object.
    test::ChartHost host_;
    Part control_;
};

TEST_F(DataEditor, RowsInsertedAndDeletedAtTheCurrentCellUndoAsOneGroup) {
    Select(u"R3C1");
    RunEditorCommand(DataEditorInsertRowsProcedure);
    // The blank row lands at row 3, the current cell, and pushes row3 to row 4 and row4 to row 5.
    EXPECT_EQ(Column1(), u"row2||row3|row4|");
    RunEditorCommand(DataEditorUndoProcedure);
    EXPECT_EQ(Column1(), u"row2|row3|row4||");
    // No new selection is made after the undo: the current cell is still in row 3, so row3 is the
    // row that goes.
    RunEditorCommand(DataEditorDeleteRowsProcedure);
    EXPECT_EQ(Column1(), u"row2|row4|||");
    RunEditorCommand(DataEditorUndoProcedure);
    EXPECT_EQ(Column1(), u"row2|row3|row4||");
    Select(u"R2C1:R3C2");  // a selection's entire rows
    RunEditorCommand(DataEditorDeleteRowsProcedure);
    // Both selected rows, 2 and 3, are gone and row4 has moved up to row 2; the selection's two
    // columns make no difference to that.
    EXPECT_EQ(Column1(), u"row4||||");
    // With the undo state disposed of, the undo that follows finds nothing to take back and the
    // deletion stays.
    RunEditorCommand(DataEditorDisposeUndoProcedure);
    RunEditorCommand(DataEditorUndoProcedure);
    EXPECT_EQ(Column1(), u"row4||||");
}

TEST_F(DataEditor, ClearTakesTheSelectionOrTheCurrentCellAndPasteLaysTheCopy) {
    Select(u"R2C1:R3C1");
    RunEditorCommand(DataEditorClearProcedure);
    EXPECT_EQ(Column1(), u"||row4||");
    // Puts row2 and row3 back; the later checks count on them.
    RunEditorCommand(DataEditorUndoProcedure);
    Select(u"R4C1");
    RunEditorCommand(DataEditorCopyProcedure);
    Select(u"R5C1");
    RunEditorCommand(DataEditorPasteProcedure);
    // The copy from R4C1 appears in R5C1 and the source cell keeps its text.
    EXPECT_EQ(Column1(), u"row2|row3|row4|row4|");
    Select(u"R2C1");
    // Cut and clear both act on R2C1, one after the other; the check that follows sees that cell
    // blank and the three below it unchanged.
    RunEditorCommand(DataEditorCutProcedure);
    RunEditorCommand(DataEditorClearProcedure);
    EXPECT_EQ(Column1(), u"|row3|row4|row4|");
}

TEST_F(DataEditor, MenuEntriesFollowTheRowTheClipAndTheUndoState) {
    const Part menuBar = test::MakeScripted("bar");
    const Part menus = test::MakeScripted("menus");
    test::Scripted(*menuBar).behaviours[u"MENUS"] = test::AnswerObject(menus);
    // Makes a new object for each request and names it after the index asked for, so entry 7 logs
    // as e7. The objects are not kept, which is why the test reads the log instead of the entries.
    test::Scripted(*menus).behaviours[u"ITEM"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
        const Part entry = test::MakeScripted("e" + std::to_string(args.GetItem(0)->ToLong()));
        result.SetObject(entry.Get(), kelto::macro_ref::kAddRef);
    };
    // Runs the menu procedure for the present selection and returns the ENABLED puts in the order
    // they were made, so a comparison checks order as well as values.
    const auto check = [&] {
        // Drops the lines of the previous run, which would otherwise be counted again.
        test::ScriptLog().clear();
        kelto::CMacroArgs args(2);
        args.GetItemAt(0)->SetObject(menuBar.Get(), kelto::macro_ref::kAddRef);
        args.GetItemAt(1)->SetObject(control_.Get(), kelto::macro_ref::kAddRef);
        CMacroValue result;
        DataEditorMenuStateProcedure(args, result);
        Lines puts;
        for (const std::string& line : test::ScriptLog()) {
            // Leaves out the lookups on the bar and the menus and keeps the puts alone.
            if (line.find(".ENABLED=") != std::string::npos) puts.push_back(line);
        }
        return puts;
    };
    // Row 1 holds the names, and no command has run yet in this test, so all four entries are
    // expected off.
    Select(u"R1C2");
    EXPECT_EQ(check(), (Lines{"e7.ENABLED=0", "e8.ENABLED=0", "e5.ENABLED=0", "e10.ENABLED=0"}));
    // From row 3, with a copy taken and an insertion that can be undone, the same four entries
    // come on.
    Select(u"R3C1:R4C2");
    RunEditorCommand(DataEditorCopyProcedure);
    RunEditorCommand(DataEditorInsertRowsProcedure);
    EXPECT_EQ(check(), (Lines{"e7.ENABLED=1", "e8.ENABLED=1", "e5.ENABLED=1", "e10.ENABLED=1"}));
    Select(u"R1C1:R2C2");  // a selection starting in the names row
    // Entry 7 is the first one put, so front() is enough to see it go off again.
    EXPECT_EQ(check().front(), "e7.ENABLED=0");
}

TEST_F(DataEditor, ASecondSheetReplacesTheFirstAndNothingHeldDoesNothing) {
    const Part second = kchart::CreateChartServerObject(u"VL.DataSheet.1");
    Hand(second);
    EXPECT_EQ(DataSheetSlot().Get(), second.Get());
    // Select works on control_, the first control, while the command below goes to the one in the
    // slot.
    Select(u"R3C1");
    RunEditorCommand(DataEditorInsertRowsProcedure);  // on the second control: the first keeps its rows
    EXPECT_EQ(Column1(), u"row2|row3|row4||");
    // With an empty slot both commands must return quietly and leave the first control's rows
    // alone.
    DataSheetSlot() = {};
    RunEditorCommand(DataEditorInsertRowsProcedure);
    RunEditorCommand(DataEditorUndoProcedure);
    EXPECT_EQ(Column1(), u"row2|row3|row4||");
}

TEST_F(DataEditor, AFailingCallEndsOnlyItsStepAndTheCommandReturns) {
    const Part failing = test::MakeScripted("control");
    // Makes the opening of the undo group fail, the step that comes before the command's work on
    // the cells.
    test::Scripted(*failing).behaviours[u"XVLUNDOSTARTGLOBAL"] = test::RaiseNamed(u"Sheet", 1001);
    Hand(failing);
    RunEditorCommand(DataEditorClearProcedure);
    // The clear command stopped at the failed undo start and did not go on to ask for the current
    // cell.
    EXPECT_TRUE(test::LoggedWith("control.CURRENTCELL").empty());
    // Run after a failure and without an expectation: the point is that it returns.
    RunEditorCommand(DataEditorErrorMessageProcedure);
    const Part menuBar = test::MakeScripted("bar");
    const Part menus = test::MakeScripted("menus");
    test::Scripted(*menuBar).behaviours[u"MENUS"] = test::AnswerObject(menus);
    test::Scripted(*menus).behaviours[u"ITEM"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
        const Part entry = test::MakeScripted("e" + std::to_string(args.GetItem(0)->ToLong()));
        // Entry 7 alone refuses its ENABLED put. It is the first one set, so the failure comes
        // before the other entries have had their turn.
        if (args.GetItem(0)->ToLong() == 7) test::Scripted(*entry).putBehaviours[u"ENABLED"] = test::RaiseNamed(u"Menu", 1002);
        result.SetObject(entry.Get(), kelto::macro_ref::kAddRef);
    };
    test::ScriptLog().clear();
    kelto::CMacroArgs args(2);
    args.GetItemAt(0)->SetObject(menuBar.Get(), kelto::macro_ref::kAddRef);
    // The working control is passed here, not the failing one in the slot, so entry 7 is the one
    // scripted failure in this run.
    args.GetItemAt(1)->SetObject(control_.Get(), kelto::macro_ref::kAddRef);
    CMacroValue result;
    DataEditorMenuStateProcedure(args, result);
    // Entries after the failed one are still set, once each: e8 follows directly and e10 is the
    // last.
    EXPECT_EQ(test::LoggedWith("e8.ENABLED=").size(), 1u);
    EXPECT_EQ(test::LoggedWith("e10.ENABLED=").size(), 1u);
}

TEST_F(DataEditor, TheShortcutMenuGetsItsEntriesInOrderWithTheSystemProjectsMacros) {
    const Part system = ObjectMemberOf(*GetGlobalObject(u"Projects"), u"SystemCurrent");
    test::Scripted(*system).behaviours[u"ELEMENTS"] = [](kelto::CMacroArgs& args, CMacroValue& result) {
        const Part element = test::MakeScripted("element");
        // Answers with the requested element's name plus a suffix, so a READFROM line shows which
        // element the text came from: DataEdit7 gives "DataEdit7 macro".
        test::Scripted(*element).behaviours[u"GET"] = test::AnswerText(TextOf(*args.GetItem(0)) + u" macro");
        result.SetObject(element.Get(), kelto::macro_ref::kAddRef);
    };
    const Part application = test::MakeScripted("application");
    const Part bars = test::MakeScripted("bars");
    const Part bar = test::MakeScripted("bar");
    const Part menus = test::MakeScripted("menus");
    const Part item = test::MakeScripted("item");
    // The scripted objects form the chain the procedure walks: application, menu bars, the added
    // bar, its menus, the added item and the item's macros.
    test::Scripted(*application).behaviours[u"MENUBARS"] = test::AnswerObject(bars);
    test::Scripted(*bars).behaviours[u"ADD"] = test::AnswerObject(bar);
    test::Scripted(*bar).behaviours[u"MENUS"] = test::AnswerObject(menus);
    // One item object stands for all additions, so its messages gather in the log in the order of
    // the entries.
    test::Scripted(*menus).behaviours[u"ADDITEM"] = test::AnswerObject(item);
    test::Scripted(*item).behaviours[u"MACROS"] = test::AnswerObject(test::MakeScripted("macros"));
    kelto::SetApplicationObject(application);
    test::ScriptLog().clear();
    RunEditorCommand(RegisterDataEditorMenuProcedure);
    // Taken back before the checks, so that a failing ASSERT, which leaves the test at once,
    // cannot leave the scripted application set.
    kelto::SetApplicationObject({});
    EXPECT_EQ(test::LoggedWith("bars."), (Lines{"bars.ADD(データ編集,2)"}));
    const Lines entries = test::LoggedWith("menus.");
    // Items and separators are counted together. ASSERT guards the indexing below, up to
    // entries[9].
    ASSERT_EQ(entries.size(), 10u);
    EXPECT_EQ(entries[0], "menus.ADDITEM(ﾃﾞｰﾀ消去(&B),,0,1)");
    EXPECT_EQ(entries[1], "menus.ADDSEPARATOR(1)");
    EXPECT_EQ(entries[9], "menus.ADDITEM(取り消し(&U),,0,1)");
    const Lines macros = test::LoggedWith("macros.READFROM");
    // Must hold before back() is read, as that is undefined on an empty list.
    ASSERT_EQ(macros.size(), 7u);
    EXPECT_EQ(macros.back(), "macros.READFROM(DataEdit7 macro)");
    EXPECT_EQ(test::LoggedWith("item.MESSAGE=").front(), "item.MESSAGE=ﾃﾞｰﾀを消去します");
}

}  // namespace
}  // namespace klib
