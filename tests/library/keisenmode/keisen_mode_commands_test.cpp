// The commands inside ruled-line mode: the division steps up and down with their type switches,
// cancels and the largest count refused, the position toggles and their records, the refused
// column toggle while an operation runs, and both divisions cancelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/keisenmode/keisen_mode_commands.h"
#include "library/keisenmode/keisen_mode_objects.h"
#include "tests/library/keisenmode/keisen_mode_host.h"

namespace klib::test {
namespace {

using Lines = std::vector<std::string>;

// Runs the commands of ruled-line mode against scripted make, modify and cursor objects and checks
// the properties they leave and the macro statements they record. Keep places an object under the
// property where the commands look for it, SetLong gives its starting values, and Member reads a
// value afterwards, with -99 for a property that was not set. State, operation type and the object
// present decide whether a command acts, refuses or switches. The column-operation setting is also
// kept outside the objects and is checked in both places.
int32_t Member(KeisenModeHost& host, const std::string& label, const char16_t* name) {
    const auto& properties = host.Object(label).properties;
    const auto found = properties.find(name);
    return found == properties.end() ? -99 : kelto::Dereferenced(*found->second).ToLong();
}

TEST(KeisenModeCommandsTest, DivisionStepsSwitchRaiseLowerAndCancel) {
    // type and value are the state before the step, wantType and wantValue the state after it;
    // records lists the statements expected, empty where none may be written.
    struct Case {
        ProcedureFunction step;
        const char16_t* typeName;
        const char16_t* valueName;
        int32_t state, type, value;
        int32_t wantType, wantValue;
        Lines records;
    };
    // Type 0 is no division, 1 equal parts, 2 fixed interval. A plus step of another type switches
    // and starts afresh: equal parts at 2 even if 5 was stored, intervals at 1 even if 7 was. A
    // minus step at the smallest count sets type 0 and keeps the value; one for the type not in
    // use does nothing, as does a step in state 1. Statements are recorded when the type changes,
    // not when just the count does.
    const Case cases[] = {
        {LineEquallyPlusProcedure, u"LINEDIVIDETYPE", u"LINEDIVIDEEQUALLY", 2, 0, 5, 1, 2, {"RECORDMACRO(408,[3,9])"}},
        {LineEquallyPlusProcedure, u"LINEDIVIDETYPE", u"LINEDIVIDEEQUALLY", 2, 1, 2, 1, 3, {}},
        {LineIntervalPlusProcedure, u"LINEDIVIDETYPE", u"LINEDIVIDEINTERVAL", 2, 1, 7, 2, 1, {"RECORDMACRO(408,[3,9])"}},
        {ColumnEquallyMinusProcedure, u"COLUMNDIVIDETYPE", u"COLUMNDIVIDEEQUALLY", 2, 1, 2, 0, 2, {"RECORDMACRO(405,[0])"}},
        {ColumnEquallyMinusProcedure, u"COLUMNDIVIDETYPE", u"COLUMNDIVIDEEQUALLY", 2, 1, 6, 1, 5, {}},
        {ColumnIntervalMinusProcedure, u"COLUMNDIVIDETYPE", u"COLUMNDIVIDEINTERVAL", 2, 1, 4, 1, 4, {}},
        {LineIntervalMinusProcedure, u"LINEDIVIDETYPE", u"LINEDIVIDEINTERVAL", 2, 2, 1, 0, 1, {"RECORDMACRO(409,[0])"}},
        {ColumnIntervalPlusProcedure, u"COLUMNDIVIDETYPE", u"COLUMNDIVIDEINTERVAL", 1, 0, 3, 0, 3, {}},
        // The control keeps a count in 16 bits: a step past it is refused.
        {ColumnEquallyPlusProcedure, u"COLUMNDIVIDETYPE", u"COLUMNDIVIDEEQUALLY", 2, 1, 65536, 1, 65536, {}},
        {LineIntervalPlusProcedure, u"LINEDIVIDETYPE", u"LINEDIVIDEINTERVAL", 2, 2, 65535, 2, 65535, {}},
    };
    int k = 0;
    for (const Case& c : cases) {
        KeisenModeHost host;
        host.recording = true;
        host.Keep(kKeisenMakeProperty, "make");
        host.SetLong("make", u"STATE", c.state);
        // Style 3 and colour 9 are the arguments expected in RECORDMACRO(408,[3,9]), so a switch
        // must record the line settings of the make object.
        host.SetLong("make", u"LINESTYLE", 3);
        host.SetLong("make", u"LINECOLOR", 9);
        host.SetLong("make", c.typeName, c.type);
        host.SetLong("make", c.valueName, c.value);
        RunKeisenProcedure(c.step);
        EXPECT_EQ(Member(host, "make", c.typeName), c.wantType) << k;
        EXPECT_EQ(Member(host, "make", c.valueName), c.wantValue) << k;
        EXPECT_EQ(host.Recorded(), c.records) << k;
        ++k;
    }
}

TEST(KeisenModeCommandsTest, LinePositionTogglesAndRecordsByObject) {
    // 1 and 2 change places; a position outside the two, such as 0 or 7, goes to 1.
    const std::pair<int32_t, int32_t> toggles[] = {{1, 2}, {2, 1}, {0, 1}, {7, 1}};
    for (const auto& [from, to] : toggles) {
        KeisenModeHost host;
        host.recording = true;
        host.makeExists = true;
        host.Keep(kKeisenMakeProperty, "make");
        host.SetLong("make", u"OPERATION", 4);
        host.SetLong("cursor", u"KEISENLINEPOSITION", from);
        RunKeisenProcedure(ToggleLinePositionProcedure);
        EXPECT_EQ(Member(host, "cursor", u"KEISENLINEPOSITION"), to) << from;
        EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(1677,[" + std::to_string(to) + "])"})) << from;
        // The new position must also reach the stored dialog values, or the dialog would still
        // show the old one.
        EXPECT_EQ(host.DialogItem("罫線01", 2, 4), to) << from;
    }
    // The same toggle with a modify object in place of a make object: the cursor goes from 1 to 2,
    // but the statement is 432 with two arguments instead of 1677 with one.
    KeisenModeHost host;
    host.recording = true;
    host.modifyExists = true;
    host.Keep(kKeisenModifyProperty, "modify");
    host.SetLong("modify", u"EXECMODE", 2);
    host.SetLong("cursor", u"KEISENLINEPOSITION", 1);
    RunKeisenProcedure(ToggleLinePositionProcedure);
    EXPECT_EQ(host.Recorded(), (Lines{"RECORDMACRO(432,[2,2])"}));
}

TEST(KeisenModeCommandsTest, ColumnPositionIsRefusedWithABeepWhileAnOperationRuns) {
    struct Case {
        int32_t state, from, to;
        size_t beeps;
        std::string record;
    };
    // In state 1 the position toggles silently; in state 2 it stays and one beep sounds. All three
    // cases record, the refused one too. The second argument is the position before the toggle:
    // going from 2 to 1 is recorded as [1,2].
    const Case cases[] = {
        {1, 2, 1, 0, "RECORDMACRO(459,[1,2])"},
        {1, 1, 2, 0, "RECORDMACRO(459,[1,1])"},
        {2, 1, 1, 1, "RECORDMACRO(459,[1,1])"},
    };
    for (const Case& c : cases) {
        KeisenModeHost host;
        host.recording = true;
        host.modifyExists = true;
        host.Keep(kKeisenModifyProperty, "modify");
        host.SetLong("modify", u"STATE", c.state);
        host.SetLong("modify", u"EXECMODE", 1);
        host.SetLong("cursor", u"KEISENCOLUMNPOSITION", c.from);
        RunKeisenProcedure(ToggleColumnPositionProcedure);
        EXPECT_EQ(Member(host, "cursor", u"KEISENCOLUMNPOSITION"), c.to) << c.state << c.from;
        EXPECT_EQ(LoggedWith("MESSAGEBEEP").size(), c.beeps) << c.state << c.from;
        EXPECT_EQ(host.Recorded(), (Lines{c.record})) << c.state << c.from;
    }
}

TEST(KeisenModeCommandsTest, CancelBothDivisionsRecordsOnlyThoseThatWereOn) {
    // The statement depends on the type being cancelled: a line division gives 413 for type 1 and
    // 409 for type 2, a column division 405 for type 1 and 406 for type 2. The line statement
    // comes before the column one.
    const std::pair<std::pair<int32_t, int32_t>, Lines> cases[] = {
        {{0, 0}, {}},
        {{1, 2}, {"RECORDMACRO(413,[0])", "RECORDMACRO(406,[0])"}},
        {{2, 1}, {"RECORDMACRO(409,[0])", "RECORDMACRO(405,[0])"}},
    };
    for (const auto& [types, records] : cases) {
        KeisenModeHost host;
        host.recording = true;
        host.Keep(kKeisenMakeProperty, "make");
        host.SetLong("make", u"LINEDIVIDETYPE", types.first);
        host.SetLong("make", u"COLUMNDIVIDETYPE", types.second);
        RunKeisenProcedure(CancelKeisenDivisionsProcedure);
        EXPECT_EQ(host.Recorded(), records);
        // Both types are put to 0 once even if they already were 0; it is the recording, not the
        // put, that depends on the earlier type.
        EXPECT_EQ(LoggedWith("make.LINEDIVIDETYPE="), (Lines{"make.LINEDIVIDETYPE=0"}));
        EXPECT_EQ(LoggedWith("make.COLUMNDIVIDETYPE="), (Lines{"make.COLUMNDIVIDETYPE=0"}));
    }
}

TEST(KeisenModeCommandsTest, ColumnOperationTogglesIntoTheRememberedSetting) {
    KeisenModeHost host;
    host.Keep(kKeisenModifyProperty, "modify");
    host.SetLong("modify", u"COLUMNOPERATION", 1);
    RunKeisenProcedure(SwitchColumnOperationProcedure);
    // The setting is read without the host, so it has to be updated along with the object's own
    // COLUMNOPERATION; both must go from 1 to 2.
    EXPECT_EQ(KeisenColumnOperationSetting(), 2);
    EXPECT_EQ(Member(host, "modify", u"COLUMNOPERATION"), 2);
}

}  // namespace
}  // namespace klib::test
