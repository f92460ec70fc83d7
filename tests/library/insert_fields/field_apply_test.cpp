// A field applied by kind from its dialog's saved data: the control's member of the mode with the
// values in the control's order (the print-merge item right after the insertion setting), and the
// statement recorded (the item last).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/insert/field_apply.h"
#include "library/insert/field_kinds.h"
#include "tests/library/insert_fields/field_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using Lines = std::vector<std::string>;

// Runs the six kinds in the three modes, each on a new host. For the numeral, date and time kinds
// the fourth saved value is the item: it is passed fourth to the control but moves to the end of
// the record.
TEST(FieldApplyTest, EachKindPassesItsValuesInTheControlsOrderAndRecordsTheItemLast) {
    struct Case {
        int32_t kind;
        const char* member;  // without the Set / Change prefix
        std::string arguments;
        std::string recorded;  // after the mode
        int32_t onRange, atCursor;
    };
    const Case cases[] = {
        {1, "CHARACTERFIELD", "CHARACTER,101,102,103,104", "101,102,103,104", 1058, 1072},
        {2, "NUMERALFIELD", "NUMERAL,101,102,103,104,105,106,107,108,109,110,111,112,113,114",
         "101,102,103,105,106,107,108,109,110,111,112,113,114,104", 1065, 1074},
        {3, "DATEFIELD", "DATE,101,102,103,104,105,106,107,108,109,110,111,112,113",
         "101,102,103,105,106,107,108,109,110,111,112,113,104", 1060, 1073},
        {4, "TIMEFIELD", "TIME,101,102,103,104,105,106,107,108,109,110,111", "101,102,103,105,106,107,108,109,110,111,104",
         1068, 1075},
        // The page-number decoration only in the record; the item name first in the record.
        {5, "PAGENUMBERFIELD", "PAGENUMBER,101,102", "101,102,- 1 -", 1082, 1084},
        {6, "DOCUMENTINFOFIELD", "DOCINFO,101,102,作成者", "作成者,101,102", 1049, 1070},
    };
    for (const Case& c : cases) {
        for (const int32_t mode : {0, 1, 2}) {
            FieldHost host;
            host.recording = true;
            host.SetText("pagesetup", u"PAGENUMBERDECORATION", u"- 1 -");
            std::vector<int32_t> values;
            // Place k holds 100 + k, so a number in the log tells which place it came from.
            // Fourteen values are enough for the longest kind, the numeral field; shorter kinds
            // leave the rest unused.
            for (int32_t k = 1; k <= 14; ++k) values.push_back(100 + k);
            host.SaveValues(FieldKindOf(c.kind)->dialog, values);
            // Saved after the numbers, because the document information field needs this text at
            // place 3 instead of 103.
            host.SaveText(u"Field08", 3, u"作成者");
            // The first value of Field01 selects the kind that SetFieldSubProcedure applies.
            host.SaveValues(u"Field01", {c.kind});
            RunProcedure(SetFieldSubProcedure, CMacroArgSpec().SetLong(mode));
            // Mode 0 sets the field on the first range, mode 1 changes it there, and mode 2
            // changes it through the edit object.
            const std::string member = std::string(mode == 0 ? "SET" : "CHANGE") + c.member;
            const std::string target = mode == 2 ? "edit." : "range1.";
            EXPECT_EQ(LoggedWith(target + member), (Lines{target + member + "(" + c.arguments + ")"})) << c.kind << mode;
            // The first range is read in every mode.
            EXPECT_EQ(LoggedWith("ranges.ITEM"), (Lines{"ranges.ITEM(1)"}));
            EXPECT_EQ(LoggedWith("workplace.DISPEL"), (Lines{"workplace.DISPEL()"}));
            // A change at the cursor has its own code and no mode in the record. The other two
            // share a code and start with the mode plus one: kind 1 in mode 1 is recorded as 1058
            // with [2,101,102,103,104], in mode 2 as 1072 with [101,102,103,104].
            const std::string recorded =
                mode == 2 ? "RECORDMACRO(" + std::to_string(c.atCursor) + ",[" + c.recorded + "])"
                          : "RECORDMACRO(" + std::to_string(c.onRange) + ",[" + std::to_string(mode + 1) + "," + c.recorded + "])";
            EXPECT_EQ(host.Recorded(), (Lines{recorded})) << c.kind << mode;
        }
    }
}

// The character field is applied directly here, so no kind is saved first; the control is still
// called, only the record is missing. Kinds 0 and 7 lie just outside the valid 1 to 6.
TEST(FieldApplyTest, NothingIsRecordedWithoutARecordingAndAnUnknownKindDoesNothing) {
    FieldHost host;
    host.SaveValues(u"Field02", {1, 2, 3, 4});
    RunProcedure(SetCharacterFieldProcedure, CMacroArgSpec().SetLong(0));
    EXPECT_EQ(LoggedWith("range1.SETCHARACTERFIELD"), (Lines{"range1.SETCHARACTERFIELD(CHARACTER,1,2,3,4)"}));
    EXPECT_TRUE(host.Recorded().empty());
    for (const int32_t kind : {0, 7}) {
        // The earlier SETCHARACTERFIELD line has to go, or the check for an empty "range1." log
        // would fail.
        ScriptLog().clear();
        host.SaveValues(u"Field01", {kind});
        RunProcedure(SetFieldSubProcedure, CMacroArgSpec().SetLong(0));
        // The DISPEL call is made even for an unknown kind, though no range is read.
        EXPECT_EQ(LoggedWith("workplace.DISPEL").size(), 1u);
        EXPECT_TRUE(LoggedWith("range1.").empty());
        EXPECT_TRUE(LoggedWith("ranges.").empty());
    }
}

// The text at place 1 cannot be read as a number and place 2 was never saved, so both arguments
// arrive as 0.
TEST(FieldApplyTest, BadSavedValuesReadAsZeroAndAFailureShowsTheControlsError) {
    FieldHost host;
    host.SaveText(u"Field06", 1, u"not a number");
    host.SaveValues(u"Field01", {5});
    // The control's member raises an error. The attempt is still logged with its arguments, and
    // the error ends in one message box call instead of leaving the procedure.
    host.Object("range1").behaviours[u"SETPAGENUMBERFIELD"] = RaiseNamed(u"Control", 5);
    RunProcedure(SetFieldSubProcedure, CMacroArgSpec().SetLong(0));
    EXPECT_EQ(LoggedWith("range1.SETPAGENUMBERFIELD"), (Lines{"range1.SETPAGENUMBERFIELD(PAGENUMBER,0,0)"}));
    EXPECT_EQ(LoggedWith("ERRORMSGBOXEXCEPTION").size(), 1u);
}

}  // namespace
}  // namespace klib::test
