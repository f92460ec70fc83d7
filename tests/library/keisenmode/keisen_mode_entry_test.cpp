// Entering, switching and leaving ruled-line mode: the command the mode switch runs, the drawing
// object made once and kept, the settings put on it, the line/column operation's record, the
// settings dialog's answers, and the clean-up when the mode ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/keisenmode/keisen_mode_entry.h"
#include "library/keisenmode/keisen_mode_objects.h"
#include "tests/library/keisenmode/keisen_mode_host.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using Lines = std::vector<std::string>;

// The switch ends a running mode when either object exists, and otherwise runs the remembered
// command. A remembered 3 gives 括弧, but with a grayout answer of 0 the same 3 falls back to 罫線,
// the command 0 also gives.
TEST(KeisenModeEntryTest, SwitchRunsTheRememberedCommandOrEndsTheMode) {
    struct Case {
        int32_t last, grayout;
        bool makeExists, modifyExists;
        Lines runs;
        size_t cancels;
    };
    const Case cases[] = {
        {0, 1, false, false, {"COMMANDSETRUN(罫線,1)"}, 0},
        {3, 1, false, false, {"COMMANDSETRUN(括弧,1)"}, 0},
        {3, 0, false, false, {"COMMANDSETRUN(罫線,1)"}, 0},
        {0, 1, true, false, {}, 1},
        {0, 1, false, true, {}, 1},
    };
    for (const Case& c : cases) {
        KeisenModeHost host;
        // The remembered operation lives outside the host, and the host's constructor sets it to
        // 0, so it has to be set after the host is made.
        KeisenLastOperation() = c.last;
        host.grayoutAnswer = c.grayout;
        host.makeExists = c.makeExists;
        host.modifyExists = c.modifyExists;
        RunKeisenProcedure(SwitchKeisenModeProcedure);
        EXPECT_EQ(LoggedWith("COMMANDSETRUN"), c.runs) << c.last;
        EXPECT_EQ(LoggedWith("CANCELFUNCTIONMODE").size(), c.cancels) << c.last;
        // The fallback also rewrites the remembered operation: in the third case it goes from 3 to
        // 1, so the next switch starts from the ruled line as well.
        if (c.grayout == 0) EXPECT_EQ(KeisenLastOperation(), 1);
    }
}

TEST(KeisenModeEntryTest, DrawMakesTheObjectOnceAndPutsTheSettings) {
    KeisenModeHost host;
    // Items 4 and 5 of element 2 are the line and column positions, here 2 and 1, which the cursor
    // must receive below. Item 3 switches the back colour on, so that the draw has something to
    // turn off.
    host.SetDialogItems("罫線01", 2, {{1, 4}, {2, 255}, {3, 1}, {4, 2}, {5, 1}});
    host.SetDialogItems("罫線01", 3, {{1, 1}, {2, 2}, {3, 1}, {4, 0}});
    host.recording = true;
    host.modifyExists = true;
    // The draw starts while a line/column object is in use. That object has to be deleted and its
    // property emptied before the drawing object takes over, since the two modes do not run side
    // by side.
    host.Keep(kKeisenModifyProperty, "modify");
    RunKeisenProcedure(KeisenDrawProcedure, CMacroArgSpec().SetLong(3));
    EXPECT_EQ(LoggedWith("modify.DELETE"), (Lines{"modify.DELETE()"}));
    EXPECT_EQ(host.Kept(kKeisenModifyProperty), "");
    EXPECT_EQ(host.Kept(kKeisenMakeProperty), "make");
    EXPECT_EQ(LoggedWith("CHANGETBXCTRLTABLE_BMPBTN(384"), (Lines{"CHANGETBXCTRLTABLE_BMPBTN(384,1)"}));
    // Braces and diagonals draw without a back colour whatever the settings hold.
    EXPECT_EQ(LoggedWith("make.LINEBACKCOLOR="), (Lines{"make.LINEBACKCOLOR=0"}));
    EXPECT_EQ(LoggedWith("make.OPERATION="), (Lines{"make.OPERATION=3"}));
    // The lists are compared in order, so this also checks that both positions are put on the
    // cursor before they are read from it.
    EXPECT_EQ(LoggedWith("cursor."), (Lines{"cursor.KEISENLINEPOSITION=2", "cursor.KEISENCOLUMNPOSITION=1",
                                            "cursor.KEISENLINEPOSITION()", "cursor.KEISENCOLUMNPOSITION()"}));
    EXPECT_EQ(LoggedWith("SETKEYTABLEASSIGN("), (Lines{"SETKEYTABLEASSIGN(521)"}));
    // The recorded pair is not the two dialog items as they stand: the items hold 2 and 1, the
    // record says 2 and 2.
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(1681,[2,2])"}));
    EXPECT_EQ(KeisenLastOperation(), 3);

    // A drawing object present is kept: no new one, no button 384, only operation and settings.
    // The first draw saved its object's settings, the back colour off among them.
    EXPECT_EQ(host.DialogItem("罫線01", 2, 3), 0);
    // The first draw wrote 0 over item 3, so the back colour is switched on again here. The other
    // items stay, because the host merges what it is given.
    host.SetDialogItems("罫線01", 2, {{3, 1}});
    // Without this the checks below would also find the first draw's calls, such as its button
    // 384.
    ScriptLog().clear();
    // Creating an object does not change the host's flags, so the test itself has to report that
    // the drawing object now exists and the other one is gone.
    host.makeExists = true;
    host.modifyExists = false;
    RunKeisenProcedure(KeisenDrawProcedure, CMacroArgSpec().SetLong(1));
    EXPECT_TRUE(LoggedWith("edit.CREATEKEISENMAKE").empty());
    EXPECT_TRUE(LoggedWith("CHANGETBXCTRLTABLE_BMPBTN(384").empty());
    EXPECT_EQ(LoggedWith("make.LINEBACKCOLOR="), (Lines{"make.LINEBACKCOLOR=1"}));
    EXPECT_EQ(LoggedWith("SETKEYTABLEASSIGN("), (Lines{"SETKEYTABLEASSIGN(520)"}));
}

// Each case starts with a drawing object in use, which the operation must delete and replace by a
// line/column object. Kinds 3 and 4 share operation 2 and key table 524 and differ in button and
// record, while kind 2 is operation 1 with table 523.
TEST(KeisenModeEntryTest, LineColumnOperationsRecordTheirPositions) {
    struct Case {
        int32_t kind, columnPosition;
        std::string record, operation, button, keys;
    };
    const Case cases[] = {
        {3, 1, "RECORDMACRO(459,[1,2])", "modify.OPERATION=2", "CHANGETBXCTRLTABLE_BMPBTN(395,1)", "SETKEYTABLEASSIGN(524)"},
        {4, 2, "RECORDMACRO(459,[2,1])", "modify.OPERATION=2", "CHANGETBXCTRLTABLE_BMPBTN(396,1)", "SETKEYTABLEASSIGN(524)"},
        {2, 1, "RECORDMACRO(432,[2,2])", "modify.OPERATION=1", "CHANGETBXCTRLTABLE_BMPBTN(393,1)", "SETKEYTABLEASSIGN(523)"},
    };
    for (const Case& c : cases) {
        KeisenModeHost host;
        host.recording = true;
        host.makeExists = true;
        host.Keep(kKeisenMakeProperty, "make");
        // The line position stays 2 throughout, so between kinds 3 and 4 only the kind and the
        // column position change: column 1 records [1,2] and column 2 records [2,1].
        host.SetDialogItems("罫線01", 2, {{4, 2}, {5, c.columnPosition}});
        RunKeisenProcedure(KeisenLcOperationProcedure, CMacroArgSpec().SetLong(c.kind));
        EXPECT_EQ(host.Recorded(), (Lines{c.record})) << c.kind;
        EXPECT_EQ(LoggedWith("make.DELETE"), (Lines{"make.DELETE()"})) << c.kind;
        EXPECT_EQ(host.Kept(kKeisenMakeProperty), "") << c.kind;
        EXPECT_EQ(host.Kept(kKeisenModifyProperty), "modify") << c.kind;
        EXPECT_EQ(LoggedWith("modify.OPERATION="), (Lines{c.operation})) << c.kind;
        EXPECT_EQ(LoggedWith("modify.COLUMNOPERATION="), (Lines{"modify.COLUMNOPERATION=1"})) << c.kind;
        EXPECT_EQ(LoggedWith(c.button), (Lines{c.button})) << c.kind;
        EXPECT_EQ(LoggedWith("SETKEYTABLEASSIGN("), (Lines{c.keys})) << c.kind;
    }
}

// The kept properties are emptied whether or not the edit still reports the objects, but Delete is
// called only on reported ones. A property left filled would hand the next mode an object that has
// already gone.
TEST(KeisenModeEntryTest, FunctionOutClearsBothPropertiesEvenWithoutObjects) {
    for (const bool reported : {false, true}) {
        KeisenModeHost host;
        host.makeExists = host.modifyExists = reported;
        host.Keep(kKeisenMakeProperty, "make");
        host.Keep(kKeisenModifyProperty, "modify");
        KeisenFunctionOut();
        EXPECT_EQ(host.Kept(kKeisenMakeProperty), "");
        EXPECT_EQ(host.Kept(kKeisenModifyProperty), "");
        EXPECT_EQ(LoggedWith("make.DELETE").size(), reported ? 1u : 0u);
        EXPECT_EQ(LoggedWith("modify.DELETE").size(), reported ? 1u : 0u);
        EXPECT_EQ(LoggedWith("cursor.XVLV6MODE="), (Lines{"cursor.XVLV6MODE=0"}));
        // The number of hidden hints does not depend on the objects: eleven calls in both rounds.
        EXPECT_EQ(LoggedWith("HIDEMODE").size(), 11u);
        EXPECT_EQ(LoggedWith("SETTOOLBOXDISPLAY"), (Lines{"SETTOOLBOXDISPLAY(罫線,0)"}));
    }
}

TEST(KeisenModeEntryTest, DetailSetAnswersAndRecordsOnlyAChangedPosition) {
    struct Case {
        int32_t operation, execMode, answer, newColumn, result;
        size_t dialogs;
        Lines records;
    };
    const Case cases[] = {
        {5, 2, 0, 1, 0, 0, {}},                          // line-type change while it runs: no dialog
        {1, 1, 1, 1, 1, 1, {}},                          // cancelled
        {1, 1, 0, 3, 0, 1, {}},                          // column 2 -> 3: both not 1, unchanged
        {1, 1, 0, 1, 0, 1, {"RECORDMACRO(1679,[2,1])"}},  // column 2 -> 1
    };
    for (const Case& c : cases) {
        KeisenModeHost host;
        // Recording is on in every case, so an empty record list cannot come from a recorder that
        // is off.
        host.recording = true;
        host.makeExists = true;
        host.dialogAnswer = c.answer;
        host.Keep(kKeisenMakeProperty, "make");
        host.SetLong("make", u"OPERATION", c.operation);
        host.SetLong("make", u"EXECMODE", c.execMode);
        host.SetLong("cursor", u"KEISENLINEPOSITION", 1);
        host.SetLong("cursor", u"KEISENCOLUMNPOSITION", 2);
        // The scripted dialog only returns an answer and edits nothing, so the values the user
        // would have chosen are stored before the call.
        host.SetDialogItems("罫線01", 2, {{4, 1}, {5, c.newColumn}});
        host.SetDialogItems("罫線01", 3, {{5, c.execMode}});
        EXPECT_EQ(RunKeisenProcedure(KeisenDetailSetProcedure), c.result) << c.newColumn;
        EXPECT_EQ(LoggedWith("OPENDIALOG").size(), c.dialogs) << c.newColumn;
        EXPECT_EQ(host.Recorded(), c.records) << c.newColumn;
        // A cancelled dialog must leave the object as it was, so no line style may reach it.
        if (c.answer == 1) EXPECT_TRUE(LoggedWith("make.LINESTYLE=").empty());
    }
}

}  // namespace
}  // namespace klib::test
