// The insert commands over the scripted window: the footnote area set before a footnote and the
// recorded footnote, the leader and variable-space statements by kind and mode, a change that puts
// only what changed, and a delete only where the object was found.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "library/frame/typed_arg_frame.h"
#include "library/insert/field_saved_formats.h"
#include "library/insert/leader_commands.h"
#include "library/insert/numbering_footnote_insertion.h"
#include "library/insert/variable_space_commands.h"
#include "library/messages/small_procedures.h"
#include "platform/util/utf16_string.h"
#include "tests/library/insert/insert_host_fixture.h"

namespace klib::test {
namespace {

using kelto::CMacroArgSpec;
using Lines = std::vector<std::string>;

// Calls a command procedure as the host would, with a name and a repeat number, and drops its
// result. The tests pass 0 to go through the dialog; the footnote test passes 1, which runs
// without one.
void RunCommand(void (*procedure)(kelto::CMacroArgs&, kelto::CMacroValue&), int32_t repeat) {
    const CMacroArgSpec name = CMacroArgSpec().SetWide(u"command");
    const CMacroArgSpec second = CMacroArgSpec().SetLong(repeat);
    // The list ends in a null pointer, which the count of 2 leaves out.
    const CMacroArgSpec* list[] = {&name, &second, nullptr};
    TypedArgFrame frame(ArgSpecList(list, 2));
    kelto::CMacroValue result;
    procedure(frame.Get(), result);
}

bool Logged(const std::string& prefix) { return !LoggedWith(prefix).empty(); }

// Goes through the library's own colour conversion, so the expected records do not fix the text
// form of a colour.
std::string Rgb(int32_t colour) { return plat::Utf16ToUtf8(ColorRefToRgbText(colour)); }

// Area 0 is replaced by 33 and recorded as 907 ahead of the footnote's 899, while an area already
// there (12) is neither put nor recorded. A mark style other than the standard one adds the two
// style names as elements 3 and 4.
TEST(InsertFootnoteTest, GivesAPageWithoutAreaTheStandardOneFirst) {
    const struct {
        int32_t area;
        std::u16string markStyle;
        Lines puts, records;
    } cases[] = {
        {0, u"脚注(標準)", {"page.FOOTNOTEAREA=33"}, {"907:[1=33]", "899:[1=f]"}},
        {12, u"脚注(標準)", {}, {"899:[1=f]"}},
        {0, u"印", {"page.FOOTNOTEAREA=33"}, {"907:[1=33]", "899:[1=f,3=印,4=脚注ｴﾘｱ(標準)]"}},
    };
    // Each row needs a new host, because its constructor empties the shared log that the checks
    // read.
    for (const auto& c : cases) {
        InsertWindowHost host;
        host.SetLong("page", u"FOOTNOTEAREA", c.area);
        // These strings have to be in place before the command runs, since a repeat has no dialog
        // to supply them.
        SetFootnoteRecStrings(u"f", c.markStyle, u"脚注ｴﾘｱ(標準)");
        host.pointAnswers = {1};
        RunCommand(InsertFootnoteProcedure, 1);
        EXPECT_EQ(LoggedWith("page.FOOTNOTEAREA="), c.puts) << c.area;
        EXPECT_EQ(host.records, c.records) << c.area;
        // Recorded once: the kept strings are cleared.
        EXPECT_EQ(FormatState().footnoteRecFormat, u"");
        EXPECT_EQ(LoggedWith("edit.INSERTFOOTNOTE"), Lines{"edit.INSERTFOOTNOTE(f,-1)"});
        // A repeat opens no dialog.
        EXPECT_FALSE(Logged("OPENDIALOG"));
        EXPECT_FALSE(Logged("ERRORMSGBOXEXCEPTION"));
    }
}

// The answer 1 from the dialog counts as cancelled here. A point answer is queued all the same, so
// a missing insertion can only come from the cancel and not from a lack of places.
TEST(InsertFootnoteTest, ACancelledDialogInsertsNothing) {
    InsertWindowHost host;
    host.dialogAnswer = 1;
    host.pointAnswers = {1};
    RunCommand(InsertFootnoteProcedure, 0);
    EXPECT_TRUE(Logged("OPENDIALOG(脚注01"));
    EXPECT_FALSE(Logged("XVLTLPOINTQQ"));
    EXPECT_FALSE(Logged("edit.INSERTFOOTNOTE"));
    // The repeat command is set to an empty array, exactly once.
    EXPECT_EQ(LoggedWith("SETREPEATCOMMAND"), Lines{"SETREPEATCOMMAND([])"});
}

// The kind index of the dialog is translated: 1 gives kind 0, 20 gives 200 and 5 gives 1. The
// insertion passes colour and position for each of them, but the record keeps only the kind for 0,
// kind and colour for 200, and all three for 1.
TEST(LeaderCommandsTest, RecordsColourAndPositionByKind) {
    const struct {
        double kindIndex;
        std::string insert, record;
    } cases[] = {
        {1, "edit.INSERTLEADER(0,255,3)", "1043:[1=0]"},
        {20, "edit.INSERTLEADER(200,255,3)", "1043:[1=200,2=" + Rgb(255) + "]"},
        {5, "edit.INSERTLEADER(1,255,3)", "1043:[1=1,2=" + Rgb(255) + ",3=3]"},
    };
    for (const auto& c : cases) {
        InsertWindowHost host;
        host.dialogValues = {c.kindIndex, 255, 3};
        // The answer 2 inserts and asks for another place, 1 inserts and ends. That makes two
        // insertions and two records; a third pointing would show up in the log check below.
        host.pointAnswers = {2, 1};
        RunCommand(InsertLeaderProcedure, 0);
        EXPECT_EQ(LoggedWith("edit.INSERTLEADER"), (Lines{c.insert, c.insert}));
        EXPECT_EQ(host.records, (Lines{c.record, c.record}));
        // The first pointing with the execute-point mode 0, the next with 1, both of kind 7.
        EXPECT_EQ(LoggedWith("XVLTLPOINTQQ"), (Lines{"XVLTLPOINTQQ(,0,,7)", "XVLTLPOINTQQ(,1,,7)"}));
    }
}

// The leader holds kind 1, colour 255 and position 3. Dialog index 5 stands for kind 1 again and
// the colour is equal, so only position 4 differs and is put, while the record carries all three
// values.
TEST(LeaderCommandsTest, AChangePutsOnlyWhatChangedAndRecordsAll) {
    InsertWindowHost host;
    host.HoldAtCursor(u"LEADER", "leader");
    host.SetLong("leader", u"KIND", 1);
    host.SetLong("leader", u"COLOR", 255);
    host.SetLong("leader", u"POSITION", 3);
    host.dialogValues = {5, 255, 4};
    host.pointAnswers = {1};
    RunCommand(ChangeLeaderProcedure, 0);
    Lines puts;
    for (const std::string& line : ScriptLog()) {
        // A put is logged as "label.MEMBER=value", so the equals sign separates the puts from the
        // other lines about the leader.
        if (line.starts_with("leader.") && line.find('=') != std::string::npos) puts.push_back(line);
    }
    EXPECT_EQ(puts, Lines{"leader.POSITION=4"});
    EXPECT_EQ(host.records, Lines{"1045:[1=1,2=" + Rgb(255) + ",3=4]"});
}

// Runs once with an empty current character and once with a leader in it. A place without a leader
// must give neither a delete nor a record, even though the pointing succeeded.
TEST(LeaderCommandsTest, DeletesOnlyWhereALeaderWasFound) {
    for (const bool held : {false, true}) {
        InsertWindowHost host;
        if (held) host.HoldAtCursor(u"LEADER", "leader");
        host.pointAnswers = {1, 0};
        RunCommand(CancelLeaderProcedure, 0);
        EXPECT_EQ(LoggedWith("edit.DELETE"), held ? Lines{"edit.DELETE(1,2)"} : Lines{}) << held;
        EXPECT_EQ(host.records, held ? Lines{"1194:[]"} : Lines{}) << held;
    }
}

// 2.25 is an exact tie and goes up to 2.3, 2.24 goes down to 2.2. In two-point mode elements 1 and
// 2 are missing from the 1019 record, and a 945 record comes before it.
TEST(VariableSpaceCommandsTest, RecordsTheRoundedWidthOutsideTwoPointMode) {
    const struct {
        double width, mode;
        std::vector<int32_t> points;
        Lines records;
    } cases[] = {
        {2.25, 0, {1}, {"1019:[1=2.3,2=1,3=1,4=" + Rgb(255) + ",5=3]"}},
        {2.24, 0, {1}, {"1019:[1=2.2,2=1,3=1,4=" + Rgb(255) + ",5=3]"}},
        // Two points: the first place recorded, then neither width nor unit.
        {2.25, 1, {1, 1}, {"945:[1=2]", "1019:[3=1,4=" + Rgb(255) + ",5=3]"}},
    };
    for (const auto& c : cases) {
        InsertWindowHost host;
        // Six values in the dialog's order: kind index, colour, position, mode, width and unit
        // index. Unit index 0 is recorded as code 1.
        host.dialogValues = {5, 255, 3, c.mode, c.width, 0};
        host.pointAnswers = c.points;
        RunCommand(InsertVariableSpaceProcedure, 0);
        EXPECT_EQ(host.records, c.records) << c.width << " " << c.mode;
        // Two-point mode also inserts a single space, although it asks for two places.
        EXPECT_EQ(LoggedWith("edit.INSERTVARIABLESPACE").size(), 1u);
        EXPECT_FALSE(Logged("ERRORMSGBOXEXCEPTION"));
    }
}

// The stored space is relative with width 2. Unit index 4 means relative, so width 2 changes
// nothing and 3 puts RELWIDTH; index 0 is an absolute unit, so ABSWIDTH is put although the number
// is still 2.
TEST(VariableSpaceCommandsTest, AChangeFromRelativeToAbsolutePutsTheAbsoluteWidth) {
    const struct {
        double width, unitIndex;
        Lines puts;
    } cases[] = {
        // The same number in another unit: a relative space has no absolute width yet.
        {2, 0, {"space.ABSWIDTH=2"}},
        {2, 4, {}},
        {3, 4, {"space.RELWIDTH=3"}},
    };
    for (const auto& c : cases) {
        InsertWindowHost host;
        host.HoldAtCursor(u"VARIABLESPACE", "space");
        host.SetLong("space", u"KIND", 1);
        host.SetLong("space", u"COLOR", 255);
        host.SetLong("space", u"POSITION", 3);
        host.SetLong("space", u"RELWIDTH", 2);
        host.dialogValues = {5, 255, 3, 0, c.width, c.unitIndex};
        host.pointAnswers = {1};
        RunCommand(ChangeVariableSpaceProcedure, 0);
        Lines puts;
        for (const std::string& line : ScriptLog()) {
            if (line.starts_with("space.") && line.find('=') != std::string::npos) puts.push_back(line);
        }
        EXPECT_EQ(puts, c.puts) << c.width << " " << c.unitIndex;
        // The change is recorded even in the row where nothing is put.
        ASSERT_EQ(host.records.size(), 1u);
        EXPECT_TRUE(host.records.front().starts_with("1021:[")) << host.records.front();
    }
}

}  // namespace
}  // namespace klib::test
