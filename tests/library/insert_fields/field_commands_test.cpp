// The field commands: the set through the dialogs or at once, the change on a range or at the
// cursor, the cancel over every range, the display switch and the renewal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/runtime/macro_array.h"
#include "library/commands/range_selection_state.h"
#include "library/file/macro_value_reading.h"
#include "library/frame/macro_text_value.h"
#include "library/insert/field_commands.h"
#include "library/insert/field_kinds.h"
#include "tests/library/insert_fields/field_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using kelto::CMacroValue;
using Lines = std::vector<std::string>;

// Every command run here gets the same two arguments, a text and a long. The tests use the long as
// the skip flag of SetFieldProcedure and as the mode for SwitchFieldModeProcedure; the other
// commands run with 0.
void RunCommand(ProcedureFunction procedure, int32_t second = 0) {
    RunProcedure(procedure, CMacroArgSpec().SetWide(u"フィールド"), CMacroArgSpec().SetLong(second));
}

// Compares whole lines, so the arguments must match too, while the LoggedWith calls are given just
// the start of a line.
bool Logged(const std::string& line) {
    for (const std::string& logged : ScriptLog()) {
        if (logged == line) return true;
    }
    return false;
}

// One table covers the whole path of the set command: the dialogs, the range check, the undo
// group, the field and the repeat command. The three flags of a case say which of these steps must
// leave a trace in the log.
TEST(SetFieldTest, TheDialogsOrTheSavedDataThenTheRangeAndTheField) {
    struct Case {
        const char* what;
        int32_t ranges;
        int32_t selecting;  // the cursor's AsSelectRange with no range marked
        int32_t skip;
        std::vector<PlayedDialog> dialogs;
        Lines opened;
        bool checked, undo, applied;
    };
    // In "through the dialogs" the first dialog sets mode 11, which leads on to Field02, and the
    // second sets mode 1, which confirms. In "cancelled" the answer 1 with no mode set ends the
    // chain, so the field is not applied although the range was checked.
    const Case cases[] = {
        {"at once", 1, 0, 1, {}, {}, false, false, true},
        {"through the dialogs", 1, 0, 0, {{0, 11}, {0, 1}}, {"OPENDIALOG(Field01,)", "OPENDIALOG(Field02,)"}, true, false, true},
        {"cancelled", 1, 0, 0, {{1, -1}}, {"OPENDIALOG(Field01,)"}, true, false, false},
        {"no range, no selection", 0, 0, 0, {{0, 1}}, {"OPENDIALOG(Field01,)"}, false, false, true},
        {"a selection made a range", 0, 1, 0, {{0, 1}}, {"OPENDIALOG(Field01,)"}, true, true, true},
    };
    for (const Case& c : cases) {
        FieldHost host(1);
        // Replaces the count alone. The host still holds range1 and ITEM still returns it, so a
        // case with a count of 0 can have its field set on range1.
        host.Object("ranges").behaviours[u"COUNT"] = Answer(c.ranges);
        host.SetLong("cursor", u"ASSELECTRANGE", c.selecting);
        // Value 1 of Field01 is the kind. Kind 1 belongs to Field02, so with the dialogs skipped
        // the command has to work from these two saved sets.
        host.SaveValues(u"Field01", {1});
        host.SaveValues(u"Field02", {1, 2, 0, 4});
        host.dialogs = c.dialogs;
        // The first PLURALRANGE? answers 1, which sends the command to the range. A further call
        // would get 0, and the exact comparison of the logged lines below also fails on a second
        // call.
        host.rangeAnswers = {1};
        RunCommand(SetFieldProcedure, c.skip);
        EXPECT_EQ(host.Dialogs(), c.opened) << c.what;
        EXPECT_EQ(LoggedWith("CHECKRANGE").size(), c.checked ? 1u : 0u) << c.what;
        // Two lines because the undo group is opened and closed. It is expected just where the
        // selection first has to be made into a range with ranges.ADD.
        EXPECT_EQ(LoggedWith("document.GROUPUNDOSTORAGE").size(), c.undo ? 2u : 0u) << c.what;
        EXPECT_EQ(Logged("ranges.ADD()"), c.undo) << c.what;
        EXPECT_EQ(LoggedWith("range1.SETCHARACTERFIELD").size(), c.applied ? 1u : 0u) << c.what;
        // A cancelled run still writes the repeat command, but with an empty array, so an earlier
        // command does not stay repeatable.
        EXPECT_EQ(LoggedWith("SETREPEATCOMMAND"), (Lines{c.applied ? "SETREPEATCOMMAND([[SetField]])" : "SETREPEATCOMMAND([])"}))
            << c.what;
        if (c.applied) {
            // The last argument follows the undo flag: 1 when the command opened an undo group of
            // its own, otherwise 0.
            EXPECT_EQ(LoggedWith("PLURALRANGE?"), (Lines{std::string("PLURALRANGE?(5,[5],,,1,,[3,0],,") + (c.undo ? "1" : "0") + ")"}))
                << c.what;
            EXPECT_TRUE(Logged("ranges.RELEASE()")) << c.what;
        }
        EXPECT_EQ(LoggedWith("window.NEUTRALMODE").back(), "window.NEUTRALMODE=0") << c.what;
        // Leaving neutral mode must be the very last call, after a cancel as well as after a
        // change.
        EXPECT_EQ(ScriptLog().back(), "window.NEUTRALMODE=0") << c.what;
    }
}

TEST(SetFieldTest, AFailingDialogEndsTheChainAsCancelled) {
    FieldHost host;
    host.SaveValues(u"Field01", {1});
    host.SetLong("window", u"MODAL", 1);
    // Takes the place of the fixture's player, so host.dialogs is not consulted and the first
    // dialog already raises the error.
    host.Object("procs").behaviours[u"OPENDIALOG"] = RaiseNamed(u"Dialog", 9);
    RunCommand(SetFieldProcedure);
    EXPECT_EQ(FieldState().executionMode, 0);
    // With MODAL at 1 the closing call is expected to pass 1 again. The dialog loop tests leave
    // MODAL unset and expect 0 there.
    EXPECT_EQ(LoggedWith("FORBIDCHANGEDOCUMENT"), (Lines{"FORBIDCHANGEDOCUMENT(1)", "FORBIDCHANGEDOCUMENT(1)"}));
    EXPECT_EQ(LoggedWith("SETREPEATCOMMAND"), (Lines{"SETREPEATCOMMAND([])"}));
    EXPECT_TRUE(LoggedWith("PLURALRANGE?").empty());
    EXPECT_TRUE(LoggedWith("range1.SETCHARACTERFIELD").empty());
}

TEST(SetFieldTest, ARefusedFirstRangeGetsNoField) {
    FieldHost host;
    host.SaveValues(u"Field01", {1});
    host.advanced = 1;
    host.rangeAnswers = {1};
    // The answer comes back in decimal in the message box: 0x1010FA0 is 16842752 + 4000 =
    // 16846752. A nonzero answer here refuses the range, so the field must not be set.
    host.Object("range1").behaviours[u"ISEXECUTABLE"] = Answer(0x1010FA0);
    RunCommand(SetFieldProcedure, 1);
    EXPECT_EQ(LoggedWith("range1.ISEXECUTABLE"), (Lines{"range1.ISEXECUTABLE([3,0])"}));
    EXPECT_EQ(LoggedWith("ERRORMSGBOX("), (Lines{"ERRORMSGBOX(16846752,,2)"}));
    EXPECT_TRUE(LoggedWith("range1.SETCHARACTERFIELD").empty());
}

// The three blocks follow the answer of PLURALRANGE?: 1 leads to the range objects, 3 to the field
// at the cursor. Each block builds its own host, so logs and scripted answers do not mix.
TEST(ChangeFieldTest, TheFieldOfTheRangeOrAtTheCursor) {
    // A range without a field: no dialog, no change.
    {
        FieldHost host;
        host.rangeAnswers = {1};
        RunCommand(ChangeFieldProcedure);
        EXPECT_EQ(LoggedWith("range1.GETFIRSTFIELD").size(), 1u);
        EXPECT_TRUE(host.Dialogs().empty());
    }
    // A numeral field on the range: its dialog, then the change of the range's field.
    {
        FieldHost host;
        host.rangeAnswers = {1};
        host.dialogs = {{0, 1}};
        // Answers as a parameter array keyed by names. The type 数字型 picks the numeral kind, so the
        // chain starts at Field03 and the kind dialog Field01 is not opened.
        host.Object("range1").behaviours[u"GETFIRSTFIELD"] = [](kelto::CMacroArgs&, CMacroValue& result) {
            result.MakeArray();
            SetTextValue(result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"型")}), u"数字型");
            result.GetArray()->Slot(kelto::MacroArray::Key{std::u16string(u"書式")}).SetLong(3);
        };
        RunCommand(ChangeFieldProcedure);
        EXPECT_EQ(host.Dialogs(), (Lines{"OPENDIALOG(Field03,)"}));
        // After NUMERAL come the 14 values of the numeral kind. The format 3 from the range's
        // field arrives as the fifth, and the keys the array did not hold are passed as 0.
        EXPECT_EQ(LoggedWith("range1.CHANGENUMERALFIELD"),
                  (Lines{"range1.CHANGENUMERALFIELD(NUMERAL,0,0,0,0,3,0,0,0,0,0,0,0,0,0)"}));
    }
    // At the cursor: the cursor moved during the dialogs is put back before the change.
    for (const bool moved : {false, true}) {
        FieldHost host;
        host.rangeAnswers = {3};
        host.dialogs = {{0, 1}};
        host.PutFieldAtCursor(1);
        int32_t reads = 0;
        // The first read gives column 4. When moved is true each later read gives 9, as if the
        // cursor had been moved while the dialogs were open; otherwise it stays at 4.
        host.Object("cursor").behaviours[u"COLUMN"] = [&reads, moved](kelto::CMacroArgs&, CMacroValue& result) {
            result.SetLong(moved && reads++ > 0 ? 9 : 4);
        };
        host.SetLong("cursor", u"ROW", 2);
        host.SetLong("cursor", u"PAGE", 1);
        RunCommand(ChangeFieldProcedure);
        EXPECT_EQ(host.Dialogs(), (Lines{"OPENDIALOG(Field02,)"}));
        // The jump takes page, row and column as read before the dialogs: 1, 2 and the first
        // column 4, not the later 9. Without a move no jump may be logged.
        EXPECT_EQ(LoggedWith("cursor.JUMP"), moved ? Lines{"cursor.JUMP(1,2,4)"} : Lines{}) << moved;
        EXPECT_EQ(LoggedWith("edit.CHANGECHARACTERFIELD").size(), 1u);
        EXPECT_EQ(LoggedWith("document.GROUPUNDOSTORAGE").size(), 2u);
    }
}

// An answer of 1 is a point and 0 is Esc; the kind at the same index is what lies under that
// point, with -1 for no field. With points {1, 1} and kinds {-1, 1} the command asks twice and
// creates one field manager.
TEST(ChangeFieldWidthTest, TheUserPointsUntilAFieldIsFound) {
    struct Case {
        std::vector<int32_t> points, pointed;
        bool shortcut;
        size_t managers;
    };
    const Case cases[] = {
        // No field at the first point, a field at the second.
        {{1, 1}, {-1, 1}, false, 1},
        // Esc while pointing again.
        {{1, 0}, {-1, -1}, false, 0},
        // From the shortcut menu the field at the cursor at once.
        {{}, {}, true, 1},
    };
    for (const Case& c : cases) {
        FieldHost host;
        // The shortcut case needs its field at the cursor beforehand, since it never points. The
        // other cases start with none, so the field can come from pointing alone.
        host.PutFieldAtCursor(c.shortcut ? 2 : -1);
        host.pointAnswers = c.points;
        host.pointedKinds = c.pointed;
        SelectionState().shortcutSelected = c.shortcut ? 1 : 0;
        RunCommand(ChangeFieldWidthProcedure);
        // Put back by hand, because this flag belongs to the selection state shared by the tests
        // and a later case would otherwise take the shortcut path.
        SelectionState().shortcutSelected = 0;
        // Each scripted point must be used exactly once: asking stops at the first field found or
        // at Esc, and the shortcut case does not ask at all.
        EXPECT_EQ(LoggedWith("XVLTLPOINTQQ").size(), c.points.size());
        EXPECT_EQ(LoggedWith("edit.CREATEFIELDMANAGER").size(), c.managers);
        EXPECT_EQ(LoggedWith("ranges.RELEASE").size(), 1u);
        EXPECT_EQ(LoggedWith("STOPCLEARHELPID"), (Lines{"STOPCLEARHELPID(1)", "STOPCLEARHELPID(0)"}));
    }
}

TEST(CancelFieldTest, EveryRangeInOrderOrTheFieldAtTheCursor) {
    FieldHost host(3);
    host.recording = true;
    // One answer is used per command: the first run takes 1 and goes over the ranges, the second
    // takes 3 and goes to the cursor.
    host.rangeAnswers = {1, 3};
    RunCommand(CancelFieldProcedure);
    Lines cancelled;
    for (const std::string& line : ScriptLog()) {
        // Matches the call on whichever object it was made, so a stray cancel through edit would
        // show up in the list as well as a wrong order of ranges.
        if (line.ends_with(".CANCELFIELD()")) cancelled.push_back(line);
    }
    EXPECT_EQ(cancelled, (Lines{"range1.CANCELFIELD()", "range2.CANCELFIELD()", "range3.CANCELFIELD()"}));
    EXPECT_EQ(LoggedWith("PLURALRANGE?").front(), "PLURALRANGE?(5,[1,2,3,4,5],,,2,,260,,,,,0)");
    // Three ranges are cancelled but the command is recorded once, with an empty argument array.
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(1047,[])"}));
    // Clears the log but not the host's counters, so the second run still goes on to the next
    // range answer.
    ScriptLog().clear();
    RunCommand(CancelFieldProcedure);
    EXPECT_EQ(LoggedWith("edit.CANCELFIELD"), (Lines{"edit.CANCELFIELD()"}));
    EXPECT_TRUE(LoggedWith("range1.CANCELFIELD").empty());
}

TEST(FieldModeTest, TheSwitchTheRenewalAndTheFirstField) {
    FieldHost host;
    host.recording = true;
    host.SetLong("document", u"FIELDMODE", 0);
    RunCommand(SwitchFieldModeProcedure, 1);
    EXPECT_EQ(LoggedWith("document.FIELDMODE="), (Lines{"document.FIELDMODE=1"}));
    // The prefix covers both CHANGETBX_SCREENMODE and CHANGETBX_SCREENTYPE.
    EXPECT_EQ(LoggedWith("CHANGETBX_SCREEN").size(), 2u);
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(1064,[1])"}));

    // Recorded() reads from the log, so this also drops the recording of the switch before the
    // renewal is checked.
    ScriptLog().clear();
    RunCommand(RenewFieldProcedure);
    EXPECT_EQ(LoggedWith("document."), (Lines{"document.GROUPUNDOSTORAGE(1)", "document.RENEWFIELD()", "document.GROUPUNDOSTORAGE(0)"}));
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(1085,[])"}));

    // Without a field to return, the result must still have the object type and hold no object, so
    // a caller can test it as an object.
    CMacroValue first;
    RunProcedureInto(&first, GetFirstFieldProcedure);
    EXPECT_EQ(kelto::Dereferenced(first).GetType(), kelto::macro_type::kObject);
    EXPECT_FALSE(ObjectOf(first));
}

}  // namespace
}  // namespace klib::test
